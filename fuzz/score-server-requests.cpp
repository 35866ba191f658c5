// What clients post to the score server, through to the list line the post comes back as and
// the game's reading of that line.
#include "fuzz/FuzzSupport.h"
#include "game/online/ScoreAnswers.h"
#include "tools/score-server/FormBody.h"
#include "tools/score-server/ListBody.h"
#include "tools/score-server/RemoteConfig.h"
#include "tools/score-server/ScoreRequests.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Uses the input twice: first as a configuration path, then as a posted form. A form that parses
// goes through the limit, country and score readers, and an accepted post is written as a list
// body and parsed again with the game's own reader. A refused form or score post ends the run
// early, once its reason is checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and shared by later ones; being const, it is read but not changed
    // between them.
    static const scoreserver::RemoteConfig config;
    const scoreserver::Reply read = config.Read(fuzz::AsText(data, size));
    fuzz::Check(read.status == 200 ? read.text == "null"
                                   : read.status == 400 && read.text.find('\n') == read.text.size() - 1,
                "a configuration path is read (null in an empty tree) or refused with a one-line reason");
    std::string error;
    const auto form = scoreserver::FormBody::Parse(fuzz::AsText(data, size), &error);
    if (!form) {
        fuzz::Check(!error.empty() && error.find('\n') == std::string::npos, "a refused body has a one-line reason");
        return 0;
    }
    // The unary plus turns each lambda into a plain function pointer, giving both the one type the
    // braced list needs.
    for (auto read : {+[](const scoreserver::FormBody& f) { (void)scoreserver::ReadLimit(f); },
                      +[](const scoreserver::FormBody& f) { (void)scoreserver::ReadCountry(f); }}) {
        // The try sits inside the loop so that a refused limit still lets the country be read;
        // exceptions of other types are not caught.
        try {
            read(*form);
        } catch (const scoreserver::BadRequest&) {
        }
    }
    scoreserver::ScorePost post;
    try {
        post = scoreserver::ReadScorePost(*form);
    } catch (const scoreserver::BadRequest& bad) {
        fuzz::Check(std::string(bad.what()).find('\n') == std::string::npos, "a refusal is one line");
        return 0;
    }
    fuzz::Check(!post.idUser.empty() && post.idUser.size() <= 128, "an accepted id is within its limit");
    fuzz::Check(post.name.size() <= 100 && post.avatar.value_or("").size() <= 512, "accepted fields are within limits");
    fuzz::Check(post.score >= 0, "an accepted score is not negative");

    // Whatever the name and picture, the post lists as one line of three fields, read back whole.
    const std::string body = scoreserver::ListBody({{post.name, post.avatar, post.score}});
    const auto entries = score::ParseList(body);
    // Must come before the reads of entries[0], which need an entry to exist.
    fuzz::Check(entries.size() == 1, "one post is one list entry");
    // The comparison is with the name as ListField writes it, not as posted, because that is the
    // form the line carries.
    fuzz::Check(entries[0].name == scoreserver::ListField(post.name), "the name reads back as listed");
    fuzz::Check(entries[0].value == std::to_string(post.score), "the score reads back");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
