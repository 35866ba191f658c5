// Decoding a form body and checking its text, below the HTTP layer.
#include "tools/score-server/FormBody.h"
#include "tools/score-server/Utf8.h"

#include <gtest/gtest.h>

namespace {

using scoreserver::FormBody;

// Feeds byte strings straight to IsValidUtf8 and FormBody::Parse, with no server running. Each
// test is a table of inputs with the expected result. Parse returns an empty optional and fills in
// the error text when it refuses a body; otherwise Find looks up a decoded field by its decoded
// name.
TEST(Utf8, WellFormedTextOnly) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    // The refused sequences sit next to allowed ones. F4 8F BF BF is U+10FFFF, the last code
    // point, and F4 90 80 80 would be 0x110000. C0 AF would decode to 0x2F, a slash, which must be
    // written as one byte. ED A0 80 would be U+D800, a surrogate.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with controls", "a;b\n\t\x7f", true},
        {"two-byte letters", "Ünïcødé Жанна", true},
        {"three-byte letters", "玩家 لاعب", true},
        {"four-byte emoji", "\xF0\x9F\x98\x80", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"lone continuation byte", "a\x80", false},
        {"cut two-byte sequence", "a\xC3", false},
        {"cut three-byte sequence", "\xE4\xBD", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"never a lead byte", "\xF8\x88\x80\x80\x80", false},
        {"continuation replaced by ASCII", "\xE4\x41\x41", false},
    };
    for (const Case& c : cases) EXPECT_EQ(scoreserver::IsValidUtf8(c.text), c.valid) << c.what;
}

TEST(FormBody, DecodesFieldsTheWayBrowsersAndCurlEncodeThem) {
    struct Case {
        const char* body;
        const char* field;
        // A std::string and not a char pointer, because the value decoded from %00 is one zero
        // byte, which would end a C string.
        std::string value;
    };
    // Names are decoded like values, so %61 is found as "a". The first equals sign ends the name
    // and later ones belong to the value. A name without an equals sign has an empty value, and
    // empty pieces between ampersands are skipped.
    const Case cases[] = {
        {"a=1&b=x+y%20z", "b", "x y z"},
        {"a=%3B%0A%25", "a", ";\n%"},
        {"a=%e4%b8%80", "a", "\xE4\xB8\x80"},
        {"%61=named", "a", "named"},
        {"a=b=c", "a", "b=c"},
        {"a", "a", ""},
        {"a=", "a", ""},
        {"&&a=1&&", "a", "1"},
        {"a=%00", "a", std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string error;
        std::optional<FormBody> form = FormBody::Parse(c.body, &error);
        ASSERT_TRUE(form) << error;
        // Both the form and the field must exist before the next line dereferences them.
        ASSERT_TRUE(form->Find(c.field));
        EXPECT_EQ(*form->Find(c.field), c.value);
    }
}

TEST(FormBody, RefusesWhatItCannotReadUnambiguously) {
    struct Case {
        const char* body;
        const char* reason;
    };
    // An escape needs two hex digits, so %4 at the end is refused as well as %G1. Duplicates are
    // judged after decoding: a=1&%61=2 names the field "a" twice.
    const Case cases[] = {
        {"a=%G1", "bad percent escape"}, {"a=%4", "bad percent escape"},        {"a=%", "bad percent escape"},
        {"%zz=1", "bad percent escape"}, {"a=1&a=2", "a field is given twice"}, {"a=1&%61=2", "a field is given twice"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(FormBody::Parse(c.body, &error)) << c.body;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.body << ": " << error;
    }
}

}  // namespace
