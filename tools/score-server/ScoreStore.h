#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scoreserver {

// One score post. Per player and table the best score is kept, the latest name, avatar and
// country replace the old ones, and the race counters are added to the totals.
struct ScorePost {
    std::string table;
    std::string idUser;
    std::string name;
    std::optional<std::string> avatar;   // none: no picture
    std::optional<std::string> country;  // none: unknown
    std::int64_t score = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::int64_t fails = 0;
};

// One line of a ranking: what was stored, raw.
struct RankedEntry {
    std::string name;
    std::optional<std::string> avatar;
    std::int64_t value = 0;
};

// The database failed (not the request).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where posts are kept and how they are ranked. Every method may be called from many threads at
// once; failures throw StoreError.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    virtual void PostScore(const ScorePost& post) = 0;
    // Highest score first; equal scores in the order the players first posted. With a country,
    // only that country's players.
    virtual std::vector<RankedEntry> TopScores(std::string_view table, int limit,
                                               std::optional<std::string_view> country) = 0;
    // Players with at least one race: most wins first, then fewest losses, then first post. The
    // value is the wins.
    virtual std::vector<RankedEntry> TopRaces(std::string_view table, int limit) = 0;
};

// Opens the store `db` names with up to `connections` connections, creating its schema when
// missing; null with the reason in `error` when the database cannot be opened.
using StoreOpener = std::unique_ptr<ScoreStore> (*)(const std::string& db, int connections, std::string* error);

// Whether `db` is a postgresql:// or postgres:// address rather than a file.
bool IsPostgresAddress(std::string_view db);

// An SQLite file. Refuses a PostgreSQL address, so that a program built without that backend
// (the game's own server) says why instead of creating a file of that name.
std::unique_ptr<ScoreStore> OpenSqliteScoreStore(const std::string& db, int connections, std::string* error);

}  // namespace scoreserver
