#pragma once
#include "tools/score-server/ScoreService.h"
#include "tools/score-server/ServerLog.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace scoreserver {

// The game's remote configuration: a JSON tree read once from a file, answered by path the way
// a realtime database answers a path read ("admob" gives that node's JSON, a missing path
// gives null). Read-only after loading, so safe to call from many threads at once.
class RemoteConfig {
public:
    // Every path answers null.
    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(RemoteConfig&&) noexcept;
    RemoteConfig& operator=(RemoteConfig&&) noexcept;

    // A missing, unreadable, oversized or malformed file logs one line saying why and gives an
    // empty tree, so the scores are still served.
    static RemoteConfig Load(const std::filesystem::path& file, const LogLine& log);

    // `path` is what follows "config/" in the request's decoded path, e.g. "admob.json" or
    // "admob/interid.json"; ".json" alone is the whole tree. 400 with the reason for a path that
    // is not a plain one (traversal, empty segments, control characters, encodings, length).
    Reply Read(std::string_view path) const;

    static constexpr std::size_t kMaxPathBytes = 256;
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

}  // namespace scoreserver
