// What the score server and the geocoder answer: list and record bodies, and geocoding XML.
#include "fuzz/FuzzSupport.h"
#include "game/online/GetCountryPlayer.h"
#include "game/online/RemoteAdConfiguration.h"
#include "game/online/ScoreAnswers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

namespace {

// Hands the same bytes in turn to the list parser, the record parser, the geocoding reader and the
// ad configuration reader, and checks the shape of each result. The four passes share nothing but
// the body, so one that yields nothing does not stop the next.
bool Holds(const std::string& field, char c) { return field.find(c) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = fuzz::AsText(data, size);

    // Starting at -1 lets the first entry have index 0; the strict comparison below also rejects
    // two entries with the same index.
    int previous = -1;
    const auto entries = score::ParseList(body);
    for (const score::ListEntry& entry : entries) {
        fuzz::Check(entry.index > previous, "entries keep the order of their lines");
        previous = entry.index;
        fuzz::Check(!Holds(entry.name, '\n') && !Holds(entry.avatar, '\n') && !Holds(entry.value, '\n'),
                    "no field runs over a line");
        // The value is left out of this check, so a semicolon inside it is accepted.
        fuzz::Check(!Holds(entry.name, ';') && !Holds(entry.avatar, ';'), "name and picture are one field each");
        const std::string shown = score::DisplayName(entry.name);
        // Taking bytes as unsigned keeps those from 0x80 up, as in UTF-8 names, from comparing as
        // negative and counting as control characters.
        fuzz::Check(std::none_of(shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }),
                    "a shown name holds no control character");
        fuzz::Check(score::DisplayName(shown) == shown, "a shown name shows as itself");
    }
    // The extra one covers a last line without a newline: "a\nb" has one newline and may give two
    // entries.
    fuzz::Check(entries.size() <= static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1,
                "at most one entry per line");

    for (std::size_t count : {5u, 6u}) {
        const auto fields = score::ParseRecord(body, count);
        fuzz::Check(fields.empty() || fields.size() == count, "a record has its exact count of fields or is none");
        for (const std::string& field : fields) fuzz::Check(!Holds(field, ';'), "a record's fields hold no separator");
    }

    // An empty code means no country was found and passes; std::isalpha needs the unsigned byte,
    // since a negative value is undefined there.
    const std::string code = GetCountryPlayer::CountryFromGeocoding(body);
    fuzz::Check(code.empty() || ((code.size() == 2 || code.size() == 3) &&
                                 std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); })),
                "a country code is two or three letters or none");

    for (const char* node : {"admob", "facebook", "adnetwork"}) {
        const AdConfiguration arrived = RemoteAdConfiguration::FromAnswer(node, body);
        for (const auto& value : {arrived.adnetwork, arrived.googleinterid, arrived.googlerewardid,
                                  arrived.facebookinterid, arrived.facebookrewardid}) {
            // An absent identifier passes, and so does a present but empty one.
            fuzz::Check(!value || (value->size() <= RemoteAdConfiguration::kMaxValueBytes &&
                                   std::none_of(value->begin(), value->end(),
                                                [](unsigned char c) { return c < 0x20 || c == 0x7F; })),
                        "an ad identifier is short and holds no control character");
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
