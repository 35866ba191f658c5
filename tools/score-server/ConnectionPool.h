#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace scoreserver {

// Up to `capacity` connections, opened when first needed and lent to one thread at a time.
// A thread that finds them all lent out waits for one to come back. An idle connection that no
// longer works (the server closed it meanwhile) is replaced before it is lent.
template <class Connection>
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;  // may throw
    using Check = std::function<bool(Connection&)>;               // whether an idle one still works

    ConnectionPool(std::size_t capacity, Opener open, Check stillWorks = nullptr)
        : capacity_(capacity), open_(std::move(open)), stillWorks_(std::move(stillWorks)) {}

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->GiveBack(std::move(connection_));
        }

        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }
        // A broken connection is closed instead of being lent again.
        void Discard() { connection_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    Lease Acquire() {
        std::unique_ptr<Connection> connection;
        {
            std::unique_lock lock(mutex_);
            returned_.wait(lock, [&] { return !idle_.empty() || opened_ < capacity_; });
            if (!idle_.empty()) {
                connection = std::move(idle_.back());
                idle_.pop_back();
            } else {
                ++opened_;
            }
        }
        if (connection && stillWorks_ && !stillWorks_(*connection)) connection.reset();  // its place is reused
        if (connection) return Lease(*this, std::move(connection));
        try {
            return Lease(*this, open_());
        } catch (...) {
            GiveBack(nullptr);
            throw;
        }
    }

    // Runs `work` on a lent connection. When it throws `Lost` (the connection broke on the way, as
    // when the server restarted since the connection was checked), that connection is closed and
    // `work` runs once more on another; a second loss is thrown on.
    template <class Lost, class Work>
    auto Run(Work work) {
        try {
            return RunOnce<Lost>(work);
        } catch (const Lost&) {}
        return RunOnce<Lost>(work);
    }

private:
    template <class Lost, class Work>
    auto RunOnce(Work& work) {
        Lease connection = Acquire();
        try {
            return work(connection);
        } catch (const Lost&) {
            connection.Discard();
            throw;
        }
    }

    void GiveBack(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            if (connection) {
                idle_.push_back(std::move(connection));
            } else {
                --opened_;
            }
        }
        returned_.notify_one();
    }

    const std::size_t capacity_;
    Opener open_;
    Check stillWorks_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t opened_ = 0;
};

}  // namespace scoreserver
