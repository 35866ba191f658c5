/*
 * Splits a form body at '&' and at the first '=' of each pair, and decodes names and values only
 * afterwards, so an escaped "%26" or "%3D" stays part of its text. One bad escape or repeated name
 * rejects the whole body.
 */
#include "tools/score-server/FormBody.h"

namespace scoreserver {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view encoded) {
    std::string text;
    text.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '+') {
            text += ' ';
        } else if (c != '%') {
            text += c;
        } else {
            // Both digits must lie inside the text, so "%4" at the end is refused. For "%41" the
            // digits 4 and 1 give 4 * 16 + 1 = 65, the letter A.
            int high = i + 2 < encoded.size() ? HexDigit(encoded[i + 1]) : -1;
            int low = high >= 0 ? HexDigit(encoded[i + 2]) : -1;
            if (low < 0) return std::nullopt;
            text += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return text;
}

}  // namespace

std::optional<FormBody> FormBody::Parse(std::string_view body, std::string* error) {
    FormBody form;
    while (!body.empty()) {
        std::size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        std::optional<std::string> name = Decode(pair.substr(0, eq));
        // A pair without '=' is a field with an empty value.
        std::optional<std::string> value =
            Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) {
            *error = "bad percent escape in the form body";
            return std::nullopt;
        }
        // Two values for one field leave it unclear which one was meant.
        if (!form.fields_.emplace(std::move(*name), std::move(*value)).second) {
            *error = "a field is given twice";
            return std::nullopt;
        }
    }
    return form;
}

// Null means that the field was not sent; a field sent empty gives a pointer to "". The pointer is
// valid only while the form exists.
const std::string* FormBody::Find(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

}  // namespace scoreserver
