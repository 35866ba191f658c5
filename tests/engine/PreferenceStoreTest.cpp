#include "engine/platform/PreferenceStore.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using namespace std::string_literals;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Garbage() {
    std::string text;
    for (int i = 0; text.size() < 4096; ++i) text += "not a database, line " + std::to_string(i) + "\n";
    return text.substr(0, 4096);
}

// Runs body in a forked child that never returns into the test runner.
pid_t Spawn(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zv-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::unique_ptr<PreferenceStore> Reopen() {
        auto store = PreferenceStore::Open(file);
        EXPECT_NE(store, nullptr);
        if (store) {
            EXPECT_TRUE(store->movedAside().empty()) << store->movedAside();
        }
        return store;
    }

    fs::path dir;
    fs::path file;
};

struct StringCase {
    std::string key;
    std::string_view value;
};

TEST_F(PreferenceStoreTest, StringsAndIntsRoundTripBeforeAndAfterReopening) {
    static const std::string kNulValue("a\0b", 3);
    const StringCase strings[] = {
        {"name", "Zorbavel"},
        {"empty", ""},
        {"unset view", std::string_view{}},
        {"", "value under the empty key"},
        {"ünïcødé 键", "ゾルバヴェル ✓ ñ"},
        {"it's \"quoted\"", "say \"hi\" it's"},
        {"'; DROP TABLE entries; --", "'); DELETE FROM entries; --"},
        {"nul\0key"s, kNulValue},
    };
    const std::pair<std::string, int> ints[] = {
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"' OR 1=1 --", 123456789}};

    auto expectAll = [&](const PreferenceStore& store) {
        for (const auto& [key, value] : strings) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetString(key), std::optional<std::string>(std::string(value))) << key;
        }
        for (const auto& [key, value] : ints) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetInt(key, 77), value) << key;
        }
    };

    {
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->file(), file);
        for (const auto& [key, value] : strings) store->SetString(key, value);
        for (const auto& [key, value] : ints) store->SetInt(key, value);
        SCOPED_TRACE("unflushed, same store");
        expectAll(*store);
        store->Flush();
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    SCOPED_TRACE("reopened");
    expectAll(*store);
}

TEST_F(PreferenceStoreTest, MissingKeysAndWrongKindsGiveTheFallback) {
    auto store = PreferenceStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetString("missing"), std::nullopt);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(store->GetInt("missing"), 0);

    store->SetString("digits", "12");
    store->SetInt("number", 5);
    EXPECT_EQ(store->GetInt("digits", 7), 7);
    EXPECT_EQ(store->GetString("number"), std::nullopt);
    EXPECT_EQ(store->GetString("number", "fallback"), "fallback");
    EXPECT_TRUE(store->HasKey("digits"));
    EXPECT_TRUE(store->HasKey("number"));

    // Overwriting with the other kind must leave nothing of the old one behind.
    store->SetString("changing", "text");
    store->SetInt("changing", 3);
    EXPECT_EQ(store->GetInt("changing", -1), 3);
    EXPECT_EQ(store->GetString("changing"), std::nullopt);
    store->SetString("changing", "back");
    EXPECT_EQ(store->GetString("changing"), "back");
    EXPECT_EQ(store->GetInt("changing", -1), -1);
}

TEST_F(PreferenceStoreTest, DeletesLastAcrossReopening) {
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetString("gone", "x");
        store->SetInt("kept", 1);
        store->SetString("wiped", "y");
        store->Flush();
        store->DeleteKey("gone");
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_TRUE(store->HasKey("kept"));
        store->Flush();
    }
    {
        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetInt("kept"), 1);
        EXPECT_EQ(store->GetString("wiped"), "y");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("kept"));
        EXPECT_FALSE(store->HasKey("wiped"));
        store->SetString("after", "z");
        store->Flush();
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("wiped"));
    EXPECT_EQ(store->GetString("after"), "z");
}

TEST_F(PreferenceStoreTest, KeysListEveryEntryInByteOrder) {
    const std::string withNul = "nul\0inside"s;
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Keys().empty());
        store->SetString("b", "x");
        store->SetInt("a", 1);
        store->SetString("B", "");
        store->SetString(withNul, "y");
        store->Flush();
        store->SetString("unflushed", "z");
        store->DeleteKey("b");
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "a", withNul, "unflushed"}));
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "a", withNul, "unflushed"}));
}

TEST_F(PreferenceStoreTest, CleanCloseKeepsUnflushedWrites) {
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetString("late", "kept");
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("late"), "kept");
}

TEST_F(PreferenceStoreTest, DyingProcessLosesOnlyUnflushedWrites) {
    struct Ending {
        const char* name;
        void (*die)();
        bool bySignal;
    };
    const Ending endings[] = {
        {"_exit", [] { _exit(0); }, false},
        {"SIGKILL", [] { kill(getpid(), SIGKILL); }, true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        fs::remove(file);
        pid_t pid = Spawn([&] {
            auto store = PreferenceStore::Open(file);
            if (!store) _exit(3);
            store->SetString("value", "A");
            store->SetInt("count", 1);
            store->Flush();
            store->SetString("value", "B");
            store->SetInt("count", 2);
            store->SetString("extra", "unflushed");
            ending.die();
        });
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (ending.bySignal) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("value"), "A");
        EXPECT_EQ(store->GetInt("count"), 1);
        EXPECT_FALSE(store->HasKey("extra"));
    }
}

// A child flushes batches in a loop and is killed at random moments; every reopen must find
// one whole batch, never a mix, and never an older one than before.
TEST_F(PreferenceStoreTest, KilledWhileFlushingKeepsBatchesWhole) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(1, 30);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = Spawn([&] {
            auto store = PreferenceStore::Open(file);
            if (!store) _exit(3);
            for (int i = std::atoi(store->GetString("plain", "0").c_str()) + 1;; ++i) {
                const std::string value = std::to_string(i);
                store->SetString("plain", value);
                store->SetInt("round", i);
                store->SetString("note", "batch " + value);
                store->SetString("padding", std::string(static_cast<std::size_t>(i % 700), 'p'));
                store->SetString("cipher", value);
                store->Flush();
            }
        });
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        const std::string plain = store->GetString("plain", "");
        const std::string cipher = store->GetString("cipher", "");
        ASSERT_EQ(plain, cipher);
        const int value = plain.empty() ? 0 : std::stoi(plain);
        if (value > 0) {
            EXPECT_EQ(store->GetInt("round"), value);
            EXPECT_EQ(store->GetString("note"), "batch " + plain);
            EXPECT_EQ(store->GetString("padding", "?").size(), static_cast<std::size_t>(value % 700));
        }
        ASSERT_GE(value, last);
        if (value > last) ++advanced;
        last = value;
    }
    // Otherwise the kills all landed before the first flush and nothing was tested.
    EXPECT_GE(advanced, 3);
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reasonFragment;
    };
    const Damage damages[] = {
        {"garbage text", [](const fs::path& f) { WriteFile(f, Garbage()); }, "not a database"},
        {"foreign table",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE entries (key TEXT PRIMARY KEY, value BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "shape"},
        {"corrupted page",
         [](const fs::path& f) {
             {
                 auto store = PreferenceStore::Open(f);
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
             }
             // Scribble over the start of every b-tree page after the schema page.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             const auto size = static_cast<std::streamoff>(fs::file_size(f));
             for (std::streamoff page = 4096; page < size; page += 4096) {
                 io.seekp(page + 8);
                 io << std::string(16, '\xff');
             }
         },
         "integrity"},
        {"key index out of step with the rows",
         [](const fs::path& f) {
             {
                 auto store = PreferenceStore::Open(f);
                 store->SetString("SaveCoin", "500");
                 store->SetInt("SaveKey", 7);
             }
             // One letter of the key in one of its two copies (row or index): every page stays
             // well formed, only the two disagree.
             std::string bytes = ReadFile(f);
             const auto at = bytes.find("SaveCoin");
             ASSERT_NE(at, std::string::npos);
             bytes[at + 4] = 'X';
             WriteFile(f, bytes);
         },
         "missing from index"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        damage.make(file);
        const std::string damagedBytes = ReadFile(file);

        zvtest::LogCapture log;
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        const fs::path aside = store->movedAside();
        EXPECT_EQ(aside, fs::path(file.string() + ".damaged-1"));
        EXPECT_TRUE(ReadFile(aside) == damagedBytes) << "the aside file lost its bytes";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(aside.string()));
        EXPECT_TRUE(log.Contains(damage.reasonFragment)) << log.lines()[0];

        EXPECT_FALSE(store->HasKey("key1"));
        store->SetString("fresh", "works");
        store->Flush();
        store.reset();
        store = Reopen();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("fresh"), "works");
    }
}

TEST_F(PreferenceStoreTest, EachDamagedFileGetsItsOwnAsideNameWithItsCompanions) {
    const std::string first = Garbage();
    const std::string second = "second damaged file\n" + Garbage();
    const fs::path wal = file.string() + "-wal";
    const fs::path shm = file.string() + "-shm";

    WriteFile(file, first);
    WriteFile(wal, "stale wal of the first file");
    WriteFile(shm, "stale shm of the first file");
    fs::path firstAside;
    {
        zvtest::LogCapture log;
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        firstAside = store->movedAside();
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(ReadFile(firstAside.string() + "-wal"), "stale wal of the first file");
    // SQLite rebuilds the shared-memory index, so only its place matters.
    EXPECT_TRUE(fs::exists(firstAside.string() + "-shm"));
    EXPECT_NE(ReadFile(wal), "stale wal of the first file");

    WriteFile(file, second);
    fs::remove(wal);
    fs::remove(shm);
    zvtest::LogCapture log;
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->movedAside(), firstAside);
    EXPECT_EQ(store->movedAside(), fs::path(file.string() + ".damaged-2"));
    EXPECT_EQ(ReadFile(store->movedAside()), second);
    EXPECT_EQ(ReadFile(firstAside), first);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PreferenceStoreTest, CreatesMissingFoldersButGivesUpWhereNoneCanBeMade) {
    const fs::path nested = dir / "a" / "b" / "prefs.db";
    {
        auto store = PreferenceStore::Open(nested);
        ASSERT_NE(store, nullptr);
        store->SetInt("n", 9);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));

    WriteFile(dir / "plain-file", "x");
    zvtest::LogCapture log;
    EXPECT_EQ(PreferenceStore::Open(dir / "plain-file" / "prefs.db"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(ReadFile(dir / "plain-file"), "x");
}

TEST_F(PreferenceStoreTest, SqliteErrorsAreLoggedWithoutTheValues) {
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetString("first", "one");
    store->Flush();

    // Another connection takes the table away under the store's prepared statements.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE entries", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    zvtest::LogCapture log;
    store->SetString("secret-key", "secret-value");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store->GetString("secret-key", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("secret-key", 4), 4);
    EXPECT_FALSE(store->HasKey("secret-key"));
    store->DeleteKey("secret-key");
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->Flush());  // the lost writes are reported, not only logged
    EXPECT_TRUE(store->Flush());   // and only once
    EXPECT_EQ(log.lines().size(), 6u);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

TEST_F(PreferenceStoreTest, InMemoryStoreLeavesNoFileBehind) {
    auto store = PreferenceStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SetString("k", "v");
    store->Flush();
    EXPECT_EQ(store->GetString("k"), "v");
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
