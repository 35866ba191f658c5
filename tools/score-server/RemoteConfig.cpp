/*
 * Loads a JSON file into a tree once and answers path reads from it. Load bounds the size and
 * nesting before it accepts the tree, and on a problem logs it and returns an empty configuration.
 * Read has SplitPath check the path and cut it into keys, then walks down one object per key; a
 * bad path gives 400, while a missing one is a normal "null" answer.
 */
#include "tools/score-server/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <vector>

namespace scoreserver {
namespace {

constexpr std::string_view kSuffix = ".json";
// Answers are written recursively on a worker's stack, so the tree's nesting is bounded.
constexpr int kMaxDepth = 32;

// Keys of the tree are plain names; anything else in a path is refused rather than interpreted.
bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The path's segments, or the reason it is refused.
std::string SplitPath(std::string_view path, std::vector<std::string_view>* segments) {
    // "admob/interid.json" yields "admob" and "interid". The segments are views into the caller's
    // path, and "" as the result means accepted; after a refusal `segments` may hold the keys read
    // so far.
    if (path.size() > RemoteConfig::kMaxPathBytes) {
        return "the path is longer than " + std::to_string(RemoteConfig::kMaxPathBytes) + " bytes";
    }
    // The size test comes first because the subtraction would wrap for a path shorter than the
    // suffix.
    if (path.size() < kSuffix.size() || path.substr(path.size() - kSuffix.size()) != kSuffix) {
        return "a configuration path ends in .json";
    }
    path.remove_suffix(kSuffix.size());
    if (path.empty()) return "";  // the whole tree
    for (;;) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        // This catches a leading slash, a doubled one as in "a//b", and a trailing one, which
        // leaves an empty rest for the next round.
        if (segment.empty()) return "the path has an empty segment";
        if (segment == "." || segment == "..") return "the path may not name . or ..";
        for (char c : segment) {
            if (!IsKeyCharacter(c)) return "path segments hold only letters, digits, '-' and '_'";
        }
        segments->push_back(segment);
        if (slash == std::string_view::npos) return "";
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

// A default root is JSON null, which is why an empty configuration answers "null" to every
// accepted path.
struct RemoteConfig::Tree {
    nlohmann::json root;
};

RemoteConfig::RemoteConfig() : tree_(std::make_unique<Tree>()) {}
RemoteConfig::~RemoteConfig() = default;
// The moved-from object is left without a tree, so it must be assigned again before Read is called
// on it.
RemoteConfig::RemoteConfig(RemoteConfig&&) noexcept = default;
RemoteConfig& RemoteConfig::operator=(RemoteConfig&&) noexcept = default;

RemoteConfig RemoteConfig::Load(const std::filesystem::path& file, const LogLine& log) {
    RemoteConfig config;
    const std::string where = file.filename().string();
    auto refuse = [&](const std::string& why) {
        log(where + ": " + why + "; every configuration read answers null");
        return RemoteConfig();
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("cannot read " + file.string());
    std::string text;
    // One byte more than allowed is requested, so a full buffer proves the file is too large
    // without reading the rest: 262144 bytes pass, 262145 do not.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return refuse("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    bool tooDeep = false;
    // Returning false makes the parser drop the value but not stop or throw, so the flag remembers
    // the excess for the check after parsing.
    auto depthCheck = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > kMaxDepth;
        return !tooDeep;
    };
    try {
        config.tree_->root = nlohmann::json::parse(text, depthCheck);
    } catch (const nlohmann::json::parse_error& e) {
        return refuse(std::string("not JSON (") + e.what() + ")");
    }
    if (tooDeep) return refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return config;
}

Reply RemoteConfig::Read(std::string_view path) const {
    std::vector<std::string_view> segments;
    if (std::string why = SplitPath(path, &segments); !why.empty()) return {400, why + "\n"};
    const nlohmann::json* node = &tree_->root;
    for (std::string_view segment : segments) {
        // Keys are looked up in objects alone. A path that goes on below an array or a plain
        // value, such as "list/0", answers null.
        if (!node->is_object()) return {200, "null"};
        auto child = node->find(std::string(segment));
        if (child == node->end()) return {200, "null"};
        node = &*child;
    }
    return {200, node->dump()};
}

}  // namespace scoreserver
