#include "game/online/LoadListEnemy.h"

#include "game/core/Modules.h"
#include "game/online/ScoreAnswers.h"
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
    statusPost = false;
    CancelInvoke("PostScoreWorld");
    // A list asked for an older best is not wanted; a post on its way still is.
    StopRoutine(listFetch_);
    listFetch_ = 0;
    if (Modules::countryEnemy == 1) {
        if (posting_) {
            postAgain_ = true;
        } else {
            StartRoutine(PostBest());
        }
        PostScoreWorld();
    } else {
        PostScoreFBNew();
        GetScoreFBNew();
    }
}

void LoadListEnemy::OnDisable() {
    // Routines stop with the object (not with the component alone): the post is gone.
    if (!gameObject().activeInHierarchy() || destroyed()) posting_ = postAgain_ = false;
}

void LoadListEnemy::PostScoreWorld() {
    if (!statusPost) {
        Invoke("PostScoreWorld", 1.0f);
        return;
    }
    listFetch_ = StartRoutine(GetScoreCountry());
}

engine::Routine LoadListEnemy::PostBest() {
    posting_ = true;
    do {
        postAgain_ = false;
        statusPost = false;
        co_await score::PostScore(statusPost);
    } while (postAgain_);
    posting_ = false;
}

engine::Routine LoadListEnemy::GetScoreCountry() {
    co_await score::Fetch(Modules::linkGetCountry, score::CountryListForm(), answer_);
    for (const score::ListEntry& entry : score::ParseList(answer_)) {
        long long value = 0;
        if (!ParseScore(entry.value, value) || static_cast<double>(value) < Modules::totalScore) continue;
        Modules::fbNameEnemy.push_back(score::DisplayName(entry.name));  // shown on one line in the run
        Modules::fbHighScore.push_back(static_cast<float>(value));
        Modules::fbAvatarEnemy.push_back(entry.avatar);
    }
}
