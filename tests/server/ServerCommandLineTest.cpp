// The server's command line, the executable from start to signal, and which stores it opens.
#include "tests/TempFolder.h"
#include "tools/score-server/ScoreServer.h"
#include "tools/score-server/ServerCommandLine.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using scoreserver::ParseServerArguments;

TEST(ServerCommandLine, ReadsEveryFlag) {
    std::string error;
    auto args = ParseServerArguments(
        {"--port", "8123", "--db", "postgresql://u@h/db", "--host", "0.0.0.0", "--catalogue", "/srv/cat"}, &error);
    ASSERT_TRUE(args) << error;
    EXPECT_EQ(args->port, 8123);
    EXPECT_EQ(args->db, "postgresql://u@h/db");
    EXPECT_EQ(args->host, "0.0.0.0");
    EXPECT_EQ(args->catalogue, std::filesystem::path("/srv/cat"));

    // With just --db given, the other options show their defaults: loopback, no catalogue, and
    // port 0, which leaves the choice of a free port to the system.
    args = ParseServerArguments({"--db", "scores.db"}, &error);
    ASSERT_TRUE(args) << error;
    EXPECT_EQ(args->host, "127.0.0.1");
    EXPECT_EQ(args->port, 0);
    EXPECT_FALSE(args->catalogue);
}

TEST(ServerCommandLine, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // An empty value counts as no value, 65536 is one past the largest port, and "80x" must not be
    // read as 80 with the rest ignored.
    const Case cases[] = {
        {{}, "--db is required"},
        {{"--port", "80"}, "--db is required"},
        {{"--db"}, "--db needs a value"},
        {{"--db", ""}, "--db needs a value"},
        {{"--db", "s.db", "--port", "65536"}, "--port must be a number from 0 to 65535"},
        {{"--db", "s.db", "--port", "-1"}, "--port must be"},
        {{"--db", "s.db", "--port", "80x"}, "--port must be"},
        {{"--db", "s.db", "--verbose"}, "unknown argument --verbose"},
        {{"s.db"}, "unknown argument s.db"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(ParseServerArguments(c.args, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The executable with its standard output and error on pipes.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        args.insert(args.begin(), ZV_SERVER_EXECUTABLE);
        std::vector<char*> argv;
        // argv points into the strings of `args`, so `args` must not change or go away before
        // execv. The null pointer added next marks the end of the list.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        // After a failure here pid_ stays -1 and both streams stay null, so the line readers
        // return "" and the destructor has nothing to kill.
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]), close(err[0]);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit leaves out the exit handlers and the stdio flush,
            // which belong to the test binary this child was copied from.
            _exit(127);
        }
        // The parent has to give up its copies of the write ends, or reading would never come to
        // an end of file once the child is gone.
        close(out[1]), close(err[1]);
        out_ = fdopen(out[0], "r");
        err_ = fdopen(err[0], "r");
    }
    // A test that stops at a failed assertion has not called Wait(); the child is then killed and
    // reaped here, so no server outlives its test.
    ~ServerProcess() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (out_) fclose(out_);
        if (err_) fclose(err_);
    }

    std::string OutputLine() { return ReadLine(out_); }
    std::string ErrorLine() { return ReadLine(err_); }
    void Signal(int signal) { kill(pid_, signal); }
    // Blocks until the child ends. An exit code is returned as it is, while death by a signal
    // gives 128 plus its number, so SIGKILL gives 137.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // Blocks until a line or the end of the stream arrives and keeps the line feed. The result is
    // "" at the end, and a line of more than 511 characters comes back in pieces.
    static std::string ReadLine(FILE* stream) {
        char line[512] = "";
        if (!stream || !fgets(line, sizeof line, stream)) return "";
        return line;
    }
    pid_t pid_ = -1;
    bool waited_ = false;
    FILE* out_ = nullptr;
    FILE* err_ = nullptr;
};

TEST(ServerExecutable, BadArgumentsExitWithCodeTwoAndOneLine) {
    ServerProcess server({"--port", "x", "--db", "s.db"});
    EXPECT_EQ(server.ErrorLine(), "zorbavel-score-server: --port must be a number from 0 to 65535\n");
    EXPECT_EQ(server.Wait(), 2);
}

TEST(ServerExecutable, ServesUntilTerminated) {
    TempFolder folder("zv-server-exe");
    ServerProcess server({"--db", (folder.path() / "scores.db").string(), "--port", "0"});
    // Waiting for this line also makes sure that the server is listening before the client
    // connects.
    std::string line = server.OutputLine();
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // stoi stops at the '/' after the digits. The line is then rebuilt from the number, which
    // shows that nothing else stands on it.
    int port = std::stoi(line.substr(prefix.size()));
    EXPECT_EQ(line, prefix + std::to_string(port) + "/\n");

    httplib::Client client("127.0.0.1", port);
    auto posted = client.Post("/PostScoreZorbavel.php",
                              "table=useZorbavel&idUser=u1&name=Ann&avatar=Null&score=5&country=US&win=0&lose=0&fail=0",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, "Done");

    server.Signal(SIGTERM);
    // Zero means that the server handled SIGTERM and left by itself; killed by the signal it would
    // give 128 + 15 = 143.
    EXPECT_EQ(server.Wait(), 0);
}

TEST(ServerExecutable, AnUnopenableDatabaseExitsWithCodeOne) {
    ServerProcess server({"--db", "/nonexistent-folder/scores.db"});
    std::string line = server.ErrorLine();
    EXPECT_NE(line.find("cannot open the SQLite database /nonexistent-folder/scores.db"), std::string::npos) << line;
    EXPECT_EQ(server.Wait(), 1);
}

// Port 1 on loopback has no PostgreSQL: the executable gets as far as connecting.
constexpr const char* kUnreachablePostgres = "postgresql://nobody@127.0.0.1:1/scores";

TEST(ServerExecutable, APostgresAddressReachesThePostgresBackend) {
    ServerProcess server({"--db", kUnreachablePostgres});
    std::string line = server.ErrorLine();
    EXPECT_NE(line.find("cannot connect to PostgreSQL"), std::string::npos) << line;
    EXPECT_EQ(server.Wait(), 1);
}

// What the game starts: SQLite only, so a PostgreSQL address is named, not taken for a file name.
TEST(ScoreServerStores, TheDefaultStoreRefusesAPostgresAddress) {
    for (const char* db : {kUnreachablePostgres, "postgres://nobody@127.0.0.1:1/scores"}) {
        // openStore keeps its default here, unlike in ServerTest::SetUp(), which sets
        // OpenAnyScoreStore to reach PostgreSQL.
        scoreserver::ScoreServer::Options options;
        options.db = db;
        options.log = [](std::string_view) {};
        std::string error;
        EXPECT_FALSE(scoreserver::ScoreServer::Start(options, &error)) << db;
        EXPECT_EQ(error, std::string("this program has no PostgreSQL backend (zorbavel-score-server has): ") + db);
    }
}

}  // namespace
