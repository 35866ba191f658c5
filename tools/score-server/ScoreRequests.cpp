#include "tools/score-server/ScoreRequests.h"

#include "tools/score-server/Utf8.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace scoreserver {
namespace {

// Byte limits: a phone's unique id, a display name, a picture address, a country code.
struct TextLimit {
    std::string_view field;
    std::size_t least;
    std::size_t most;
};
constexpr TextLimit kIdUser{"idUser", 1, 128};
constexpr TextLimit kName{"name", 0, 100};
constexpr TextLimit kAvatar{"avatar", 0, 512};
constexpr TextLimit kCountry{"country", 0, 8};

constexpr int kMostListLines = 100;
// Races won, lost or failed since the last delivered post: a handful, never billions. The bound
// keeps the added totals far from overflowing.
constexpr std::int64_t kMostRacesPerPost = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view kNone = "Null";

const std::string& Required(const FormBody& form, std::string_view field) {
    const std::string* value = form.Find(field);
    if (!value) throw BadRequest("missing field: " + std::string(field));
    return *value;
}

std::string ReadText(const FormBody& form, const TextLimit& limit) {
    const std::string& value = Required(form, limit.field);
    std::string field(limit.field);
    if (value.size() < limit.least) throw BadRequest(field + " is empty");
    if (value.size() > limit.most) {
        throw BadRequest(field + " is longer than " + std::to_string(limit.most) + " bytes");
    }
    // PostgreSQL text cannot hold a NUL, and a list line is text: both backends refuse it alike.
    if (value.find('\0') != std::string::npos) throw BadRequest(field + " contains a NUL byte");
    if (!IsValidUtf8(value)) throw BadRequest(field + " is not valid UTF-8");
    return value;
}

// "Null" (what the game sends for nothing) and "" both mean none.
std::optional<std::string> ReadOptionalText(const FormBody& form, const TextLimit& limit) {
    std::string value = ReadText(form, limit);
    if (value.empty() || value == kNone) return std::nullopt;
    return value;
}

std::int64_t ReadWholeNumber(const FormBody& form, std::string_view field, std::int64_t least, std::int64_t most) {
    const std::string& text = Required(form, field);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // Digits only: no sign, no spaces, no fraction, no exponent.
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!digits || stop != end) throw BadRequest(std::string(field) + " is not a whole decimal number");
    if (error != std::errc() || value < least || value > most) {
        throw BadRequest(std::string(field) + " must be from " + std::to_string(least) + " to " + std::to_string(most));
    }
    return value;
}

}  // namespace

void RequireTable(const FormBody& form, std::string_view table) {
    if (Required(form, "table") != table) throw BadRequest("table must be " + std::string(table));
}

ScorePost ReadScorePost(const FormBody& form) {
    RequireTable(form, kScoreTable);
    ScorePost post;
    post.table = kScoreTable;
    post.idUser = ReadText(form, kIdUser);
    post.name = ReadText(form, kName);
    post.avatar = ReadOptionalText(form, kAvatar);
    post.country = ReadOptionalText(form, kCountry);
    post.score = ReadWholeNumber(form, "score", 0, std::numeric_limits<std::int64_t>::max());
    post.wins = ReadWholeNumber(form, "win", 0, kMostRacesPerPost);
    post.losses = ReadWholeNumber(form, "lose", 0, kMostRacesPerPost);
    post.fails = ReadWholeNumber(form, "fail", 0, kMostRacesPerPost);
    return post;
}

int ReadLimit(const FormBody& form) { return static_cast<int>(ReadWholeNumber(form, "limit", 1, kMostListLines)); }

std::optional<std::string> ReadCountry(const FormBody& form) { return ReadOptionalText(form, kCountry); }

}  // namespace scoreserver
