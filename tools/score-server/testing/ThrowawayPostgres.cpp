/*
 * Sets up a private PostgreSQL cluster in a temporary folder, hands out databases in it and
 * deletes the folder at the end. Start checks for the programs, makes the folder, then runs initdb
 * and pg_ctl; the object it returns keeps the folder and port that Restart, CreateDatabase and the
 * destructor work from. Commands run as child processes that log into that folder, so that Start
 * and Restart can quote the last lines when one fails. Under root they run as an unprivileged
 * user, who must be able to reach the folder and own it.
 */
#include "tools/score-server/testing/ThrowawayPostgres.h"

#include <libpq-fe.h>
#include <pwd.h>

#include <arpa/inet.h>
#include <deque>
#include <errno.h>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace scoreserver {
namespace {

constexpr const char* kSuperuser = "zorbavel";
constexpr const char* kUnprivilegedUser = "nobody";
constexpr int kStartAttempts = 3;  // another process may take the port between picking and starting

std::filesystem::path BinaryFolder() {
    const char* folder = getenv("ZV_POSTGRES_BIN");
    return folder && *folder ? folder : "/usr/lib/postgresql/15/bin";
}

// Runs a program to its end with its output appended to `log`; true when it exits with 0.
bool Run(std::vector<std::string> argv, const std::filesystem::path& log) {
    // PostgreSQL refuses to run as root, so root hands the command to another user.
    if (geteuid() == 0) argv.insert(argv.begin(), {"runuser", "-u", kUnprivilegedUser, "--"});
    std::vector<char*> args;
    // These pointers lead into argv's strings, so argv must not change from here on.
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    // Made before the fork, since a child forked from a threaded process should not allocate
    // memory.
    std::string logPath = log.string();
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (out >= 0) dup2(out, 1), dup2(out, 2);
        if (in >= 0) dup2(in, 0);
        execvp(args[0], args.data());
        // Reached only when the program could not be executed. _exit leaves the parent's buffered
        // output and exit handlers alone, and 127 makes Run return false.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry, status would still be 0 and read as
    // success.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Binds to port 0 so that the system picks a free port, reads the number back and releases it for
// the server to take. Returns -1 when a step fails.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) close(fd);
    return port;
}

std::string LastLines(const std::filesystem::path& file, std::size_t count) {
    std::ifstream in(file);
    std::deque<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (lines.size() > count) lines.pop_front();
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " | ") + line;
    return text;
}

// The unprivileged user must reach the cluster's folder: a private temporary folder (a TMPDIR
// under root's home) gives way to /tmp.
std::filesystem::path ParentFolder() {
    std::filesystem::path temp = std::filesystem::temp_directory_path();
    if (geteuid() != 0) return temp;
    // Checks each folder from the temporary one up to the root, since a single one that others may
    // not enter blocks the way: /root/tmp under a /root with mode 0700 gives /tmp.
    for (std::filesystem::path folder = temp;; folder = folder.parent_path()) {
        std::error_code error;
        auto permissions = std::filesystem::status(folder, error).permissions();
        if (error || (permissions & std::filesystem::perms::others_exec) == std::filesystem::perms::none) return "/tmp";
        if (folder == folder.root_path() || folder.empty()) return temp;
    }
}

// Keeps the Unix socket in the cluster's own folder, which the server's user can write to. Without
// fsync a crash of the machine may lose data, which does not matter for a throwaway cluster.
std::string StartOptions(int port, const std::filesystem::path& folder) {
    return "-p " + std::to_string(port) + " -k " + folder.string() + " -c listen_addresses=127.0.0.1 -c fsync=off";
}

}  // namespace

ThrowawayPostgres::Started ThrowawayPostgres::Start() {
    Started started;
    const std::filesystem::path bin = BinaryFolder();
    // Checked before anything is created, so a missing installation is marked unavailable, while
    // later failures set only the problem.
    for (const char* program : {"initdb", "pg_ctl", "postgres"}) {
        if (access((bin / program).c_str(), X_OK) != 0) {
            started.unavailable = true;
            started.problem = "no PostgreSQL server in " + bin.string() + " (scripts/install-deps installs postgresql)";
            return started;
        }
    }
    std::string pattern = (ParentFolder() / "zv-postgres-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        started.problem = "cannot make a temporary folder";
        return started;
    }
    const std::filesystem::path folder = pattern;
    // Callers build the reason from the logs before this body runs, so the text is complete by the
    // time the folder and its logs are removed.
    auto fail = [&](const std::string& why) {
        started.problem = why;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return std::move(started);
    };
    // mkdtemp gives the folder to root with mode 0700, so initdb could not enter it as the other
    // user without this.
    if (geteuid() == 0) {
        const passwd* user = getpwnam(kUnprivilegedUser);
        if (!user || chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
            return fail(std::string("cannot hand the cluster's folder to the user ") + kUnprivilegedUser);
        }
    }
    const std::filesystem::path data = folder / "data", log = folder / "server.log";
    // With "trust" the server asks for no password, which is why the addresses from CreateDatabase
    // carry only the user name.
    if (!Run({(bin / "initdb").string(), "-D", data.string(), "-A", "trust", "-U", kSuperuser, "--no-sync", "-E",
              "UTF8", "--locale=C"},
             folder / "initdb.log")) {
        return fail("initdb failed: " + LastLines(folder / "initdb.log", 5));
    }
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        // Each attempt picks a new port, as the last one may have been taken.
        int port = FreePort();
        if (port > 0 && Run({(bin / "pg_ctl").string(), "-D", data.string(), "-l", log.string(), "-o",
                             StartOptions(port, folder), "-w", "start"},
                            folder / "pg_ctl.log")) {
            // From here the cluster's destructor, not fail, removes the folder.
            started.cluster.reset(new ThrowawayPostgres(folder, port));
            return started;
        }
    }
    return fail("pg_ctl could not start the server: " + LastLines(log, 5));
}

ThrowawayPostgres::ThrowawayPostgres(std::filesystem::path folder, int port)
    : folder_(std::move(folder)), port_(port) {}

ThrowawayPostgres::~ThrowawayPostgres() {
    // An immediate stop skips the final checkpoint, as the data is about to go. Waiting for it
    // keeps the server from writing while its folder is deleted.
    Run({(BinaryFolder() / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"},
        folder_ / "pg_ctl.log");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool ThrowawayPostgres::Restart(std::string* error) {
    const std::filesystem::path data = folder_ / "data", log = folder_ / "server.log";
    const std::string pgctl = (BinaryFolder() / "pg_ctl").string();
    // Starts again only after a completed stop, with the same data and port, so addresses handed
    // out earlier stay valid.
    if (Run({pgctl, "-D", data.string(), "-m", "fast", "-w", "stop"}, folder_ / "pg_ctl.log") &&
        Run({pgctl, "-D", data.string(), "-l", log.string(), "-o", StartOptions(port_, folder_), "-w", "start"},
            folder_ / "pg_ctl.log")) {
        return true;
    }
    *error = "cannot restart PostgreSQL: " + LastLines(folder_ / "pg_ctl.log", 5);
    return false;
}

std::string ThrowawayPostgres::CreateDatabase(std::string* error) {
    // Counts up even when creation fails, so no name is tried twice: zv_1, then zv_2.
    std::string name = "zv_" + std::to_string(++databases_);
    std::string address = "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(port_) + "/";
    // CREATE DATABASE needs a connection to an existing database, and initdb always makes
    // "postgres".
    PGconn* admin = PQconnectdb((address + "postgres").c_str());
    std::string problem;
    if (PQstatus(admin) != CONNECTION_OK) {
        problem = PQerrorMessage(admin);
    } else {
        // The name is ours (a counter), never outside input.
        PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        // Copies the message before PQclear frees it.
        if (PQresultStatus(result) != PGRES_COMMAND_OK) problem = PQresultErrorMessage(result);
        PQclear(result);
    }
    // A failed connection must be released too.
    PQfinish(admin);
    if (!problem.empty()) {
        *error = "cannot create a PostgreSQL database: " + problem;
        return "";
    }
    return address + name;
}

}  // namespace scoreserver
