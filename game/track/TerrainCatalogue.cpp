/*
 * Turns JSON text into a TerrainCatalogue of segment templates, scenes and pace, or into one
 * message about the first error met. Each reader fills its output and returns nothing on success
 * or an error text, and its callers put their own context in front, so a message grows from the
 * field out to the file. ReadFile appends one file's entries to a shared catalogue;
 * CheckReferences runs once after the last file, because scenes and variants may name templates
 * from any of them. A failed load returns no catalogue, so half-filled entries never get out.
 */
#include "game/track/TerrainCatalogue.h"

#include "engine/core/TextFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <utility>

namespace {

using Json = nlohmann::json;

// Messages are short and built rarely; "{}" takes the next argument in turn.
void Append(std::string& out, std::string_view text) { out += text; }
// Takes int, size_t and the signed result of std::count alike; without the template, some of these
// would be ambiguous between overloads.
void Append(std::string& out, std::integral auto value) { out += std::to_string(value); }
// to_chars gives the shortest text that reads back as the same float, so 0.1f prints as 0.1 where
// std::to_string would give 0.100000.
void Append(std::string& out, float value) {
    char digits[32];
    auto [end, failed] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, failed == std::errc() ? end : digits);
}

// The pattern needs at least one "{}" for each argument, since the result of find is used
// unchecked. Inserted text is not scanned again, so a "{}" inside a name from the file is copied
// as it stands.
template <class... Args>
std::string Fmt(std::string_view pattern, const Args&... args) {
    std::string out;
    // Each call writes the text before the next "{}", then the argument, and cuts both off the
    // pattern. For "lane {} is not -1, 0 or 1" with 2 it writes "lane " and "2", and the rest is
    // added after the last argument. The comma fold keeps the arguments in order.
    auto next = [&](const auto& arg) {
        auto at = pattern.find("{}");
        Append(out, pattern.substr(0, at));
        Append(out, arg);
        pattern.remove_prefix(at + 2);
    };
    (next(args), ...);
    out += pattern;
    return out;
}

// Serves both directions: KindIn reads a file's spelling through it and NameIn turns a kind back
// into that spelling. The stated size must grow with a new row; a size larger than the rows would
// leave blank entries at the end.
constexpr std::array<std::pair<std::string_view, TerrainObstacleKind>, 9> kObstacleNames{{
    {"standingTrain", TerrainObstacleKind::standingTrain},
    {"movingTrain", TerrainObstacleKind::movingTrain},
    {"trainRamp", TerrainObstacleKind::trainRamp},
    {"highBarrier", TerrainObstacleKind::highBarrier},
    {"lowBarrier", TerrainObstacleKind::lowBarrier},
    {"signBarrier", TerrainObstacleKind::signBarrier},
    {"bufferStop", TerrainObstacleKind::bufferStop},
    {"sideWall", TerrainObstacleKind::sideWall},
    {"tunnel", TerrainObstacleKind::tunnel},
}};

// These are the spellings an item's 'kind' may have in a file, so renaming one makes files that
// use the old name fail to load.
constexpr std::array<std::pair<std::string_view, TerrainItemKind>, 14> kItemNames{{
    {"coin", TerrainItemKind::coin},
    {"key", TerrainItemKind::key},
    {"sneakers", TerrainItemKind::sneakers},
    {"magnet", TerrainItemKind::magnet},
    {"jetpack", TerrainItemKind::jetpack},
    {"multiplier", TerrainItemKind::multiplier},
    {"mysteryBox", TerrainItemKind::mysteryBox},
    {"trampoline", TerrainItemKind::trampoline},
    {"bonusRoad", TerrainItemKind::bonusRoad},
    {"bonusBox", TerrainItemKind::bonusBox},
    {"missionItem", TerrainItemKind::missionItem},
    {"letter", TerrainItemKind::letter},
    {"balloon", TerrainItemKind::balloon},
    {"hoverbike", TerrainItemKind::hoverbike},
}};

// ReadTemplate accepts only these names, compared exactly, so a new dressing has to be added here
// before a file can use it.
constexpr std::array<std::string_view, 8> kSideDressings{"",        "platforms", "fences",      "lampPosts",
                                                         "signals", "overpass",  "trackBridge", "goldenRoad"};

template <class Kind, size_t N>
std::string_view NameIn(const std::array<std::pair<std::string_view, Kind>, N>& table, Kind kind) {
    for (auto& [name, value] : table)
        if (value == kind) return name;
    // Reached by a kind without a row in the table, so callers always get printable text.
    return "?";
}

// The match is exact, upper and lower case included. An unknown name gives nullopt and the caller
// words the error.
template <class Kind, size_t N>
std::optional<Kind> KindIn(const std::array<std::pair<std::string_view, Kind>, N>& table, std::string_view name) {
    for (auto& [text, value] : table)
        if (text == name) return value;
    return std::nullopt;
}

std::string Quoted(std::string_view text) { return Fmt("'{}'", text); }

// Rejects keys the loader does not know: a misspelt key would otherwise be a silent default.
std::optional<std::string> OnlyKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    // The argument should already be known to be an object: nlohmann's items() walks an array too,
    // with the indices as keys, and the message would then complain about a key '0'.
    for (auto& [key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) return Fmt("unknown key '{}'", key);
    return std::nullopt;
}

// An optional key that is absent leaves `field` untouched, so the default is whatever the caller
// put there; ReadScene relies on this for "normal". The other readers treat absent keys the same
// way.
std::optional<std::string> ReadString(const Json& object, const char* key, std::string& field, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return required ? std::optional(Fmt("'{}' is missing", key)) : std::nullopt;
    if (!it->is_string()) return Fmt("'{}' must be a string", key);
    field = it->get<std::string>();
    return std::nullopt;
}

std::optional<std::string> ReadFloat(const Json& object, const char* key, float& field, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return required ? std::optional(Fmt("'{}' is missing", key)) : std::nullopt;
    // Whole numbers pass too: 12 and 12.0 are equally good here.
    if (!it->is_number()) return Fmt("'{}' must be a number", key);
    field = it->get<float>();
    // A number such as 1e39 is valid JSON but too large for a float and ends up infinite; it is
    // stopped here before it reaches the range checks and position sums.
    if (!std::isfinite(field)) return Fmt("'{}' must be a finite number", key);
    return std::nullopt;
}

std::optional<std::string> ReadInt(const Json& object, const char* key, int& field) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // The test looks at how the number is written: 2 passes, 2.0 counts as floating point and is
    // refused.
    if (!it->is_number_integer()) return Fmt("'{}' must be a whole number", key);
    field = it->get<int>();
    return std::nullopt;
}

std::optional<std::string> ReadBool(const Json& object, const char* key, bool& field) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // 0 and 1 are numbers in JSON and are not taken as false and true.
    if (!it->is_boolean()) return Fmt("'{}' must be true or false", key);
    field = it->get<bool>();
    return std::nullopt;
}

// Codes are added behind those already in the list and only their type is checked. Whether a
// template exists for each is left to CheckReferences, as it may come from a later file.
std::optional<std::string> ReadCodes(const Json& object, const char* key, std::vector<std::string>& codes,
                                     bool required) {
    auto it = object.find(key);
    if (it == object.end()) return required ? std::optional(Fmt("'{}' is missing", key)) : std::nullopt;
    if (!it->is_array()) return Fmt("'{}' must be a list of codes", key);
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string()) return Fmt("'{}' entry {} must be a code string", key, i + 1);
        codes.push_back((*it)[i].get<std::string>());
    }
    return std::nullopt;
}

// The shared part of an obstacle or item entry. The kind is read by the caller.
std::optional<std::string> ReadPlacement(const Json& entry, TerrainPlacement& at) {
    // Equal answers mean both keys are present or neither is, and each case is an error: with
    // both, one would silently win; with neither, there is no sideways position.
    if (entry.contains("lane") == entry.contains("x")) return std::string("give either 'lane' or 'x'");
    if (entry.contains("lane")) {
        int lane = 0;
        if (auto error = ReadInt(entry, "lane", lane)) return error;
        if (lane < -1 || lane > 1) return Fmt("lane {} is not -1, 0 or 1", lane);
        // The lane is written only in this branch, and x follows from it: lane -1 gives minus one
        // lane spacing, lane 0 the middle. An entry placed by 'x' keeps the lane value it started
        // with.
        at.lane = lane;
        at.x = static_cast<float>(lane) * kTerrainLaneSpacing;
    } else {
        if (auto error = ReadFloat(entry, "x", at.x, true)) return error;
        if (std::abs(at.x) > kTerrainMaxAbsX)
            return Fmt("x {} is off the track (-{} to {})", at.x, kTerrainMaxAbsX, kTerrainMaxAbsX);
    }
    if (auto error = ReadFloat(entry, "y", at.y, false)) return error;
    if (at.y < 0.0f) return Fmt("y {} is below the rails", at.y);
    // Only presence and type are checked for z. Its range depends on the segment's length, so
    // ReadObstacle and ReadItems test it themselves.
    if (auto error = ReadFloat(entry, "z", at.z, true)) return error;
    return ReadBool(entry, "alternative", at.alternative);
}

// z is measured from the middle of the segment, and both borders belong to it: a length of 60
// allows -30 to 30.
std::optional<std::string> InsideSegment(float z, float length) {
    float half = 0.5f * length;
    if (z < -half || z > half) return Fmt("z {} is outside the segment (-{} to {})", z, half, half);
    return std::nullopt;
}

// The range test also runs when the key is absent, so the default already in `percent` has to lie
// within 0 to 100 as well.
std::optional<std::string> ReadPercent(const Json& entry, const char* key, int& percent) {
    if (auto error = ReadInt(entry, key, percent)) return error;
    if (percent < 0 || percent > 100) return Fmt("{} {} is outside 0 to 100", key, percent);
    return std::nullopt;
}

std::optional<std::string> ReadObstacle(const Json& entry, float length, TerrainObstacle& obstacle) {
    if (!entry.is_object()) return std::string("must be an object");
    if (auto error = OnlyKeys(entry, {"kind", "lane", "x", "y", "z", "alternative", "length", "percentShow", "style"}))
        return error;
    std::string kind;
    if (auto error = ReadString(entry, "kind", kind, true)) return error;
    auto known = KindIn(kObstacleNames, kind);
    if (!known) return Fmt("unknown obstacle kind '{}'", kind);
    obstacle.kind = *known;
    if (auto error = ReadPlacement(entry, obstacle.at)) return error;
    if (auto error = ReadPercent(entry, "percentShow", obstacle.percentShow)) return error;
    if (auto error = ReadInt(entry, "style", obstacle.style)) return error;
    if (obstacle.style < 0) return Fmt("style {} must not be negative", obstacle.style);
    // For these kinds 'length' is required. In a segment of length 60, a wall at z 20 with length
    // 24 runs from 8 to 32; its centre is inside, but the end at 32 lies beyond 30 and the entry
    // is refused.
    if (HasOwnLength(obstacle.kind)) {
        if (auto error = ReadFloat(entry, "length", obstacle.length, true)) return error;
        if (obstacle.length <= 0.0f) return Fmt("length {} must be positive", obstacle.length);
        // Both ends must lie on the segment, not only the centre.
        for (float end : {obstacle.at.z - 0.5f * obstacle.length, obstacle.at.z + 0.5f * obstacle.length})
            if (auto error = InsideSegment(end, length)) return Fmt("its end at {}", *error);
        return std::nullopt;
    }
    // Reporting the key tells the writer that the value would have no effect. For these kinds only
    // the centre is then held to the segment.
    if (entry.contains("length")) return Fmt("a {} has its own length; 'length' is only for walls and tunnels", kind);
    return InsideSegment(obstacle.at.z, length);
}

// A coin entry may stand for a line of coins along z; each one must still lie on the segment.
std::optional<std::string> ReadItems(const Json& entry, float length, std::vector<TerrainItem>& items) {
    if (!entry.is_object()) return std::string("must be an object");
    if (auto error = OnlyKeys(entry, {"kind", "lane", "x", "y", "z", "alternative", "count", "step", "percentShow"}))
        return error;
    std::string kindName;
    if (auto error = ReadString(entry, "kind", kindName, true)) return error;
    auto known = KindIn(kItemNames, kindName);
    if (!known) return Fmt("unknown item kind '{}'", kindName);
    // Holds what all coins of a line share; the loop below copies it and changes only z.
    TerrainItem first{*known, {}};
    if (auto error = ReadPlacement(entry, first.at)) return error;
    if (auto error = ReadPercent(entry, "percentShow", first.percentShow)) return error;
    // With these defaults a single item takes the same path as a line: one pass, at its own z.
    int count = 1;
    float step = 0.0f;
    if (auto error = ReadInt(entry, "count", count)) return error;
    if (auto error = ReadFloat(entry, "step", step, false)) return error;
    if (count < 1) return Fmt("count {} must be at least 1", count);
    if (count > 1 && first.kind != TerrainItemKind::coin) return std::string("only coins come in lines ('count')");
    // A zero step would put every coin on the same spot. A negative step is allowed and lays the
    // line towards smaller z.
    if (count > 1 && step == 0.0f) return std::string("a line of coins needs a non-zero 'step'");
    for (int i = 0; i < count; ++i) {
        TerrainItem item = first;
        // Each z is worked out from the first one, so rounding does not add up along the line. In
        // a segment of length 60, z 20 with step 5 and count 4 gives 20, 25, 30 and 35; the fourth
        // is past 30 and the message names it as coin 4 of 4.
        item.at.z = first.at.z + static_cast<float>(i) * step;
        if (auto error = InsideSegment(item.at.z, length))
            return count > 1 ? Fmt("coin {} of {}: {}", i + 1, count, *error) : error;
        items.push_back(item);
    }
    return std::nullopt;
}

// 'codeTerrain' is on the list of keys only so that it is not refused; ReadFile has read it before
// this call.
std::optional<std::string> ReadTemplate(const Json& entry, TerrainTemplate& segment) {
    if (auto error = OnlyKeys(entry, {"codeTerrain", "lengthTerrain", "listTerrainRan", "percentRan", "supportMenu",
                                      "sideDressing", "obstacles", "items"}))
        return error;
    // Must come before the lists below, which check every position against this length.
    if (auto error = ReadFloat(entry, "lengthTerrain", segment.lengthTerrain, true)) return error;
    if (segment.lengthTerrain <= 0.0f) return Fmt("lengthTerrain {} must be positive", segment.lengthTerrain);
    if (auto error = ReadCodes(entry, "listTerrainRan", segment.listTerrainRan, false)) return error;
    if (auto error = ReadPercent(entry, "percentRan", segment.percentRan)) return error;
    if (auto error = ReadBool(entry, "supportMenu", segment.supportMenu)) return error;
    if (auto error = ReadString(entry, "sideDressing", segment.sideDressing, false)) return error;
    if (std::find(kSideDressings.begin(), kSideDressings.end(), segment.sideDressing) == kSideDressings.end())
        return Fmt("unknown side dressing '{}'", segment.sideDressing);
    for (const char* key : {"obstacles", "items"}) {
        auto list = entry.find(key);
        if (list == entry.end()) continue;
        if (!list->is_array()) return Fmt("'{}' must be a list", key);
        bool obstacles = std::string_view(key) == "obstacles";
        for (size_t i = 0; i < list->size(); ++i) {
            std::optional<std::string> error;
            if (obstacles) {
                // A new obstacle for each entry, so that optional fields start from their defaults
                // and nothing carries over from the entry before.
                TerrainObstacle obstacle;
                error = ReadObstacle((*list)[i], segment.lengthTerrain, obstacle);
                if (!error) segment.obstacles.push_back(obstacle);
            } else {
                // ReadItems appends by itself because one entry can yield many items. The number
                // in the message below therefore counts entries in the file, not coins.
                error = ReadItems((*list)[i], segment.lengthTerrain, segment.items);
            }
            if (error) return Fmt("{} {}: {}", obstacles ? "obstacle" : "item", i + 1, *error);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadPace(const Json& entry, TerrainPace& pace) {
    if (!entry.is_object()) return std::string("must be an object");
    if (auto error = OnlyKeys(entry, {"numEditSpeed", "timeChangeSpeed", "stepSpeedMove"})) return error;
    // Pairs each key with the member it fills. Once 'pace' is given, each of the keys is required
    // and must be above zero, so a pace can't be partly stated.
    for (auto [key, field] : {std::pair{"numEditSpeed", &pace.numEditSpeed},
                              std::pair{"timeChangeSpeed", &pace.timeChangeSpeed},
                              std::pair{"stepSpeedMove", &pace.stepSpeedMove}}) {
        if (auto error = ReadFloat(entry, key, *field, true)) return error;
        if (*field <= 0.0f) return Fmt("'{}' {} must be positive", key, *field);
    }
    return std::nullopt;
}

// 'name' is allowed here but read by ReadFile, which needs it to label errors from this function.
std::optional<std::string> ReadScene(const Json& entry, TerrainScene& scene) {
    if (auto error = OnlyKeys(entry, {"name", "kind", "listTerrain"})) return error;
    std::string kind = "normal";
    if (auto error = ReadString(entry, "kind", kind, false)) return error;
    if (kind == "normal")
        scene.kind = TerrainSceneKind::normal;
    else if (kind == "bonusRoad")
        scene.kind = TerrainSceneKind::bonusRoad;
    else
        return Fmt("kind '{}' is neither 'normal' nor 'bonusRoad'", kind);
    // The order of the codes matters and a code may appear more than once: an index in this list
    // is the position that CheckReferences measures distances between.
    if (auto error = ReadCodes(entry, "listTerrain", scene.listTerrain, true)) return error;
    if (scene.listTerrain.empty()) return std::string("'listTerrain' is empty");
    return std::nullopt;
}

std::string TemplateLabel(const TerrainTemplate& segment, size_t index) {
    return segment.codeTerrain.empty() ? Fmt("template {}", index + 1)
                                       : Fmt("template {}", Quoted(segment.codeTerrain));
}

// Appends one file's entries to `into`; entries are checked on their own and against codes
// already read, references between entries wait until every file is in.
std::optional<std::string> ReadFile(std::string_view text, std::string_view source, TerrainCatalogue& into,
                                    std::string& paceSource) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // The parser reports how many bytes it had read, which can lie past the end when the text
        // breaks off, hence the limit. The line is one more than the line breaks up to there: an
        // error in the second line has one break before it and gives 2.
        size_t end = std::min<size_t>(error.byte, text.size());
        auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        return Fmt("{}: line {}: not valid JSON", source, line);
    }
    if (!json.is_object()) return Fmt("{}: not a JSON object", source);
    if (auto error = OnlyKeys(json, {"templates", "scenes", "pace"})) return Fmt("{}: {}", source, *error);
    if (auto pace = json.find("pace"); pace != json.end()) {
        // `paceSource` is kept by the caller from file to file, so a second 'pace' is caught in
        // whichever file it stands. If no file gives one, the catalogue's initial pace remains.
        if (!paceSource.empty()) return Fmt("{}: 'pace' is given again, first in {}", source, paceSource);
        if (auto error = ReadPace(*pace, into.pace)) return Fmt("{}: pace: {}", source, *error);
        paceSource = source;
    }

    if (auto list = json.find("templates"); list != json.end()) {
        if (!list->is_array()) return Fmt("{}: 'templates' must be a list", source);
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            TerrainTemplate segment;
            // Kept with the entry because CheckReferences runs when this file is no longer at hand
            // and still has to name it.
            segment.source = source;
            if (!entry.is_object()) return Fmt("{}: template {}: must be an object", source, i + 1);
            // The code is read ahead of the other fields so that later errors can name the
            // template by it and not by its number.
            if (auto error = ReadString(entry, "codeTerrain", segment.codeTerrain, true))
                return Fmt("{}: template {}: {}", source, i + 1, *error);
            if (segment.codeTerrain.empty()) return Fmt("{}: template {}: 'codeTerrain' is empty", source, i + 1);
            // Templates are added as soon as they are read, so this finds duplicates within the
            // same file as well as in earlier ones.
            if (const auto* earlier = into.Find(segment.codeTerrain))
                return Fmt("{}: template {}: duplicate code, first defined in {}", source, Quoted(segment.codeTerrain),
                           earlier->source);
            if (auto error = ReadTemplate(entry, segment))
                return Fmt("{}: {}: {}", source, TemplateLabel(segment, i), *error);
            into.templates.push_back(std::move(segment));
        }
    }

    if (auto list = json.find("scenes"); list != json.end()) {
        if (!list->is_array()) return Fmt("{}: 'scenes' must be a list", source);
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            TerrainScene scene;
            scene.source = source;
            if (!entry.is_object()) return Fmt("{}: scene {}: must be an object", source, i + 1);
            if (auto error = ReadString(entry, "name", scene.name, true))
                return Fmt("{}: scene {}: {}", source, i + 1, *error);
            if (auto error = ReadScene(entry, scene))
                return Fmt("{}: scene {}: {}", source, Quoted(scene.name), *error);
            into.scenes.push_back(std::move(scene));
        }
    }
    return std::nullopt;
}

// A balloon with percentShow 0 does not count as an offer.
bool HasBalloon(const TerrainTemplate& segment) {
    return std::any_of(segment.items.begin(), segment.items.end(), [](const TerrainItem& item) {
        return item.kind == TerrainItemKind::balloon && item.percentShow > 0;
    });
}

// At some position, its own segment or a variant that can stand there.
bool OffersBalloon(const TerrainCatalogue& catalogue, const TerrainScene& scene) {
    // The results of Find are used without a null test here. This holds only because
    // CheckReferences has already returned an error for any code or variant without a template.
    for (const std::string& code : scene.listTerrain) {
        const TerrainTemplate* segment = catalogue.Find(code);
        if (HasBalloon(*segment)) return true;
        // Variants count only if percentRan gives them a chance to be used.
        if (segment->percentRan > 0)
            for (const std::string& variant : segment->listTerrainRan)
                if (HasBalloon(*catalogue.Find(variant))) return true;
    }
    return false;
}

// The order of the checks matters: the first two loops prove that every code can be found, and the
// later ones dereference Find on the strength of that. The first problem found ends the check.
std::optional<std::string> CheckReferences(const TerrainCatalogue& catalogue, std::string_view whole) {
    for (const auto& segment : catalogue.templates)
        for (size_t k = 0; k < segment.listTerrainRan.size(); ++k)
            if (!catalogue.Find(segment.listTerrainRan[k]))
                return Fmt("{}: template {}: variant {} names {}, which has no template", segment.source,
                           Quoted(segment.codeTerrain), k + 1, Quoted(segment.listTerrainRan[k]));
    for (const auto& scene : catalogue.scenes)
        for (size_t p = 0; p < scene.listTerrain.size(); ++p)
            if (!catalogue.Find(scene.listTerrain[p]))
                return Fmt("{}: scene {}: position {}: code {} has no template", scene.source, Quoted(scene.name),
                           p + 1, Quoted(scene.listTerrain[p]));
    // The stream borrows a variant from a copy at another position of the same scene, and
    // never from a position about to be placed or still in view: a variant with no copy far
    // enough away would never be seen.
    for (const auto& scene : catalogue.scenes) {
        const int n = static_cast<int>(scene.listTerrain.size());
        // Positions fewer than this many steps away, in either direction, cannot lend a variant.
        const int near = TerrainShownAhead(scene.kind);
        for (int p = 0; p < n; ++p)
            for (const std::string& variant : catalogue.Find(scene.listTerrain[static_cast<size_t>(p)])->listTerrainRan) {
                bool anywhere = false, borrowable = false;
                for (int q = 0; q < n; ++q) {
                    if (scene.listTerrain[static_cast<size_t>(q)] != variant) continue;
                    anywhere = true;
                    // Steps forward from p to q on the scene taken as a loop. In C++ the remainder
                    // of a negative number is negative, so n is added before the second one: with
                    // n 10, p 8 and q 1, -7 becomes 3.
                    const int ahead = ((q - p) % n + n) % n;
                    // The upper bound is the same distance measured backwards. With n 10 and near
                    // 3, positions 3 to 7 steps ahead qualify; with n 5 the range would be 3 to 2,
                    // so a scene shorter than twice `near` can have no variants at all.
                    if (ahead >= near && ahead <= n - near) borrowable = true;
                }
                if (borrowable) continue;
                // `anywhere` separates the two mistakes a writer can make: the variant stands in
                // the scene but too close, or it isn't in the scene.
                return Fmt("{}: scene {}: position {}: variant {} of {} is {}, so it is never placed", scene.source,
                           Quoted(scene.name), p + 1, Quoted(variant), Quoted(scene.listTerrain[static_cast<size_t>(p)]),
                           anywhere ? Fmt("only within {} positions of it", near - 1)
                                    : std::string("at no position of this scene"));
            }
    }
    // A balloon flies to another normal scene, the only way from one to the next: each must
    // offer one, or a run that starts there never sees the others.
    const auto normal = catalogue.SceneIndices(TerrainSceneKind::normal);
    // With a single normal scene there is no other to fly to, so it needs no balloon.
    if (normal.size() > 1)
        for (int index : normal) {
            const TerrainScene& scene = catalogue.scenes[static_cast<size_t>(index)];
            if (!OffersBalloon(catalogue, scene))
                return Fmt("{}: scene {}: no position offers a balloon, so a run that starts here never reaches the "
                           "other {} normal scenes",
                           scene.source, Quoted(scene.name), normal.size() - 1);
        }
    // Bonus scenes alone are not enough, and a catalogue with no scenes also ends here. No single
    // file is to blame, so the message names the whole source.
    if (catalogue.SceneIndices(TerrainSceneKind::normal).empty())
        return Fmt("{}: no normal scene among {} scenes", whole, catalogue.scenes.size());
    return std::nullopt;
}

// Keeps the two outcomes apart: an error always comes with an empty catalogue slot, and the
// successful returns leave the error empty.
TerrainCatalogueLoad Failed(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// The spans returned here point into constant tables that last as long as the program, so callers
// may keep them.
std::span<const std::pair<std::string_view, TerrainObstacleKind>> TerrainObstacleKindNames() { return kObstacleNames; }
std::span<const std::pair<std::string_view, TerrainItemKind>> TerrainItemKindNames() { return kItemNames; }
std::string_view NameOf(TerrainObstacleKind kind) { return NameIn(kObstacleNames, kind); }
std::string_view NameOf(TerrainItemKind kind) { return NameIn(kItemNames, kind); }
std::span<const std::string_view> TerrainSideDressingNames() { return kSideDressings; }

// CheckReferences uses this as the distance a variant must keep. The extra step for a bonus road
// narrows the allowed range by one at each end.
int TerrainShownAhead(TerrainSceneKind kind) {
    return kind == TerrainSceneKind::bonusRoad ? kTerrainShownAhead + 1 : kTerrainShownAhead;
}

// Decides how ReadObstacle treats 'length': required where this is true, refused where it is
// false.
bool HasOwnLength(TerrainObstacleKind kind) {
    return kind == TerrainObstacleKind::sideWall || kind == TerrainObstacleKind::tunnel;
}

// Created empty on the first call and shared from then on. The loading functions return a separate
// catalogue and do not touch this one, so the caller has to store the result here.
TerrainCatalogue& TerrainCatalogue::Current() {
    static TerrainCatalogue catalogue;
    return catalogue;
}

// Returns null for an unknown code. The pointer leads into `templates`, so adding a template can
// invalidate it; use it before the list grows.
const TerrainTemplate* TerrainCatalogue::Find(std::string_view code) const {
    for (const auto& segment : templates)
        if (segment.codeTerrain == code) return &segment;
    return nullptr;
}

// The indices follow the order in which scenes were loaded, and the list is empty when no scene is
// of this kind.
std::vector<int> TerrainCatalogue::SceneIndices(TerrainSceneKind kind) const {
    std::vector<int> indices;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].kind == kind) indices.push_back(static_cast<int>(i));
    return indices;
}

// The text has to be complete in itself: every code it mentions needs a template in the same text.
TerrainCatalogueLoad TerrainCatalogueFromText(std::string_view json, std::string_view source) {
    TerrainCatalogue catalogue;
    std::string paceSource;
    if (auto error = ReadFile(json, source, catalogue, paceSource)) return Failed(std::move(*error));
    if (auto error = CheckReferences(catalogue, source)) return Failed(std::move(*error));
    return {std::move(catalogue), {}};
}

TerrainCatalogueLoad LoadTerrainCatalogue(const std::filesystem::path& folder) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    // The error_code forms report trouble through `failure` and don't throw for it. Subfolders are
    // not entered, and the extension must be exactly ".json".
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Tested before the empty list, or a folder that can't be opened would be reported as one
    // without catalogue files.
    if (failure) return Failed(folder.string() + ": cannot be read");
    if (files.empty()) return Failed(folder.string() + ": no catalogue files (*.json)");
    // A directory is listed in no fixed order. Sorting makes scene indices, and which file counts
    // as the first to define a code, the same on every run.
    std::sort(files.begin(), files.end());

    TerrainCatalogue catalogue;
    std::string paceSource;
    for (const auto& file : files) {
        auto text = engine::ReadTextFile(file);
        if (!text) return Failed(file.string() + ": cannot be read");
        if (auto error = ReadFile(*text, file.string(), catalogue, paceSource)) return Failed(std::move(*error));
    }
    // Waits until the loop is done: a scene in a.json may use a template that only b.json defines.
    if (auto error = CheckReferences(catalogue, folder.string())) return Failed(std::move(*error));
    return {std::move(catalogue), {}};
}
