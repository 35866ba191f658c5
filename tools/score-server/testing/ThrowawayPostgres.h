#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace scoreserver {

// A PostgreSQL cluster of its own in a temporary folder, for tests and benchmarks: initdb and
// pg_ctl from the Debian server package (as the user "nobody" when running as root, since initdb
// refuses root), trust authentication on 127.0.0.1 and a free port, no fsync. Stopped and removed
// with the object.
class ThrowawayPostgres {
public:
    struct Started {
        std::unique_ptr<ThrowawayPostgres> cluster;  // null when it did not start
        bool unavailable = false;                    // the server binaries are not installed
        std::string problem;                         // why it did not start
    };
    static Started Start();

    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    int port() const { return port_; }
    // Stops the server, ending every connection as a restart does, and starts it again on the same
    // port; false with the reason in `error`.
    bool Restart(std::string* error);
    // A new empty database and its postgresql:// address; "" with the reason in `error`.
    std::string CreateDatabase(std::string* error);

private:
    ThrowawayPostgres(std::filesystem::path folder, int port);

    std::filesystem::path folder_;
    int port_;
    int databases_ = 0;
};

}  // namespace scoreserver
