// The text layer with the game's real font subsets (cut by the build from the text table).
#include "bench/AllocationCounter.h"
#include "engine/core/AssetPaths.h"
#include "engine/text/FontManifest.h"
#include "engine/text/TextSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <set>

namespace {

using engine::GlyphQuad;
using engine::TextAnchor;
using engine::TextLayoutResult;
using engine::TextStyle;
using engine::TextSystem;
using engine::Vector2;

// Roomy default for tests that are not about wrapping or fitting, so the box does not decide how
// their short texts break.
constexpr Vector2 kWideBox{2000.0f, 400.0f};

// Every test works on the one shared TextSystem::Current(), so fonts, fallbacks and atlas pages
// would carry over from test to test. Resetting before and after each one keeps the tests
// independent of their order.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the manifest is loaded, since it also drops the fonts that
        // loading brings in.
        TextSystem::Current().Reset();
        std::string error;
        auto loaded = engine::LoadFontManifest(engine::DefaultFontsFolder(), &error);
        // A fatal failure in SetUp keeps the test body from running, so the dereference below and
        // the tests can rely on a loaded manifest.
        ASSERT_TRUE(loaded) << error;
        manifest = *loaded;
    }
    void TearDown() override { TextSystem::Current().Reset(); }

    static TextStyle Style(const char* font, float size = 32.0f) {
        TextStyle style;
        style.font = font;
        style.size = size;
        return style;
    }
    // Starts from a fresh result on each call, so two layouts can be held side by side and
    // compared. The allocation test calls the system directly instead, because it needs one result
    // whose storage is reused.
    TextLayoutResult Layout(std::string_view text, const TextStyle& style, Vector2 box = kWideBox) {
        TextLayoutResult out;
        TextSystem::Current().Layout(text, style, box, out);
        return out;
    }
    // Collects the pictures of one character. The index counts decoded characters with recognised
    // colour tags left out, but spaces and line breaks included: in "one\ntwo" the "t" is 4. A
    // space has no quad, so at(0) on its list would throw. The pointers refer into r.quads, so r
    // must outlive them and stay unchanged.
    static std::vector<const GlyphQuad*> QuadsOf(const TextLayoutResult& r, int character) {
        std::vector<const GlyphQuad*> found;
        for (const GlyphQuad& q : r.quads) {
            if (q.character == character) found.push_back(&q);
        }
        return found;
    }

    // Names the heading and body font of each language, indexed in the same order as the language
    // codes.
    engine::FontManifest manifest;
};

// key -> the eleven entries, with "\n" written as in the table turned into line breaks.
std::map<std::string, std::vector<std::string>> ReadTextTable() {
    std::map<std::string, std::vector<std::string>> rows;
    // A file that cannot be opened leaves the loop below without a line and gives an empty map;
    // the row count asserted by the glyph test turns that into a failure.
    std::ifstream in(engine::AssetPaths::Resolve("text/texts.tsv"));
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits by hand so that empty columns survive. For "k", tab, "a", tab, "b" the loop
        // stores "k" and "a" and leaves start at "b", which the push after the loop adds. A line
        // ending in a tab thus still gets its last, empty field.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        for (std::string& f : fields) {
            // Each pass turns the two characters backslash and "n" into one line break. That
            // cannot form a new match, so searching again from the front ends.
            for (std::size_t at; (at = f.find("\\n")) != std::string::npos;) f.replace(at, 2, "\n");
        }
        // The key is copied before the erase, which shifts the entries down so that index 0 is the
        // first language. A key that occurs twice keeps its later row.
        const std::string key = fields.front();
        fields.erase(fields.begin());
        rows[key] = fields;
    }
    return rows;
}

TEST_F(TextTest, ArabicRunsRightToLeftInJoinedForms) {
    // "انقر للعب": characters 0-3, a space, 5-8.
    const TextLayoutResult r = Layout("انقر للعب", Style("arabic-body"));
    ASSERT_EQ(r.missingGlyphs, 0);
    ASSERT_FALSE(r.quads.empty());
    // Left edge of a character's first quad. In right-to-left text it must shrink as the character
    // index grows, which the two loops check inside each word, skipping the space at 4.
    const auto left = [&](int c) { return QuadsOf(r, c).at(0)->min.x; };
    for (int c = 0; c < 3; ++c) EXPECT_GT(left(c), left(c + 1)) << "character " << c;
    for (int c = 5; c < 8; ++c) EXPECT_GT(left(c), left(c + 1)) << "character " << c;
    // Start values beyond any real position, so the first matching quad replaces them. The words
    // are then compared by their nearest edges, which also rules out an overlap.
    float firstWordLeft = 1e9f, secondWordRight = -1e9f;
    for (const GlyphQuad& q : r.quads) {
        if (q.character <= 3) firstWordLeft = std::min(firstWordLeft, q.min.x);
        if (q.character >= 5) secondWordRight = std::max(secondWordRight, q.max.x);
    }
    EXPECT_GT(firstWordLeft, secondWordRight) << "the first word reads first, on the right";

    // Inside a word the letters take their joining forms: other pictures than alone.
    const std::vector<std::pair<int, const char*>> letters = {{1, "ن"}, {2, "ق"}, {7, "ع"}, {8, "ب"}};
    // The index is the letter's place in the phrase. Character 1 begins a joined group, 2 and 7
    // stand between joined neighbours, and 8 ends its group, so initial, medial and final forms
    // are all covered. Equal uvMin would mean the same atlas picture as the letter standing alone.
    for (const auto& [character, alone] : letters) {
        const TextLayoutResult isolated = Layout(alone, Style("arabic-body"));
        ASSERT_EQ(isolated.quads.size(), 1u);
        EXPECT_NE(QuadsOf(r, character).at(0)->uvMin, isolated.quads[0].uvMin) << "character " << character;
    }
}

TEST_F(TextTest, EveryEntryOfTheTableHasItsGlyphsInItsLanguageFonts) {
    // Only the label's face and the Latin subset (names and numbers inside Arabic rows).
    TextSystem::Current().SetFallbackFonts({"latin-body"});
    const auto rows = ReadTextTable();
    // Guards the loops below: with an empty table they would check nothing and still pass.
    ASSERT_GT(rows.size(), 100u);
    for (std::size_t lang = 0; lang < engine::kFontLanguageCodes.size(); ++lang) {
        for (const std::string* font : {&manifest.heading[lang], &manifest.body[lang]}) {
            for (const auto& [key, entries] : rows) {
                // Checked before indexing, since entries[lang] on a short row would read past its
                // end. The assertion also ends the test at the first malformed row and names its
                // key.
                ASSERT_EQ(entries.size(), 11u) << key;
                const TextLayoutResult r = Layout(entries[lang], Style(font->c_str()));
                EXPECT_EQ(r.missingGlyphs, 0) << key << " in " << engine::kFontLanguageCodes[lang] << " with " << *font;
            }
        }
    }
    // The sentences themselves, as the menu shows them.
    const std::vector<std::pair<std::size_t, const char*>> sentences = {{7, "cjk-jp-body"}, {8, "cjk-kr-body"}, {9, "cjk-sc-body"}};
    for (const auto& [lang, font] : sentences) {
        // The lookup with at() throws if the table loses this key, rather than testing an empty
        // text.
        const TextLayoutResult r = Layout(rows.at("menuWaitMoment")[lang], Style(font));
        EXPECT_EQ(r.missingGlyphs, 0) << font;
        // No missing glyphs would also be true of a text that draws nothing, so a minimum number
        // of pictures is required as well.
        EXPECT_GE(r.quads.size(), 3u) << font;
    }
}

TEST_F(TextTest, CountsCharactersNoFaceHas) {
    struct Case {
        const char* text;
        int missing;
    };
    const std::vector<Case> cases = {
        {"plain", 0},
        {"a\xF0\x9F\x98\x80 b", 1},                    // an emoji; the space is not counted
        {"<color=red>\xF0\x9F\x98\x80</color>\n", 1},  // tags and line breaks are not characters
        {"\xE2\x80\x8D\xE2\x80\x8B", 0},               // zero-width joiner and space
    };
    // The fallbacks are there to show that a character counts as missing only after they have been
    // tried too, and that it counts once, not once per face.
    TextSystem::Current().SetFallbackFonts({"arabic-body", "cjk-sc-body"});
    for (const Case& c : cases) EXPECT_EQ(Layout(c.text, Style("latin-body")).missingGlyphs, c.missing) << c.text;

    TextSystem::Current().Reset();  // no font at all: everything visible is missing, nothing drawn
    const TextLayoutResult none = Layout("ab c", Style(""));
    // The letters a, b and c count; the space does not, just as in the cases above.
    EXPECT_EQ(none.missingGlyphs, 3);
    EXPECT_TRUE(none.quads.empty());
}

// Covers both ways marks reach the screen: sequences that have a precomposed letter must end up as
// that letter's picture, and the others must be stacked from separate pictures. Positions grow
// downwards, so a smaller y is higher up.
TEST_F(TextTest, VietnameseMarksStackAboveTheirLetter) {
    // Precomposed and decomposed spellings come out as the same pictures in the same places.
    const TextLayoutResult composed = Layout("Tiếng Việt", Style("latin-heading"));
    const TextLayoutResult decomposed = Layout("Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t", Style("latin-heading"));
    ASSERT_EQ(composed.missingGlyphs, 0);
    ASSERT_EQ(decomposed.missingGlyphs, 0);
    // Equal counts show that the combining marks added no quads of their own, and they make the
    // index-by-index comparison below valid.
    ASSERT_EQ(composed.quads.size(), decomposed.quads.size());
    for (std::size_t i = 0; i < composed.quads.size(); ++i) {
        EXPECT_EQ(composed.quads[i].uvMin, decomposed.quads[i].uvMin) << i;
        EXPECT_NEAR(composed.quads[i].min.x, decomposed.quads[i].min.x, 0.01f) << i;
        EXPECT_NEAR(composed.quads[i].min.y, decomposed.quads[i].min.y, 0.01f) << i;
    }
    // Top edge of the first picture. For a composed letter that one picture includes its marks, so
    // it must start clearly above the plain "e".
    const auto top = [&](const char* text) { return Layout(text, Style("latin-heading")).quads.at(0).min.y; };
    EXPECT_LT(top("ế"), top("e") - 4.0f);
    EXPECT_EQ(top("e\xCC\x82\xCC\x81"), top("ế"));

    // Marks no precomposed letter covers are separate pictures placed by the font's anchors:
    // over the base letter, the second above the first.
    const TextLayoutResult stacked = Layout("x\xCC\x82\xCC\x81", Style("latin-body", 40.0f));
    ASSERT_EQ(stacked.quads.size(), 3u);
    const GlyphQuad& base = stacked.quads[0];
    const GlyphQuad& first = stacked.quads[1];
    const GlyphQuad& second = stacked.quads[2];
    for (const GlyphQuad* mark : {&first, &second}) {
        // Only the mark's middle has to lie over the letter, as a mark may be wider than its base.
        const float centre = (mark->min.x + mark->max.x) * 0.5f;
        EXPECT_GT(centre, base.min.x);
        EXPECT_LT(centre, base.max.x);
        // The mark's bottom edge may reach at most one unit below the letter's top edge; the same
        // slack is used between the two marks.
        EXPECT_LE(mark->max.y, base.min.y + 1.0f);
    }
    EXPECT_LE(second.max.y, first.min.y + 1.0f) << "the marks overlap";
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextSystem& text = TextSystem::Current();
    // The box is given as a text that should just fit, not as a number, so the cases do not depend
    // on the font's exact widths. lineStarts holds the index of the first drawn character of each
    // line that draws anything.
    struct Case {
        const char* text;
        const char* font;
        const char* fitting;  // what the box is made wide enough for
        bool wrap;
        std::vector<int> lineStarts;
        bool overflow;
    };
    // In the first case "now" starts at 12, after the space at 11. One letter less of room moves
    // the whole word "play" down, so that line starts at 7. In the last case twelve "m" begin at 2
    // and four fit on a line, giving 2, 6 and 10.
    const std::vector<Case> cases = {
        {"Tap to play now", "latin-body", "Tap to play", true, {0, 12}, false},
        {"Tap to play now", "latin-body", "Tap to pla", true, {0, 7}, false},
        {"Tap to play now", "latin-body", "Tap", false, {0}, true},
        {"one\ntwo three", "latin-body", "one two three", true, {0, 4}, false},
        {"one\n\ntwo", "latin-body", "one two", true, {0, 5}, false},
        {"タップしてプレイ", "cjk-jp-body", "タップ", true, {0, 3, 6}, false},
        {"点击开始游戏", "cjk-sc-body", "点击", true, {0, 2, 4}, false},
        {"탭하여 플레이", "cjk-kr-body", "탭하여", true, {0, 4}, false},
        // A word longer than the line is cut where it must be, and reported.
        {"a mmmmmmmmmmmm", "latin-body", "mmmm", true, {0, 2, 6, 10}, true},
    };
    for (const Case& c : cases) {
        TextStyle style = Style(c.font);
        style.wrap = c.wrap;
        // Measured in the same style as the layout; the extra half unit keeps rounding from
        // breaking a line that fits exactly.
        const float width = text.MeasureWidth(c.fitting, style) + 0.5f;
        const TextLayoutResult r = Layout(c.text, style, Vector2(width, 1000.0f));
        // One slot per line, with -1 for a line where no quad has been seen. Taking the lowest
        // character index makes the result independent of the order of the quads.
        std::vector<int> starts(static_cast<std::size_t>(r.lineCount), -1);
        for (const GlyphQuad& q : r.quads) {
            int& start = starts.at(static_cast<std::size_t>(q.line));
            if (start < 0 || q.character < start) start = q.character;
        }
        starts.erase(std::remove(starts.begin(), starts.end(), -1), starts.end());  // empty lines
        std::vector<int> expected = c.lineStarts;
        EXPECT_EQ(starts, expected) << c.text << " in the width of " << c.fitting;
        EXPECT_EQ(r.overflow, c.overflow) << c.text;
        // The extent is bounded only where the text was expected to fit; the unwrapped case runs
        // past the box on purpose.
        if (!c.overflow) {
            EXPECT_LE(r.extent.x, width) << c.text;
        }
    }
    // The loop drops empty lines from its list, so the blank middle line is confirmed here through
    // the line count.
    EXPECT_EQ(Layout("one\n\ntwo", Style("latin-body")).lineCount, 3);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    TextStyle style = Style("latin-body");
    style.bestFit = true;
    style.minSize = 10.0f;
    style.maxSize = 40.0f;
    const char* text = "Collect coins on the rooftops to unlock new boards and characters";
    // Text and box are matched so that the answer lies strictly between 10 and 40; otherwise a
    // limit could have decided the size and the search would go untested.
    const Vector2 box{220.0f, 120.0f};
    const TextLayoutResult fitted = Layout(text, style, box);
    EXPECT_FALSE(fitted.overflow);
    EXPECT_GT(fitted.usedSize, style.minSize);
    EXPECT_LT(fitted.usedSize, style.maxSize);
    // Sizes are tried in whole steps, which is why adding 1 below gives the next candidate.
    EXPECT_EQ(fitted.usedSize, std::floor(fitted.usedSize));
    EXPECT_LE(fitted.extent.x, box.x);
    EXPECT_LE(fitted.extent.y, box.y);

    // Fitting alone would not prove the size is the largest. The same text with best fit off and
    // one size up must overflow.
    TextStyle fixed = style;
    fixed.bestFit = false;
    fixed.size = fitted.usedSize + 1.0f;
    EXPECT_TRUE(Layout(text, fixed, box).overflow) << "a size larger would have fitted";

    // Short text keeps the largest size; a box too small for any size gets the smallest.
    EXPECT_EQ(Layout("Go", style, box).usedSize, 40.0f);
    const TextLayoutResult squeezed = Layout(text, style, Vector2(60.0f, 20.0f));
    EXPECT_EQ(squeezed.usedSize, 10.0f);
    EXPECT_TRUE(squeezed.overflow);
}

TEST_F(TextTest, ColourTagsColourTheirCharactersAndBrokenTagsStayText) {
    const engine::Color white{1, 1, 1, 1};
    // The named green is half intensity, 128 of 255, not full green.
    const engine::Color green{0, 128.0f / 255.0f, 0, 1};
    const engine::Color red{1, 0, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    struct Case {
        const char* text;
        std::vector<engine::Color> colors;  // per visible character, in order
    };
    // Closing a nested tag returns to the enclosing colour: in the second case "c" is red again
    // after the blue "b". A tag that is never closed colours through to the end. The counts for
    // rejected tags are whole text lengths: "<color=nosuch>" has 14 characters, and the "a" makes
    // 15.
    const std::vector<Case> cases = {
        {"a<color=green>bc</color>d", {white, green, green, white}},
        {"<color=#FF0000>a<color=blue>b</color>c</color>d", {red, blue, red, white}},
        {"<COLOR=\"#0000ffff\">a</color>", {blue}},
        {"<color=#ff000080>a", {{1, 0, 0, 128.0f / 255.0f}}},
        // Not tags: every character shows, in the label's colour.
        {"<color=nosuch>a", std::vector<engine::Color>(15, white)},
        {"<color=#12345>a", std::vector<engine::Color>(15, white)},
        {"</color>a", std::vector<engine::Color>(9, white)},
        {"<b>a<color=red", std::vector<engine::Color>(14, white)},
        {"a<>b", std::vector<engine::Color>(4, white)},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Layout(c.text, Style("latin-body"));
        // The impossible colour -1 marks characters without a quad, so a character that was not
        // drawn fails the comparison instead of passing unnoticed.
        std::vector<engine::Color> seen(c.colors.size(), engine::Color{-1, -1, -1, -1});
        for (const GlyphQuad& q : r.quads) {
            // Protects the write below and also catches a tag that was wrongly shown as text,
            // because its characters would run past the expected count.
            ASSERT_LT(static_cast<std::size_t>(q.character), seen.size()) << c.text;
            seen[static_cast<std::size_t>(q.character)] = q.color;
        }
        EXPECT_EQ(seen, c.colors) << c.text;
    }
    // Plain text mode shows the tags themselves.
    TextStyle plain = Style("latin-body");
    // With tags switched off the 11 characters of the opening tag, the "a" and the 8 of the
    // closing tag are all drawn, which makes 20.
    plain.richText = false;
    EXPECT_EQ(Layout("<color=red>a</color>", plain).quads.size(), 20u);
}

TEST_F(TextTest, OddInputShowsEveryCharacterItCanRead) {
    struct Case {
        // A std::string rather than a plain pointer, because the last case holds a zero byte in
        // the middle and needs its explicit length of 3.
        std::string text;
        int characters;  // what it decodes to; each gets a picture (a bad byte the replacement mark)
    };
    // A malformed sequence becomes one replacement mark rather than one per byte where the case
    // expects it: the three surrogate bytes and the "x" give 2. The literal with \xFF is split
    // because "b" would otherwise be read as a further hex digit.
    const std::vector<Case> cases = {
        {"a\xFF" "b", 3},          // a byte no UTF-8 sequence starts with
        {"a\xE2\x82", 2},         // a sequence cut short at the end
        {"\xC3(", 2},             // a lead byte without its continuation
        {"\xED\xA0\x80x", 2},     // an encoded surrogate
        {"\xC0\xAFx", 2},          // an overlong slash
        {std::string("a\0b", 3), 3},
    };
    TextSystem::Current().SetFallbackFonts({"latin-body"});
    for (const Case& c : cases) {
        const TextLayoutResult r = Layout(c.text, Style("latin-body"));
        // A set, because a character counts once however many quads it has.
        std::set<int> shown;
        for (const GlyphQuad& q : r.quads) shown.insert(q.character);
        EXPECT_EQ(static_cast<int>(shown.size()), c.characters) << c.text;
    }
    // Sizes and boxes that leave nothing to draw are no error.
    for (float size : {0.0f, -3.0f, 1.0f, 2000.0f}) {
        // Zero, negative, tiny and huge sizes meet a box with negative width and no height. The
        // check is that the layout returns and reports a size that is not negative.
        TextLayoutResult r = Layout("Tap to play", Style("latin-body", size), Vector2(-5.0f, 0.0f));
        EXPECT_GE(r.usedSize, 0.0f);
    }
    // Empty text has no line at all, while a single line break has two: the one it ends and the
    // one it opens.
    EXPECT_EQ(Layout("", Style("latin-body")).lineCount, 0);
    EXPECT_EQ(Layout("\n", Style("latin-body")).lineCount, 2);
}

// Later quads are painted over earlier ones, so the whole text must finish one layer before the
// next begins. Going letter by letter would let the shadow or outline of "i" cover the fill of
// "H".
TEST_F(TextTest, DrawsShadowsThenOutlinesThenFills) {
    TextStyle style = Style("latin-heading");
    style.outlineWidth = 2.0f;
    style.shadowOffset = Vector2(3.0f, 4.0f);
    const TextLayoutResult r = Layout("Hi", style);
    // Two letters in three layers: shadows at 0 and 1, outlines at 2 and 3, fills at 4 and 5.
    ASSERT_EQ(r.quads.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        const GlyphQuad& shadow = r.quads[static_cast<std::size_t>(i)];
        const GlyphQuad& outline = r.quads[static_cast<std::size_t>(2 + i)];
        const GlyphQuad& fill = r.quads[static_cast<std::size_t>(4 + i)];
        EXPECT_EQ(shadow.color, style.shadowColor);
        EXPECT_EQ(outline.color, style.outlineColor);
        EXPECT_EQ(fill.color, style.color);
        EXPECT_NEAR(shadow.min.x - fill.min.x, 3.0f, 0.01f);
        EXPECT_NEAR(shadow.min.y - fill.min.y, 4.0f, 0.01f);
        EXPECT_EQ(shadow.uvMin, fill.uvMin) << "the shadow is the fill's picture";
        // The outline picture is the fill grown by the stroke on every side.
        EXPECT_NEAR(fill.min.x - outline.min.x, 2.0f, 1.0f);
        EXPECT_NEAR(outline.max.y - fill.max.y, 2.0f, 1.0f);
        // Unlike the shadow, the outline needs a picture of its own, since it has a different
        // shape from the fill.
        EXPECT_NE(outline.uvMin, fill.uvMin);
    }
}

TEST_F(TextTest, AnchorsPlaceTheBlockInTheBox) {
    const Vector2 box{400.0f, 300.0f};
    struct Case {
        TextAnchor anchor;
        float across, down;  // 0, 0.5 or 1 of the free space
    };
    const std::vector<Case> cases = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                     {TextAnchor::LowerRight, 1, 1}, {TextAnchor::UpperRight, 1, 0},
                                     {TextAnchor::LowerLeft, 0, 1}};
    TextStyle style = Style("latin-body");
    // Laid out with the default alignment, from which the movements are measured. The UpperLeft
    // case expects no movement, so the default has to place text in that corner as well.
    const TextLayoutResult reference = Layout("Wide\nline", style, box);
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        const TextLayoutResult r = Layout("Wide\nline", style, box);
        ASSERT_EQ(r.quads.size(), reference.quads.size());
        // The first line's first glyph moves by the free space across and down.
        const Vector2 moved = r.quads[0].min - reference.quads[0].min;
        // Quads 0 to 3 are the letters of "Wide". Their ink leaves out the space the font adds at
        // both sides, hence the tolerance of 4 across against 0.01 down, where the exact extent is
        // known.
        const float lineWidth = r.quads[3].max.x - r.quads[0].min.x;  // "Wide", roughly its ink
        EXPECT_NEAR(moved.y, (box.y - r.extent.y) * c.down, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(moved.x, (box.x - lineWidth) * c.across, 4.0f) << static_cast<int>(c.anchor);
    }
}

// Outline, shadow, best fit, tags, right-to-left text and a line break are combined so that each
// path's working storage is exercised. Counting relies on the replaced allocation functions that
// another test source compiles into this binary.
TEST_F(TextTest, RelayingOutALabelAllocatesNothing) {
    TextStyle style = Style("latin-heading");
    style.outlineWidth = 2.0f;
    style.shadowOffset = Vector2(2.0f, 2.0f);
    style.bestFit = true;
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"<color=green>Tap</color> to play 12345", "latin-heading"},
        {"انقر للعب Zorbavel 2.0", "arabic-heading"},
        {"タップしてプレイ", "cjk-jp-heading"},
        {"Tiếng Việt\nnext line", "latin-body"},
    };
    // Shared by all labels and reused for each call, so its storage stays available once it has
    // grown.
    TextLayoutResult out;
    for (const auto& [text, font] : labels) {
        style.font = font;
        // This first layout may allocate, for new glyph pictures and for larger buffers. Counting
        // starts only after it, and the repeats use the same text, style and box.
        TextSystem::Current().Layout(text, style, Vector2(180.0f, 60.0f), out);  // grows what it needs
        ASSERT_FALSE(out.quads.empty());
        zvbench::AllocationScope steady;
        for (int i = 0; i < 3; ++i) TextSystem::Current().Layout(text, style, Vector2(180.0f, 60.0f), out);
        (void)TextSystem::Current().MeasureWidth(text, style);
        EXPECT_EQ(steady.count(), 0u) << text;
    }
}

TEST_F(TextTest, AtlasGrowsOnlyForNewGlyphs) {
    TextSystem& text = TextSystem::Current();
    const auto versions = [&] {
        std::vector<std::uint64_t> v;
        for (const auto& page : text.atlasPages()) v.push_back(page->version);
        return v;
    };
    Layout("Tap to play", Style("latin-body"));
    ASSERT_FALSE(text.atlasPages().empty());
    EXPECT_EQ(text.atlasPages()[0]->width, text.atlasPageSize());
    // Coverage alone, one byte a pixel: white in three more would hold three times as much again.
    EXPECT_EQ(text.atlasPages()[0]->format, engine::Texture::Format::whiteWithAlpha);
    EXPECT_EQ(text.atlasPages()[0]->pixels.size(),
              static_cast<std::size_t>(text.atlasPageSize()) * text.atlasPageSize());
    const auto before = versions();
    Layout("play to Tap", Style("latin-body"));  // the same letters
    EXPECT_EQ(versions(), before);
    Layout("Tap to play!", Style("latin-body"));
    EXPECT_GT(versions().back(), before.back());
    const auto afterBang = versions();
    Layout("Tap to play!", Style("latin-body", 33.0f));  // another size is another picture
    EXPECT_GT(versions().back(), afterBang.back());

    // Many big glyphs open further pages; what is on the pages stays where it was.
    const TextLayoutResult first = Layout("Tap", Style("latin-body"));
    const auto rows = ReadTextTable();
    std::string all;
    for (auto row = rows.begin(); row != rows.end() && all.size() < 300; ++row) all += row->second[9];  // Chinese
    Layout(all, Style("cjk-sc-body", 250.0f));
    EXPECT_GT(text.atlasPages().size(), 1u);
    const TextLayoutResult again = Layout("Tap", Style("latin-body"));
    ASSERT_EQ(first.quads.size(), again.quads.size());
    for (std::size_t i = 0; i < first.quads.size(); ++i) EXPECT_EQ(first.quads[i].uvMin, again.quads[i].uvMin);
}

}  // namespace

namespace {

// The first `count` code points of UTF-8 text.
std::string FirstCharacters(const std::string& utf8, std::size_t count) {
    std::size_t end = 0, seen = 0;
    while (end < utf8.size() && (seen < count || (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)) {
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80) ++seen;
        ++end;
    }
    return utf8.substr(0, end);
}

}  // namespace

// A text value of any length (a name from the server, a damaged saved string) costs a label no
// more than the characters a screen can show: the layout is that of its start.
TEST_F(TextTest, AHugeTextIsLaidOutAsItsFirstCharacters) {
    TextSystem::Current().SetFallbackFonts({"latin-body", "arabic-body"});
    struct Case {
        const char* name;
        std::string unit;  // repeated to a megabyte
    };
    const std::vector<Case> cases = {
        {"words", "Tap to play "},
        {"one unbroken word", "mmmmmmmmmm"},
        {"unclosed tags", "<<<<<<<<"},
        {"colour tags", "<color=red>ab</color> "},
        {"right to left", "انقر للعب "},
        {"short lines", "ab\n"},
    };
    const Vector2 box{400.0f, 300.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string huge;
        while (huge.size() < (1u << 20)) huge += c.unit;
        const TextLayoutResult whole = Layout(huge, Style("latin-body", 24.0f), box);
        // Far past the bound, whatever the tags take, and far short of the megabyte.
        const TextLayoutResult start = Layout(FirstCharacters(huge, 40000), Style("latin-body", 24.0f), box);
        EXPECT_TRUE(whole.truncated);
        EXPECT_TRUE(start.truncated);
        ASSERT_EQ(whole.quads.size(), start.quads.size());
        for (std::size_t i = 0; i < whole.quads.size(); ++i) {
            ASSERT_EQ(whole.quads[i].character, start.quads[i].character) << i;
            ASSERT_EQ(whole.quads[i].min, start.quads[i].min) << i;
        }
        EXPECT_EQ(whole.lineCount, start.lineCount);
        // Up to the bound: only a trailing space or line break goes undrawn.
        int last = 0;
        for (const GlyphQuad& q : whole.quads) last = std::max(last, q.character);
        EXPECT_LT(last, static_cast<int>(TextSystem::kMaxCharacters));
        EXPECT_GE(last, static_cast<int>(TextSystem::kMaxCharacters) - 3);
    }
    EXPECT_FALSE(Layout("Tap to play", Style("latin-body")).truncated);
}

// Wrapped mixed-direction text: each character is drawn once, on its own line, Arabic words
// right to left within their line.
TEST_F(TextTest, WrappedMixedDirectionTextPlacesEachCharacterOnceOnItsLine) {
    TextSystem::Current().SetFallbackFonts({"latin-body", "arabic-body"});
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Tap انقر للعب go ";
    const TextLayoutResult r = Layout(text, Style("latin-body", 24.0f), Vector2(180.0f, 0.0f));
    ASSERT_GT(r.lineCount, 10);
    std::map<int, std::vector<const GlyphQuad*>> byCharacter;
    for (const GlyphQuad& q : r.quads) byCharacter[q.character].push_back(&q);
    int previousLine = 0;
    int lastShown = -1;
    for (const auto& [character, quads] : byCharacter) {
        ASSERT_EQ(quads.size(), 1u) << "character " << character;
        EXPECT_GE(quads[0]->line, previousLine) << "character " << character;
        previousLine = quads[0]->line;
        lastShown = character;
    }
    // Every visible character of the text (spaces are not drawn).
    EXPECT_EQ(byCharacter.size(), static_cast<std::size_t>(40 * 13));
    EXPECT_EQ(lastShown, 40 * 17 - 2);
    // "انقر" (characters 4-7 of each repeat) runs right to left.
    for (int repeat = 0; repeat < 40; ++repeat) {
        const int first = repeat * 17 + 4;
        for (int c = first; c < first + 3; ++c)
            EXPECT_GT(byCharacter[c][0]->min.x, byCharacter[c + 1][0]->min.x) << "character " << c;
    }
}
