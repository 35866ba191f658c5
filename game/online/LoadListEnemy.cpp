/*
 * Clears the three target lists, posts the player's score, checks once a second whether the post
 * was accepted, then fills the lists from the country answer. The lists grow together, so one
 * index means the same player in all three.
 */
#include "game/online/LoadListEnemy.h"

#include "game/core/Modules.h"
#include "game/online/ScoreService.h"

#include <charconv>

namespace {

// A whole decimal number and nothing else; a line whose score is not one is skipped.
bool ParseScore(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [last, ec] = std::from_chars(text.data(), end, value);
    // "12a" parses as 12 but stops before the end, so it is refused.
    return ec == std::errc() && last == end && !text.empty();
}

}  // namespace

void LoadListEnemy::CallStart() {
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    // Reset before PostScoreWorld looks at it, or an earlier acceptance would fetch the list ahead
    // of this post.
    statusPost = false;
    // A check or fetch left from an earlier call would append to the lists just cleared.
    CancelInvoke("PostScoreWorld");
    StopAllRoutines();
    if (Modules::countryEnemy == 1) {
        StartRoutine(score::PostScore(statusPost));
        PostScoreWorld();
    } else {
        PostScoreFBNew();
        GetScoreFBNew();
    }
}

void LoadListEnemy::PostScoreWorld() {
    if (!statusPost) {
        Invoke("PostScoreWorld", 1.0f);
        return;
    }
    StartRoutine(GetScoreCountry());
}

engine::Routine LoadListEnemy::GetScoreCountry() {
    co_await score::Fetch(Modules::linkGetCountry, score::CountryListForm(), answer_);
    for (const score::ListEntry& entry : score::ParseList(answer_)) {
        long long value = 0;
        if (!ParseScore(entry.value, value) || static_cast<double>(value) < Modules::totalScore) continue;
        Modules::fbNameEnemy.push_back(entry.name);
        Modules::fbHighScore.push_back(static_cast<float>(value));
        Modules::fbAvatarEnemy.push_back(entry.avatar);
    }
}
