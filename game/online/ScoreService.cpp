/*
 * Builds the form posts for the score server, sends them on the shared client and reports how they
 * went. Fetch and PostScore are routines: they post, suspend in WaitForResponse, then read the
 * answer through ResponseText. Results are written through a reference, so the caller's variable
 * must outlive the routine. The outcome is posted as a ServerAnswered event, except when PostScore
 * stops for want of a device identifier.
 */
#include "game/online/ScoreService.h"

#include "engine/platform/DeviceId.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/online/ServerRequest.h"

#include <cmath>

namespace score {

namespace {

void Tell(std::string_view link, std::string outcome) {
    GameEvents::Post(event::ServerAnswered{EndpointName(link), std::move(outcome)});
}

}  // namespace

std::string SavedCountry() {
    return Modules::codeCountry.empty() ? "Null" : Modules::codeCountry;
}

engine::FormFields PostForm() {
    // Halves round to even, as every rounding of the game does.
    const long long best = std::llrint(static_cast<double>(Modules::totalScore));
    return {{"table", std::string(kScoreTable)},
            {"idUser", engine::DeviceId::Current()},
            {"name", Modules::fbName},
            {"avatar", Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar},
            {"score", std::to_string(best)},
            {"country", SavedCountry()},
            {"win", std::to_string(Modules::winNow)},
            {"lose", std::to_string(Modules::loseNow)},
            {"fail", std::to_string(Modules::failNow)}};
}

engine::FormFields ListForm() { return {{"table", std::string(kScoreTable)}, {"limit", std::string(kListLimit)}}; }

engine::FormFields CountryListForm() {
    engine::FormFields fields = ListForm();
    fields.emplace_back("country", SavedCountry());
    return fields;
}

std::string EndpointName(std::string_view link) {
    // The query goes first because it may hold slashes itself: "a/b.php?x=1/2" gives "b.php". A
    // link that ends in a slash gives "".
    link = link.substr(0, link.find_first_of("?#"));
    const std::size_t slash = link.rfind('/');
    return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

engine::Routine Fetch(std::string link, engine::FormFields fields, std::string& text) {
    return Fetch(std::move(link), std::move(fields), text, Modules::requestTime);
}

engine::Routine Fetch(std::string link, engine::FormFields fields, std::string& text, float requestTime) {
    // Cleared before the first suspension, so an earlier answer is not mistaken for this one.
    text.clear();
    if (link.empty()) {
        Tell(link, "failed");
        co_return;
    }
    engine::HttpRequestPtr request = GameHttp().Post(link, fields);
    co_await WaitForResponse(request, requestTime);
    text = ResponseText(*request);
    // The error is tested first, since a failed request also leaves the text empty and would
    // otherwise be reported as "none".
    Tell(link, request->hasError() ? "failed" : IsNoData(text) ? "none" : "data");
}

engine::Routine PostScore(bool& statusPost) {
    if (engine::DeviceId::Current() == engine::DeviceId::kUnavailable) {
        statusPost = true;
        co_return;
    }
    if (Modules::linkPost.empty()) {
        statusPost = false;
        Tell(Modules::linkPost, "failed");
        co_return;
    }
    // Nothing suspends between these copies and PostForm, so they equal what is sent. If 3 wins
    // are sent and a fourth is added during the wait, subtracting 3 leaves 1.
    const int win = Modules::winNow, lose = Modules::loseNow, fail = Modules::failNow;
    engine::HttpRequestPtr request = GameHttp().Post(Modules::linkPost, PostForm());
    co_await WaitForResponse(request, Modules::requestTime);
    // A failed request reads as "", which differs from kAccepted, so the counters are kept.
    statusPost = ResponseText(*request) == kAccepted;
    if (statusPost) {
        // Only what was sent is delivered: a race that ended meanwhile waits for the next post.
        Modules::winNow -= win;
        Modules::loseNow -= lose;
        Modules::failNow -= fail;
    }
    Tell(Modules::linkPost, request->hasError() ? "failed" : statusPost ? "accepted" : "rejected");
}

}  // namespace score
