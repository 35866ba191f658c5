#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preference store: string and integer entries kept in one SQLite file.
// Writes join an open transaction that Flush() commits (WAL, synchronous=FULL), so values
// written between two flushes reach the disk together or not at all. Main thread only.
class PreferenceStore {
public:
    // Opens (or creates) the store file. Only a damaged file (not a database, failing its
    // integrity check, or holding a table of another shape) is moved aside, to
    // "<file>.damaged-<n>", after the entries it still yields are copied into a fresh file.
    // A file that cannot be used for any other reason (a full disk, an I/O error, a read-only
    // or missing folder, another process holding it) stays as it is: the store then lives in
    // memory until it is closed, holding what could be read, and fallbackReason() says why.
    // Either way one line is logged. Returns null only when not even memory will do.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // A store kept in memory only (tests, or when the data folder is unusable).
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A string entry, or none when the key is missing or holds an integer.
    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    // An integer entry, or the fallback when missing or holding a string.
    int GetInt(std::string_view key, int fallback = 0) const;
    bool HasKey(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Runs `body`, which reads and writes entries (and does not flush), inside one immediate
    // transaction of its own: no other instance writes between its reads and its writes, and
    // its writes reach the file together or not at all. What was pending is committed first.
    // True when the store holds the body's writes (in memory only, should the disk refuse the
    // commit as Flush explains); false when it holds none of them: the write lock could not be
    // had (body then does not run), a write failed (the others are rolled back) or the commit
    // failed.
    // (Any callable: taken by reference, so that a write in play allocates nothing.)
    template <class Body>
    bool Transact(Body&& body) {
        return TransactCall({&body, [](void* b) { (*static_cast<std::remove_reference_t<Body>*>(b))(); }});
    }

    // Reads an integer (the fallback when missing), passes it through `change` and stores the
    // result, in one transaction. The stored value, or none when it was not kept.
    template <class Change>
    std::optional<int> UpdateInt(std::string_view key, int fallback, Change&& change) {
        int value = 0;
        if (!Transact([&] {
                value = change(GetInt(key, fallback));
                SetInt(key, value);
            }))
            return std::nullopt;
        return value;
    }

    // Commits everything written since the last flush; false when any of it did not reach the
    // file (a write or the commit failed). Damage met on the way is repaired as at open; a disk
    // that refuses the write moves the store into memory, keeping what it held.
    bool Flush();

    const std::filesystem::path& file() const { return file_; }
    // Whether this store keeps nothing past its life (OpenInMemory, or a file it could not use).
    bool inMemory() const { return inMemory_; }
    // Why a store meant for a file lives in memory; empty when it does not or was meant to.
    const std::string& fallbackReason() const { return fallbackReason_; }
    // Where the last damaged file was moved; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // The store the game uses; set by start-up, null before.
    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

private:
    struct BodyCall {
        void* body;
        void (*call)(void* body);
    };
    bool TransactCall(BodyCall body);
    PreferenceStore(sqlite3* db, std::filesystem::path file);
    // Prepared statements live as long as the connection.
    struct Statements;
    // One write of the open batch, kept to be done again on a rebuilt store.
    struct Write;
    void BeginIfNeeded();
    // Into the next entry of the batch, reusing the room an earlier batch's entry left there.
    void DoWrite(int kind, std::string_view key, std::string_view text, int number);
    int Apply(const Write& write);
    // What to do after SQLite answered rc; true when the store was rebuilt and the call may
    // be tried again.
    bool Handle(int rc, std::string_view what);
    // Replaces a damaged file with a fresh one holding what it still yields.
    void Recover(const std::string& reason);
    // Leaves a file the disk will not write, keeping its entries in memory.
    void MoveToMemory(const std::string& reason);
    // Starts over on `db`: statements, then the open batch written again.
    bool Adopt(sqlite3* db, bool reopenBatch);
    PreferenceStore& Mutable() const { return const_cast<PreferenceStore&>(*this); }

    sqlite3* db_;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::string fallbackReason_;
    std::unique_ptr<Statements> statements_;
    // The writes since the last flush are the first batchSize_; the entries after them are kept
    // for their strings' room.
    std::vector<Write> batch_;
    std::size_t batchSize_ = 0;
    bool inTransaction_ = false;
    bool failed_ = false;  // a write since the last flush was lost
    bool inMemory_ = false;
    int recoveries_ = 0;  // damaged files replaced during this launch
};

}  // namespace engine
