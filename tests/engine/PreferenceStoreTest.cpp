/*
 * Exercises PreferenceStore against real files: round trips of strings and integers, damaged
 * databases, killed processes, refusing disks and several processes writing at once. Each fixture
 * test works in its own temporary folder, and the usual course is to write through one store, let
 * its scope end so the file is closed, perhaps alter the file, then open it again and compare.
 * Reopening goes through a helper that also demands that nothing was moved aside, so a silent
 * repair cannot pass for a clean reopen. Tests that need a process to die fork first and open the
 * store inside the child, because an SQLite connection must not be carried across a fork.
 */
#include "engine/platform/PreferenceStore.h"
#include "tests/FaultyVfs.h"
#include "tests/StoreFiles.h"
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
    // Binary mode matters because these bytes are compared with database files. A file that cannot
    // be opened gives an empty string rather than an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives exactly 4096 bytes: the loop stops once the text has reached that length and substr trims
// the last line. The text lacks the header SQLite expects, and the numbered lines make misplaced
// bytes visible in a comparison.
std::string Garbage() {
    std::string text;
    for (int i = 0; text.size() < 4096; ++i) text += "not a database, line " + std::to_string(i) + "\n";
    return text.substr(0, 4096);
}

// Runs body in a forked child that never returns into the test runner.
pid_t Spawn(const std::function<void()>& body) {
    // The child gets a copy of the parent's memory, so test failures recorded there never reach
    // the runner; a body has to report through its exit code. _exit skips the exit handlers and
    // static destructors inherited from the runner. Objects local to the body are still destroyed
    // if it returns normally. The parent must reap the returned pid with waitpid.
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
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and pattern
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Opens the file and fails the test if the store had to move it aside, which would mean the
    // previous session left a damaged file. The result may still be null, so callers assert on it
    // before use.
    std::unique_ptr<PreferenceStore> Reopen() {
        auto store = PreferenceStore::Open(file);
        EXPECT_NE(store, nullptr);
        if (store) {
            EXPECT_TRUE(store->movedAside().empty()) << store->movedAside();
        }
        return store;
    }

    // Known progress: strings and integers, enough rows for a real index page.
    void Seed() {
        // Writes 80 rows, with numbers running from number0 = -7 to number39 = 38993. The store is
        // closed when this returns, so callers may edit the file directly. A failing ASSERT here
        // leaves only this helper, not the calling test.
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 40; ++i) {
            store->SetString("text" + std::to_string(i), "value " + std::to_string(i));
            store->SetInt("number" + std::to_string(i), i * 1000 - 7);
        }
        ASSERT_TRUE(store->Flush());
    }
    void ExpectSeed(const PreferenceStore& store) {
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(store.GetString("text" + std::to_string(i)), "value " + std::to_string(i)) << i;
            // The fallback -1 is not among the seeded numbers, which go -7, 993, 1993 and so on,
            // so a missing row cannot look like a match.
            EXPECT_EQ(store.GetInt("number" + std::to_string(i), -1), i * 1000 - 7) << i;
        }
    }
    // Looks only at the top level of the test folder, and matches companions such as a moved -wal
    // file as well as the database itself.
    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
        return found;
    }

    fs::path dir;
    fs::path file;
};

// The key owns its bytes so that it can contain a NUL. The value is a view, so whatever it points
// at must outlive the case, and it may also be a default view with a null data pointer.
struct StringCase {
    std::string key;
    std::string_view value;
};

TEST_F(PreferenceStoreTest, StringsAndIntsRoundTripBeforeAndAfterReopening) {
    // The explicit length is needed because construction from a plain literal would stop at the
    // NUL and keep just the first letter.
    static const std::string kNulValue("a\0b", 3);
    // Covers empty, non-ASCII, quoted and NUL-bearing text. The entries that look like SQL come
    // back unchanged only if keys and values are handled as data and not as part of a statement.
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
    // Includes both ends of the int range, where a narrowing or sign mistake in storage would
    // show.
    const std::pair<std::string, int> ints[] = {
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"' OR 1=1 --", 123456789}};

    // Run once on unflushed data and once after reopening, so both paths meet the same
    // expectations. Comparing with an optional separates a stored empty string from a missing key,
    // and the fallback 77 is not one of the stored numbers.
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
    // The kinds do not convert into each other: the string \"12\" read as an int yields the
    // fallback 7, not 12. HasKey ignores the kind, so both keys still count as present.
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
        // Flushing first puts the rows in the file, so the deletion that follows has to remove
        // saved data and not merely cancel a pending write.
        store->Flush();
        store->DeleteKey("gone");
        // Deleting an absent key must be harmless and must not disturb the deletion made just
        // before it.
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
        // DeleteAll and the write after it share one flush. Their order must survive: if the
        // deletion were applied last, the key written afterwards would be lost too.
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
        // Byte order puts \"B\" (0x42) before \"a\" (0x61), unlike a case-insensitive sort. The
        // list already reflects the unflushed write and the unflushed deletion of \"b\".
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "a", withNul, "unflushed"}));
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    // No Flush followed those last two changes, so the same list here shows that closing the store
    // saved deletions as well as writes.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "a", withNul, "unflushed"}));
}

TEST_F(PreferenceStoreTest, CleanCloseKeepsUnflushedWrites) {
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        // There is deliberately no Flush after this; the end of the scope has to save the value.
        store->SetString("late", "kept");
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("late"), "kept");
}

TEST_F(PreferenceStoreTest, DyingProcessLosesOnlyUnflushedWrites) {
    // Both endings skip the store's destructor, which would otherwise save the pending writes.
    // bySignal selects how the parent checks the wait status.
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
        // Each ending starts without the previous database. The store opened at the end of the
        // last pass has gone out of scope by now, so the file is not in use.
        fs::remove(file);
        pid_t pid = Spawn([&] {
            auto store = PreferenceStore::Open(file);
            // Exit code 3 tells the parent that the store never opened; a clean run of the _exit
            // case ends with 0.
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
        // The flushed batch was A and 1. Seeing B, 2 or the extra key would mean that a write
        // escaped without a flush, and a mixture would mean that the batch was split.
        EXPECT_EQ(store->GetString("value"), "A");
        EXPECT_EQ(store->GetInt("count"), 1);
        EXPECT_FALSE(store->HasKey("extra"));
    }
}

// A child flushes batches in a loop and is killed at random moments; every reopen must find
// one whole batch, never a mix, and never an older one than before.
TEST_F(PreferenceStoreTest, KilledWhileFlushingKeepsBatchesWhole) {
    // The fixed seed gives the same random sequence on each run, although where a kill lands still
    // depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(1, 30);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = Spawn([&] {
            auto store = PreferenceStore::Open(file);
            if (!store) _exit(3);
            // Continues from the number already in the file, so the value grows across rounds:
            // with nothing stored it starts at 1, and with 57 stored at 58. The loop has no exit;
            // the parent's signal ends it.
            for (int i = std::atoi(store->GetString("plain", "0").c_str()) + 1;; ++i) {
                const std::string value = std::to_string(i);
                store->SetString("plain", value);
                store->SetInt("round", i);
                store->SetString("note", "batch " + value);
                // The length cycles through 0 to 699, so the rows keep changing size: batch 705
                // writes 5 characters. The parent derives the same length from the batch number.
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
        // A child that could not open its store exits with 3 and is caught here, instead of
        // passing as a round in which nothing was written.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        const std::string plain = store->GetString("plain", "");
        const std::string cipher = store->GetString("cipher", "");
        // These keys are the first and the last written in a batch, so a difference means that the
        // batch was cut in the middle. Both are empty if no flush has completed yet.
        ASSERT_EQ(plain, cipher);
        const int value = plain.empty() ? 0 : std::stoi(plain);
        if (value > 0) {
            EXPECT_EQ(store->GetInt("round"), value);
            EXPECT_EQ(store->GetString("note"), "batch " + plain);
            EXPECT_EQ(store->GetString("padding", "?").size(), static_cast<std::size_t>(value % 700));
        }
        // An equal value is allowed, since the child may be killed before it finishes a new batch.
        // A smaller one would mean that a batch seen by an earlier reopen has been lost.
        ASSERT_GE(value, last);
        if (value > last) ++advanced;
        last = value;
    }
    // Otherwise the kills all landed before the first flush and nothing was tested.
    EXPECT_GE(advanced, 3);
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // make produces the damaged file at the given path, and reasonFragment must appear in the
    // single line logged when the store opens it.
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
             // This is a sound SQLite database with a table of the name the store uses but
             // different columns, so it has to be rejected for its layout and not for broken
             // bytes.
             sqlite3_exec(db, "CREATE TABLE entries (key TEXT PRIMARY KEY, value BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "shape"},
        {"corrupted page",
         [](const fs::path& f) {
             {
                 // The inner scope closes the store before the bytes are edited. 300 rows with
                 // 50-character values take well over 15,000 bytes, so there are pages beyond the
                 // first to damage.
                 auto store = PreferenceStore::Open(f);
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
             }
             // Scribble over the start of every b-tree page after the schema page.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             const auto size = static_cast<std::streamoff>(fs::file_size(f));
             for (std::streamoff page = 4096; page < size; page += 4096) {
                 // A leaf page begins with an 8-byte header followed by two-byte cell pointers.
                 // Sixteen 0xff bytes turn the first eight pointers into 65535, far outside a
                 // 4096-byte page, while the header itself stays readable.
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
             // Turns \"SaveCoin\" into \"SaveXoin\". The length is unchanged, so no offset in the
             // page moves.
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
        // Taken after the damage and before the open, so the comparison below shows that moving
        // the file aside did not alter it.
        const std::string damagedBytes = ReadFile(file);

        zvtest::LogCapture log;
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        const fs::path aside = store->movedAside();
        // The folder was recreated for this case, so the first free number is 1.
        EXPECT_EQ(aside, fs::path(file.string() + ".damaged-1"));
        EXPECT_TRUE(ReadFile(aside) == damagedBytes) << "the aside file lost its bytes";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(aside.string()));
        EXPECT_TRUE(log.Contains(damage.reasonFragment)) << log.lines()[0];

        // Only the corrupted-page case ever wrote this key; there it shows that the new store did
        // not take over the old rows.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetString("fresh", "works");
        store->Flush();
        // Closes the store before the file is opened again, so the reopen reads what was saved and
        // also proves that the replacement file is sound.
        store.reset();
        store = Reopen();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("fresh"), "works");
    }
}

TEST_F(PreferenceStoreTest, EachDamagedFileGetsItsOwnAsideNameWithItsCompanions) {
    const std::string first = Garbage();
    // The prefix makes the two damaged files differ, so a swapped or overwritten aside file would
    // be noticed.
    const std::string second = "second damaged file\n" + Garbage();
    const fs::path wal = file.string() + "-wal";
    const fs::path shm = file.string() + "-shm";

    WriteFile(file, first);
    // SQLite finds a write-ahead log by its name beside the database. One left behind would be
    // paired with the new database, so it has to move along with the file it belongs to.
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
    // Either a new log or none at all passes, because a missing file reads as empty.
    EXPECT_NE(ReadFile(wal), "stale wal of the first file");

    WriteFile(file, second);
    // Clears what may remain beside the database, so the second round consists of the damaged main
    // file alone. Removing a path that does not exist is not an error.
    fs::remove(wal);
    fs::remove(shm);
    zvtest::LogCapture log;
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->movedAside(), firstAside);
    // The number goes up instead of reusing the first name, which would overwrite the earlier
    // damaged file.
    EXPECT_EQ(store->movedAside(), fs::path(file.string() + ".damaged-2"));
    EXPECT_EQ(ReadFile(store->movedAside()), second);
    EXPECT_EQ(ReadFile(firstAside), first);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PreferenceStoreTest, CreatesMissingFoldersAndFallsBackToMemoryWhereNoneCanBeMade) {
    const fs::path nested = dir / "a" / "b" / "prefs.db";
    {
        auto store = PreferenceStore::Open(nested);
        ASSERT_NE(store, nullptr);
        store->SetInt("n", 9);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));

    WriteFile(dir / "plain-file", "x");
    zvtest::LogCapture log;
    // A regular file stands where a folder is needed, so the path cannot be created. The store
    // must still work, in memory, and leave that file untouched.
    auto store = PreferenceStore::Open(dir / "plain-file" / "prefs.db");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->inMemory());
    EXPECT_FALSE(store->fallbackReason().empty());
    EXPECT_TRUE(store->movedAside().empty());
    store->SetInt("n", 4);
    EXPECT_EQ(store->GetInt("n"), 4);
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
    // The write itself fails and logs one line. The reads after it must give their fallbacks,
    // since the table is gone.
    store->SetString("secret-key", "secret-value");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store->GetString("secret-key", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("secret-key", 4), 4);
    EXPECT_FALSE(store->HasKey("secret-key"));
    store->DeleteKey("secret-key");
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->Flush());  // the lost writes are reported, not only logged
    EXPECT_TRUE(store->Flush());   // and only once
    // Six matches one line for each call from SetString to Keys, with none added by either Flush.
    EXPECT_EQ(log.lines().size(), 6u);
    for (const std::string& line : log.lines()) {
        // The word occurs in both the key and the value, so this catches either of them in a log
        // line.
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

// A wrong index passes quick_check and makes saved values read as missing; only the full
// check finds it. What the table still holds must come back.
TEST_F(PreferenceStoreTest, DamagedIndexIsFoundAtOpenAndEveryEntryKept) {
    struct Damage {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Damage damages[] = {
        {"misspelled key", [](const fs::path& f) { zvtest::MisspellIndexedKey(f, "text17"); }},
        {"garbled page", [](const fs::path& f) { zvtest::BreakIndexPage(f); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Seed();
        damage.make(file);
        {
            zvtest::LogCapture log;
            auto store = PreferenceStore::Open(file);
            ASSERT_NE(store, nullptr);
            EXPECT_FALSE(store->inMemory()) << store->fallbackReason();
            // The damaged file is set aside here as well, but the new store must start with the
            // seeded rows and not empty.
            EXPECT_EQ(store->movedAside(), fs::path(file.string() + ".damaged-1"));
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.Contains("damaged")) << log.lines()[0];
            ExpectSeed(*store);
            // Not flushed on purpose: the rebuilt store must also save pending writes when it
            // closes.
            store->SetString("after", "repair");
        }
        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        ExpectSeed(*store);
        EXPECT_EQ(store->GetString("after"), "repair");
    }
}

// Damage that appears while the store is open shows as "malformed" on first use; the store
// is rebuilt from what it still yields, and the call that met it still does its work.
TEST_F(PreferenceStoreTest, DamageMetWhileOpenIsRepairedInPlace) {
    // Each act is the first call to meet the damage and must itself give the right result. The
    // acts leave the seeded values unchanged, so ExpectSeed still holds afterwards.
    struct Use {
        const char* name;
        void (*act)(PreferenceStore&);
    };
    const Use uses[] = {
        {"reading", [](PreferenceStore& s) { EXPECT_EQ(s.GetInt("number12", -1), 11993); }},
        {"checking", [](PreferenceStore& s) { EXPECT_TRUE(s.HasKey("text3")); }},
        {"writing", [](PreferenceStore& s) { s.SetString("text5", "value 5"); }},
        {"counting", [](PreferenceStore& s) { EXPECT_EQ(s.UpdateInt("number1", 0, [](int n) { return n; }), 993); }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Seed();
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        // Another connection moves everything into the file, the index goes bad under it, and a
        // header change makes the store drop its cached pages.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // Pages still in the write-ahead log would be read in place of those in the main file and
        // hide the damage. TRUNCATE copies them into the file and empties the log.
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        zvtest::BreakIndexPage(file);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        zvtest::LogCapture log;
        use.act(*store);
        EXPECT_EQ(store->movedAside(), fs::path(file.string() + ".damaged-1"));
        EXPECT_FALSE(store->inMemory()) << store->fallbackReason();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains("damaged")) << log.lines()[0];
        ExpectSeed(*store);
        store->SetString("after", "repair");
        EXPECT_TRUE(store->Flush());
        store.reset();

        store = Reopen();
        ASSERT_NE(store, nullptr);
        ExpectSeed(*store);
        EXPECT_EQ(store->GetString("after"), "repair");
    }
}

// A disk that refuses to write is not a damaged file: the file stays, the store goes on in
// memory with what it held, and once space returns nothing that was flushed is missing.
TEST_F(PreferenceStoreTest, FullOrFailingDiskKeepsTheFileAndRunsOnMemory) {
    // failsAtOpen says whether the store must already be in memory when Open returns. Otherwise it
    // opens on the file without logging and has to switch over during the rounds below.
    struct Level {
        const char* name;
        FaultyVfs::Faults faults;
        bool failsAtOpen;
    };
    const Level levels[] = {
        {"no room for the shared-memory file", {SQLITE_IOERR_SHMSIZE, std::nullopt, SQLITE_FULL}, true},
        {"shared-memory file cannot be opened", {SQLITE_CANTOPEN, std::nullopt, SQLITE_FULL}, true},
        {"read-only", {SQLITE_READONLY_CANTINIT, 0, SQLITE_READONLY}, true},
        {"full from the first byte", {0, 0, SQLITE_FULL}, false},
        {"full after 4 KiB", {0, 4096, SQLITE_FULL}, false},
        {"full after 40 KiB", {0, 40 * 1024, SQLITE_FULL}, false},
        {"write errors after 20 KiB", {0, 20 * 1024, SQLITE_IOERR_WRITE}, false},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Seed();
        const std::string seededBytes = ReadFile(file);
        std::vector<int> flushed;  // the rounds whose Flush said they reached the file
        {
            // Declared before the store and so destroyed after it: the faults also cover the
            // store's closing writes, and end with this scope.
            FaultyVfs vfs(level.faults);
            zvtest::LogCapture log;
            auto store = PreferenceStore::Open(file);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->inMemory(), level.failsAtOpen);
            EXPECT_EQ(log.lines().size(), level.failsAtOpen ? 1u : 0u);
            ExpectSeed(*store);
            // A session of play: each round one batch, some hundreds of bytes of WAL each.
            for (int round = 1; round <= 60; ++round) {
                store->SetString("round", std::to_string(round));
                store->SetString("note" + std::to_string(round), std::string(300, 'n'));
                store->SetInt("count", round);
                // A Flush can also succeed once the store runs in memory, so the second condition
                // keeps such rounds out of the list of those that must be in the file.
                if (store->Flush() && !store->inMemory()) flushed.push_back(round);
                ASSERT_EQ(store->GetString("round"), std::to_string(round)) << "the game no longer sees its progress";
                ASSERT_EQ(store->GetInt("count"), round);
            }
            EXPECT_GT(vfs.refused(), 0) << "the fault was never met";
            EXPECT_TRUE(store->inMemory());
            EXPECT_FALSE(store->fallbackReason().empty());
            EXPECT_TRUE(store->movedAside().empty());
            // One line in total, whether the switch to memory came at open or later; the remaining
            // rounds must not log again.
            EXPECT_EQ(log.lines().size(), 1u) << log.lines().back();
            ExpectSeed(*store);
        }
        EXPECT_TRUE(MovedAsideFiles().empty());
        // Where the fault came later, earlier rounds may rightly have reached the file, so only
        // the cases that failed at open can be compared byte for byte.
        if (level.failsAtOpen) {
            EXPECT_TRUE(ReadFile(file) == seededBytes) << "the file was changed";
        }

        // Space is back.
        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->inMemory());
        ExpectSeed(*store);
        for (int round : flushed) EXPECT_TRUE(store->HasKey("note" + std::to_string(round))) << round;
        if (!flushed.empty()) {
            // At least the last confirmed round; the file is allowed to hold a later one.
            EXPECT_GE(store->GetInt("count"), flushed.back());
        }
    }
}

// Whatever the disk does, a transaction that says it was kept was kept once, and one that says
// it was not left nothing behind: its caller may do it again without counting twice.
TEST_F(PreferenceStoreTest, ATransactionIsKeptWholeOrNotAtAll) {
    const std::pair<const char*, FaultyVfs::Faults> disks[] = {
        {"full after 4 KiB", {0, 4096, SQLITE_FULL}},
        {"full after 40 KiB", {0, 40 * 1024, SQLITE_FULL}},
        {"write errors after 20 KiB", {0, 20 * 1024, SQLITE_IOERR_WRITE}},
    };
    for (const auto& [name, faults] : disks) {
        SCOPED_TRACE(name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        FaultyVfs vfs(faults);
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        int kept = 0;
        for (int round = 1; round <= 60; ++round) {
            store->SetString("pending", std::to_string(round));  // written before, flushed by it
            // The count is read and written inside the transaction, together with a note large
            // enough to use up disk space. A false result has to undo both.
            const bool done = store->Transact([&] {
                store->SetInt("count", store->GetInt("count", 0) + 1);
                store->SetString("note" + std::to_string(round), std::string(300, 'n'));
            });
            kept += done;
            // Checked after every round, so both mistakes show at once: with 4 kept, a failed
            // fifth round that still counted gives 5, and a successful one that was lost leaves 4
            // where 5 is expected.
            ASSERT_EQ(store->GetInt("count", 0), kept) << "round " << round;
        }
        EXPECT_GT(vfs.refused(), 0) << "the fault was never met";
        // Without this, a store that refused every transaction would pass with 0 equal to 0.
        EXPECT_GT(kept, 0);
    }
}

// Instances that count at once each get their turn: no update is lost.
TEST_F(PreferenceStoreTest, UpdateIntLosesNoUpdateBetweenProcesses) {
    constexpr int kProcesses = 3;
    constexpr int kUpdates = 100;
    Seed();
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        children.push_back(Spawn([&] {
            auto store = PreferenceStore::Open(file);
            // A store that fell back to memory would count privately and prove nothing about
            // sharing the file, so it is reported as a failure.
            if (!store || store->inMemory()) _exit(3);
            for (int i = 0; i < kUpdates; ++i) {
                if (!store->UpdateInt("count", 0, [](int n) { return n + 1; })) _exit(4);
                // Puts an ordinary batch between the counted updates, so the processes also
                // compete through plain writes.
                store->SetString("other", "written between updates");
                store->Flush();
            }
        }));
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    // The key is not part of the seed, so counting starts from the fallback 0 and must reach 3 *
    // 100 = 300. Two processes that read the same old number would leave the total lower.
    EXPECT_EQ(store->GetInt("count"), kProcesses * kUpdates);

    // For an absent key the function receives the fallback: 41 becomes 42, which is both returned
    // and stored.
    EXPECT_EQ(store->UpdateInt("missing", 41, [](int n) { return n + 1; }), 42);
    EXPECT_EQ(store->GetInt("missing"), 42);
}

TEST_F(PreferenceStoreTest, InMemoryStoreLeavesNoFileBehind) {
    auto store = PreferenceStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SetString("k", "v");
    store->Flush();
    EXPECT_EQ(store->GetString("k"), "v");
    EXPECT_TRUE(fs::is_empty(dir));
    // The name is relative to the working directory, where a file would appear if it were taken
    // for an ordinary path.
    EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
