#pragma once
// The game's score client against a live server on loopback: our reference server on either of
// its databases, or a scripted fake for the faults a real network has.
#include "engine/platform/DeviceId.h"
#include "engine/platform/HttpClient.h"
#include "game/online/ServerLinks.h"
#include "game/online/ServerRequest.h"
#include "tests/FakeHttpServer.h"
#include "tests/TempFolder.h"
#include "tests/TestImages.h"
#include "tests/game/GameStateFixture.h"
#include "tools/score-server/PostgresScoreStore.h"
#include "tools/score-server/ScoreServer.h"
#include "tools/score-server/testing/ThrowawayPostgres.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace zvtest {

// Runs routines for a test (any component can; this one does nothing else).
class RoutineHost : public engine::Behaviour<RoutineHost> {
public:
    unsigned HookMask() const override { return 0; }
};

// Frames until `done` holds or `seconds` of real time have passed (answers come in real time,
// frames as fast as the test makes them); false on time-out. Keeps the longest frame in `longest`.
inline bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done, double seconds,
                        double* longest = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        const auto before = std::chrono::steady_clock::now();
        frame();
        const auto after = std::chrono::steady_clock::now();
        if (longest) *longest = std::max(*longest, std::chrono::duration<double>(after - before).count());
        if (std::chrono::duration<double>(after - start).count() > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One throwaway PostgreSQL cluster for the whole test binary.
inline scoreserver::ThrowawayPostgres::Started& SharedPostgres() {
    static scoreserver::ThrowawayPostgres::Started started = scoreserver::ThrowawayPostgres::Start();
    return started;
}

class OnlineTest : public GameStateTest {
protected:
    OnlineTest() {
        if (!engine.FindSystem<engine::HttpPump>()) engine.AddSystem(&pump_);
        host = engine.CreateGameObject("Host")->AddComponent<RoutineHost>();
        engine::DeviceId::SetCurrent("00000000000000000000000000000001");
        Modules::fbName = "Runner";
    }
    ~OnlineTest() override {
        engine.RemoveSystem(&pump_);  // the engine outlives this member
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        ComposeServerLinks("");
    }

    // Frames of 1/60 s until `done` holds or `seconds` of real time have passed; false on time-out.
    // Records the longest frame.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return FramesUntil([this] { Frame(); }, done, seconds, &longestFrame);
    }
    // Runs a routine on the host to its end.
    bool Run(engine::Routine routine, double seconds = 5.0) {
        bool finished = false;
        host->StartRoutine([](engine::Routine inner, bool& flag) -> engine::Routine {
            co_await std::move(inner);
            flag = true;
        }(std::move(routine), finished));
        return RunUntil([&] { return finished; }, seconds);
    }

    RoutineHost* host = nullptr;
    double longestFrame = 0.0;

private:
    engine::HttpPump pump_{GameHttp()};
};

// The reference server on SQLite or PostgreSQL, at a date the test sets.
class ReferenceServerTest : public OnlineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        std::string db;
        scoreserver::ScoreServer::Options options;
        if (GetParam() == "postgresql") {
            auto& pg = SharedPostgres();
            if (!pg.cluster) GTEST_SKIP() << "no PostgreSQL for this run: " << pg.problem;
            std::string error;
            db = pg.cluster->CreateDatabase(&error);
            ASSERT_FALSE(db.empty()) << error;
            options.openStore = scoreserver::OpenAnyScoreStore;
        } else {
            db = (folder.path() / "scores.db").string();
        }
        options.db = db;
        options.clock = [this] { return now; };
        options.log = [](std::string_view) {};
        std::string error;
        server = scoreserver::ScoreServer::Start(options, &error);
        ASSERT_TRUE(server) << error;
        ComposeServerLinks("http://127.0.0.1:" + std::to_string(server->port()) + "/");
    }

    void TearDown() override {
        GameHttp().CloseIdleConnections();  // or the server waits for the kept connection to time out
        if (server) server->Stop();
    }

    TempFolder folder{"zv-scores"};
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24};
    std::unique_ptr<scoreserver::ScoreServer> server;
};

// Our server on SQLite with other players' posts on it (form bodies without the table), made
// before a scene wakes and asks it for lists.
class PostsOnServer {
protected:
    explicit PostsOnServer(std::initializer_list<std::string> posts) {
        scoreserver::ScoreServer::Options options;
        options.db = (folder.path() / "scores.db").string();
        options.log = [](std::string_view) {};
        std::string error;
        server = scoreserver::ScoreServer::Start(options, &error);
        EXPECT_TRUE(server) << error;
        httplib::Client client("127.0.0.1", server->port());
        for (const std::string& post : posts)
            client.Post("/PostScoreZorbavel.php", "table=useZorbavel&" + post, "application/x-www-form-urlencoded");
    }
    ~PostsOnServer() {
        GameHttp().CloseIdleConnections();
        server->Stop();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(server->port()) + "/"; }

    TempFolder folder{"zv-posts"};
    std::unique_ptr<scoreserver::ScoreServer> server;
};

}  // namespace zvtest
