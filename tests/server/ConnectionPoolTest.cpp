// Lending database connections: broken ones are replaced, and work they lost runs once more.
#include "tools/score-server/ConnectionPool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct FakeConnection {
    int id = 0;
    bool works = true;
};

struct Lost : std::runtime_error {
    Lost() : std::runtime_error("lost") {}
};

class PoolOfFakes {
public:
    explicit PoolOfFakes(std::size_t capacity)
        : pool(
              capacity,
              [this] {
                  auto connection = std::make_unique<FakeConnection>();
                  connection->id = ++opened;
                  return connection;
              },
              [](FakeConnection& connection) { return connection.works; }) {}

    int opened = 0;
    scoreserver::ConnectionPool<FakeConnection> pool;
};

TEST(ConnectionPool, AnIdleConnectionThatNoLongerWorksIsReplacedInItsPlace) {
    PoolOfFakes fakes(1);
    { fakes.pool.Acquire()->works = false; }  // the server closes it while it lies idle
    {
        auto replaced = fakes.pool.Acquire();
        EXPECT_EQ(replaced->id, 2);
    }
    // One place in all: the replacement took the broken one's, so this does not wait.
    EXPECT_EQ(fakes.pool.Acquire()->id, 2);
    EXPECT_EQ(fakes.opened, 2);
}

TEST(ConnectionPool, WorkOnALostConnectionRunsOnceMoreOnAnother) {
    struct Case {
        const char* what;
        int losses;
        std::vector<int> triedOn;  // connection ids, in order
        bool thrown;
        int lentNext;  // a lost connection is never lent again
    };
    const Case cases[] = {
        {"nothing lost", 0, {1}, false, 1},
        {"lost once", 1, {1, 2}, false, 2},
        {"lost twice", 2, {1, 2}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolOfFakes fakes(2);
        std::vector<int> triedOn;
        auto work = [&](scoreserver::ConnectionPool<FakeConnection>::Lease& connection) {
            triedOn.push_back(connection->id);
            if (static_cast<int>(triedOn.size()) <= c.losses) throw Lost();
            return connection->id;
        };
        if (c.thrown) {
            EXPECT_THROW(fakes.pool.Run<Lost>(work), Lost);
        } else {
            EXPECT_EQ(fakes.pool.Run<Lost>(work), c.triedOn.back());
        }
        EXPECT_EQ(triedOn, c.triedOn);
        EXPECT_EQ(fakes.pool.Acquire()->id, c.lentNext);
    }
}

}  // namespace
