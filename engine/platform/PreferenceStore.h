#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preference store: string and integer entries kept in one SQLite file.
// Writes join an open transaction that Flush() commits (WAL, synchronous=FULL), so values
// written between two flushes reach the disk together or not at all. Main thread only.
class PreferenceStore {
public:
    // Opens (or creates) the store file. A file that cannot be opened or fails its integrity
    // check is moved aside (to "<file>.damaged-<n>"), one line is logged and the store starts
    // empty. Returns null only when not even an empty store can be created.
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

    // Commits everything written since the last flush; false when any of it did not reach the
    // file (a write or the commit failed).
    bool Flush();

    const std::filesystem::path& file() const { return file_; }
    // Whether this store keeps nothing past its life (OpenInMemory).
    bool inMemory() const { return inMemory_; }
    // Where a damaged file was moved at open; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // The store the game uses; set by start-up, null before.
    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

private:
    PreferenceStore(sqlite3* db, std::filesystem::path file);
    // Prepared statements live as long as the store.
    struct Statements;
    void BeginIfNeeded();

    sqlite3* db_;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::unique_ptr<Statements> statements_;
    bool inTransaction_ = false;
    bool failed_ = false;  // a write since the last flush was lost
    bool inMemory_ = false;
};

}  // namespace engine
