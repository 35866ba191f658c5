/*
 * Lays out UTF-8 labels as textured quads, using FriBidi for direction, HarfBuzz for shaping and
 * FreeType faces whose glyph pictures sit in a shared atlas. Prepare parses the text into
 * characters, picks scripts and faces, and shapes runs in ems, independent of size. BreakLines
 * then cuts lines for one size and Emit places the glyphs and fetches their pictures, so best fit
 * can try many sizes on one shaping. The three steps share scratch vectors in Impl and have to run
 * in that order; each call overwrites that state, so an instance serves one call at a time.
 */
#include "engine/text/TextSystem.h"

#include "engine/text/detail/FontFace.h"
#include "engine/text/detail/GlyphAtlas.h"
#include "engine/text/detail/LineBreak.h"
#include "engine/text/detail/RichText.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace engine {
namespace {

using text_detail::FontFace;
using text_detail::GlyphAtlas;
using text_detail::GlyphPicture;

// Side of an atlas page in pixels. The atlas is built with it and AddQuad divides by it, so
// texture coordinates come out wrong if the two ever differ.
constexpr int kPageSize = 1024;
// Bigger text is rasterised at this size and stretched: a heading never fills a page alone.
constexpr int kMaxRasterPx = 256;
constexpr float kFitSlack = 0.01f;  // px a line may exceed the box by (rounding)

bool IsWeakScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Spaces, controls and format characters are not counted missing when no face has them.
bool IsInvisible(hb_unicode_general_category_t category) {
    switch (category) {
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return false;
    }
}

bool IsMark(hb_unicode_general_category_t category) {
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Whether a paragraph can skip FriBidi: nothing in it leaves level 0.
bool NeedsBidi(FriBidiCharType type) {
    return FRIBIDI_IS_RTL(type) || type == FRIBIDI_TYPE_AN || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type);
}

std::uint64_t HashText(const std::uint32_t* text, int length) {
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < length; ++i) {
        h ^= text[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

struct TextSystem::Impl {
    struct Run {
        int start = 0, end = 0;  // characters
        int face = -1;
        FriBidiLevel level = 0;
        hb_script_t script = HB_SCRIPT_COMMON;
        int glyphStart = 0, glyphEnd = 0;  // in visual order within the run
    };
    // Positions in ems (multiply by the size), y up as HarfBuzz gives them.
    struct Glyph {
        std::uint32_t id = 0;
        int face = -1;
        // Index into chars of the first character the glyph stands for, counted over the whole
        // text and not the paragraph.
        int cluster = 0;
        float advance = 0, xOffset = 0, yOffset = 0;
    };
    struct Paragraph {
        int start = 0, end = 0;
    };
    struct Line {
        int start = 0, end = 0;  // trailing spaces left out
        float width = 0;         // ems
    };
    struct Placed {
        int face = 0;
        std::uint32_t glyph = 0;
        float x = 0, y = 0;  // pen position on the baseline, box pixels, y down
        Color color;
        int character = 0;
        int line = 0;
    };
    // FriBidi allocates on every call; the levels of recent right-to-left paragraphs are kept.
    struct BidiEntry {
        std::uint64_t hash = 0;
        std::vector<std::uint32_t> text;
        std::vector<FriBidiLevel> levels;
    };

    FT_Library library = nullptr;
    GlyphAtlas atlas{kPageSize};
    // Indices into this vector are kept in names, fallbacks, runs and glyphs, so registering a
    // font appends and does not replace or reorder.
    std::vector<std::unique_ptr<FontFace>> faces;
    std::map<std::string, int, std::less<>> names;
    // The names as asked for. They may name fonts not registered yet, so ResolveNames turns them
    // into indices again after each registration.
    std::vector<std::string> fallbackNames;
    std::vector<int> fallbacks;
    std::string defaultName;
    int defaultFace = -1;
    hb_buffer_t* buffer = nullptr;

    // Scratch, kept between calls so that a steady label allocates nothing.
    std::vector<std::uint32_t> chars;
    std::vector<Color> colors;
    std::vector<Color> colorStack;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<hb_script_t> scripts;
    std::vector<int> faceOf;
    std::vector<float> advances;  // ems, per character (a cluster's advance on its first one)
    std::vector<int> candidates;
    std::vector<Paragraph> paragraphs;
    std::vector<Run> runs;
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<int> pieces;
    std::vector<Placed> placed;
    std::array<BidiEntry, 16> bidiCache;
    int bidiNext = 0;

    // Of the prepared text.
    int missing = 0;
    bool truncated = false;
    float ascender = 0.8f, descender = -0.2f, lineGap = 0.0f;

    Impl() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        atlas.SetLibrary(library);
        buffer = hb_buffer_create();
        chars.reserve(256);
    }
    ~Impl() {
        // Faces opened through the library have to go before FT_Done_FreeType ends it.
        faces.clear();
        atlas.SetLibrary(nullptr);
        hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
    }

    int Find(std::string_view name) const {
        const auto found = names.find(name);
        return found == names.end() ? -1 : found->second;
    }
    void ResolveNames() {
        fallbacks.clear();
        for (const std::string& name : fallbackNames) {
            const int face = Find(name);
            if (face >= 0 && std::find(fallbacks.begin(), fallbacks.end(), face) == fallbacks.end()) fallbacks.push_back(face);
        }
        defaultFace = Find(defaultName);
    }
    int FaceFor(std::string_view name) const {
        // Tries the asked name, then the default, then the first registered face; -1 is left for
        // the case of no faces at all.
        if (const int face = name.empty() ? -1 : Find(name); face >= 0) return face;
        if (defaultFace >= 0) return defaultFace;
        return faces.empty() ? -1 : 0;
    }

    void Prepare(std::string_view utf8, const TextStyle& style);
    void PrepareParagraph(const Paragraph& p, int primary);
    // Breaks the prepared text at `size`; true when it does not fit the box.
    bool BreakLines(float size, Vector2 box, bool wrap);
    float HeightEms() const;
    // The run's glyphs whose characters lie on the line: one stretch of the run, since a run's
    // clusters only grow (left to right) or only shrink (right to left) in visual order.
    std::pair<int, int> GlyphsOnLine(const Run& run, const Line& line) const;
    void Emit(float size, const TextStyle& style, Vector2 box, TextLayoutResult& out);
    void AddQuad(const Placed& g, const GlyphPicture& picture, float scale, Vector2 offset, const Color& color,
                 TextLayoutResult& out) const;
};

// Fills the scratch vectors for one text: a slot per character in types, scripts, faceOf and
// advances, then paragraphs, runs and glyphs. Nothing here depends on the size or the box, so the
// result holds for any number of BreakLines calls.
void TextSystem::Impl::Prepare(std::string_view utf8, const TextStyle& style) {
    truncated = text_detail::ParseRichText(utf8, style.richText, style.color, TextSystem::kMaxCharacters, chars,
                                           colors, colorStack);
    const int n = static_cast<int>(chars.size());
    types.resize(chars.size());
    brackets.resize(chars.size());
    levels.resize(chars.size());
    scripts.resize(chars.size());
    faceOf.resize(chars.size());
    advances.assign(chars.size(), 0.0f);
    paragraphs.clear();
    runs.clear();
    glyphs.clear();
    missing = 0;

    const int primary = FaceFor(style.font);
    // The primary face comes first and the fallbacks follow in their order, so a character goes to
    // the first face here that has it. The primary is not repeated when it is also a fallback.
    candidates.clear();
    if (primary >= 0) candidates.push_back(primary);
    for (int face : fallbacks) {
        if (face != primary) candidates.push_back(face);
    }
    if (primary >= 0) {
        // Line metrics begin with the primary face; PrepareParagraph widens ascender and descender
        // for the other faces it uses, while lineGap stays the primary's.
        ascender = faces[static_cast<std::size_t>(primary)]->ascender;
        descender = faces[static_cast<std::size_t>(primary)]->descender;
        lineGap = faces[static_cast<std::size_t>(primary)]->lineGap;
    } else {
        ascender = 0.8f;
        descender = -0.2f;
        lineGap = 0.0f;
    }

    if (n == 0) return;
    int start = 0;
    // Running to n itself closes the last paragraph. The newline belongs to none: "a\nb" gives {0,
    // 1} and {2, 3}, and "a\n" gives {0, 1} and an empty {2, 2}, which still becomes a line.
    for (int i = 0; i <= n; ++i) {
        if (i == n || chars[static_cast<std::size_t>(i)] == '\n') {
            paragraphs.push_back({start, i});
            start = i + 1;
        }
    }
    for (const Paragraph& p : paragraphs) PrepareParagraph(p, primary);
}

// Works on one paragraph in passes: bidi levels, the script for leading weak characters, a face
// per character, then the shaping of runs. Levels, scripts and faces are stored at whole-text
// indices, while FriBidi and HarfBuzz see the paragraph from 0.
void TextSystem::Impl::PrepareParagraph(const Paragraph& p, int primary) {
    const int length = p.end - p.start;
    if (length == 0) return;
    const std::uint32_t* text = chars.data() + p.start;
    FriBidiCharType* paraTypes = types.data() + p.start;
    FriBidiLevel* paraLevels = levels.data() + p.start;

    // Visual levels: FriBidi with the direction of the first strong character.
    fribidi_get_bidi_types(text, length, paraTypes);
    if (std::none_of(paraTypes, paraTypes + length, NeedsBidi)) {
        std::fill(paraLevels, paraLevels + length, FriBidiLevel{0});
    } else {
        const std::uint64_t hash = HashText(text, length);
        auto cached = std::find_if(bidiCache.begin(), bidiCache.end(), [&](const BidiEntry& e) {
            return e.hash == hash && e.text.size() == static_cast<std::size_t>(length) &&
                   std::equal(e.text.begin(), e.text.end(), text);
        });
        if (cached != bidiCache.end()) {
            std::copy(cached->levels.begin(), cached->levels.end(), paraLevels);
        } else {
            fribidi_get_bracket_types(text, length, paraTypes, brackets.data() + p.start);
            FriBidiParType direction = FRIBIDI_PAR_ON;
            if (fribidi_get_par_embedding_levels_ex(paraTypes, brackets.data() + p.start, length, &direction,
                                                    paraLevels) == 0) {
                std::fill(paraLevels, paraLevels + length, FriBidiLevel{0});
            }
            // Entries are replaced in turn, oldest first, so a seventeenth distinct paragraph
            // takes the first one's place.
            BidiEntry& entry = bidiCache[static_cast<std::size_t>(bidiNext)];
            bidiNext = (bidiNext + 1) % static_cast<int>(bidiCache.size());
            entry.hash = hash;
            entry.text.assign(text, text + length);
            entry.levels.assign(paraLevels, paraLevels + length);
        }
    }

    // Scripts: common and inherited characters (spaces, digits, marks) join their neighbours.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // Finds the first strong script so that leading weak characters take it: in "12 ab" the digits
    // and the space are shaped as Latin together with the letters. A paragraph with none stays
    // common.
    hb_script_t last = HB_SCRIPT_COMMON;
    for (int i = 0; i < length; ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        if (!IsWeakScript(script)) {
            last = script;
            break;
        }
    }
    // Faces: per character the first that has it; weak characters stay with the face before.
    int previousFace = -1;
    for (int i = 0; i < length; ++i) {
        const std::uint32_t c = text[i];
        const hb_script_t script = hb_unicode_script(unicode, c);
        const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
        const bool weak = IsWeakScript(script) || IsMark(category);
        if (!IsWeakScript(script)) last = script;
        scripts[static_cast<std::size_t>(p.start + i)] = last;

        int face = -1;
        // A space or comma that the previous face has stays in it even when an earlier candidate
        // has it too, so a phrase set in a fallback face is not cut into several runs.
        if (weak && previousFace >= 0 && faces[static_cast<std::size_t>(previousFace)]->Has(c)) {
            face = previousFace;
        } else {
            for (int candidate : candidates) {
                if (faces[static_cast<std::size_t>(candidate)]->Has(c)) {
                    face = candidate;
                    break;
                }
            }
        }
        // With no earlier character the primary face takes it. The face stays -1 only when no face
        // is registered.
        if (face < 0) {
            if (!IsInvisible(category)) ++missing;
            face = previousFace >= 0 ? previousFace : primary;  // shaped as the face's missing-glyph box
        }
        faceOf[static_cast<std::size_t>(p.start + i)] = face;
        previousFace = face;
    }

    // Runs of one level, script and face, each shaped with the whole paragraph as context.
    for (int i = p.start; i < p.end;) {
        const auto at = static_cast<std::size_t>(i);
        int j = i + 1;
        while (j < p.end && levels[static_cast<std::size_t>(j)] == levels[at] &&
               scripts[static_cast<std::size_t>(j)] == scripts[at] && faceOf[static_cast<std::size_t>(j)] == faceOf[at]) {
            ++j;
        }
        Run run;
        run.start = i;
        run.end = j;
        run.face = faceOf[at];
        run.level = levels[at];
        run.script = scripts[at];
        run.glyphStart = run.glyphEnd = static_cast<int>(glyphs.size());
        if (run.face >= 0) {
            FontFace& face = *faces[static_cast<std::size_t>(run.face)];
            hb_buffer_clear_contents(buffer);
            // The run goes in with the paragraph around it, so letters that join across a run
            // border still take their joining forms. HarfBuzz numbers clusters from the start of
            // the text passed, hence p.start is added back below.
            hb_buffer_add_codepoints(buffer, text, length, static_cast<unsigned>(i - p.start),
                                     j - i);
            hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, run.script);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(face.hb, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
            // Font units to ems: with 1000 units per em an advance of 550 becomes 0.55, which is
            // 11 px at size 20.
            const float em = 1.0f / face.unitsPerEm;
            for (unsigned g = 0; g < count; ++g) {
                Glyph glyph;
                glyph.id = infos[g].codepoint;
                glyph.face = run.face;
                glyph.cluster = p.start + static_cast<int>(infos[g].cluster);
                glyph.advance = static_cast<float>(positions[g].x_advance) * em;
                glyph.xOffset = static_cast<float>(positions[g].x_offset) * em;
                glyph.yOffset = static_cast<float>(positions[g].y_offset) * em;
                // Several glyphs of a cluster add up on its first character. A ligature's later
                // characters keep 0, so a forced break in BreakLines does not fall before them.
                advances[static_cast<std::size_t>(glyph.cluster)] += glyph.advance;
                glyphs.push_back(glyph);
            }
            run.glyphEnd = static_cast<int>(glyphs.size());
            ascender = std::max(ascender, face.ascender);
            descender = std::min(descender, face.descender);
        }
        runs.push_back(run);
        i = j;
    }
}

// Works in ems by dividing the box by the size, so the prepared advances are used as they are. A
// box side of 0 or less sets no limit on that side. The lines are kept for Emit, so the last call
// has to be the one for the size that is drawn.
bool TextSystem::Impl::BreakLines(float size, Vector2 box, bool wrap) {
    const bool limited = wrap && box.x > 0.0f;
    const float limit = limited ? (box.x + kFitSlack) / size : std::numeric_limits<float>::infinity();
    const float boxLimit = box.x > 0.0f ? (box.x + kFitSlack) / size : std::numeric_limits<float>::infinity();
    bool brokeWord = false;
    lines.clear();
    for (const Paragraph& p : paragraphs) {
        int start = p.start;
        // A do loop, so an empty paragraph still gives one empty line.
        do {
            // Greedy: take characters until one that shows would pass the limit, then go back to
            // the last break opportunity (or, in a word longer than the line, break right there).
            float width = 0.0f;
            int lastBreak = -1;
            int end = p.end;
            for (int i = start; i < p.end; ++i) {
                const auto at = static_cast<std::size_t>(i);
                if (i > start && text_detail::CanBreakBefore(chars[at - 1], chars[at])) lastBreak = i;
                const float next = width + advances[at];
                // Spaces do not force a break, since they are trimmed from the end of the line,
                // and neither do zero-advance characters such as the rest of a ligature. The first
                // character is always taken, so each pass moves forward even in a box narrower
                // than one glyph.
                if (limited && i > start && next > limit && advances[at] > 0.0f && !text_detail::IsBreakSpace(chars[at])) {
                    // Take "aaa bbb" at 0.5 em a character with a limit of 3 and a break allowed
                    // after the space. The last b would reach 3.5, so the line ends at 4, and
                    // trimming leaves characters 0 to 2 with a width of 1.5. The next line starts
                    // at 4.
                    if (lastBreak > start) {
                        end = lastBreak;
                    } else {
                        end = i;
                        brokeWord = true;
                    }
                    break;
                }
                width = next;
            }
            Line line;
            line.start = start;
            line.end = end;
            while (line.end > line.start && text_detail::IsBreakSpace(chars[static_cast<std::size_t>(line.end - 1)])) --line.end;
            for (int i = line.start; i < line.end; ++i) line.width += advances[static_cast<std::size_t>(i)];
            lines.push_back(line);
            start = end;
        } while (start < p.end);
    }
    // A word cut in the middle counts as not fitting, so best fit goes on to a smaller size before
    // it accepts a split word.
    bool tooWide = brokeWord;
    for (const Line& line : lines) tooWide = tooWide || line.width > boxLimit;
    const bool tooTall = box.y > 0.0f && HeightEms() * size > box.y + kFitSlack;
    return tooWide || tooTall;
}

float TextSystem::Impl::HeightEms() const {
    if (lines.empty()) return 0.0f;
    return (ascender - descender) + static_cast<float>(lines.size() - 1) * (ascender - descender + lineGap);
}

std::pair<int, int> TextSystem::Impl::GlyphsOnLine(const Run& run, const Line& line) const {
    const auto begin = glyphs.begin() + run.glyphStart;
    const auto end = glyphs.begin() + run.glyphEnd;
    const bool rightToLeft = run.level & 1;
    // The first glyph at or past a character, in visual order.
    const auto from = [&](int character) {
        return std::partition_point(begin, end, [&](const Glyph& g) {
            return rightToLeft ? g.cluster >= character : g.cluster < character;
        });
    };
    auto first = from(line.start), last = from(line.end);
    // Right to left, clusters fall, so the search for the line's end lands first. With clusters 5
    // 4 3 2 and a line of characters 3 and 4, from(3) gives position 3 and from(5) position 1;
    // swapped, the half-open range 1 to 3 holds clusters 4 and 3.
    if (rightToLeft) std::swap(first, last);
    return {static_cast<int>(first - glyphs.begin()), static_cast<int>(last - glyphs.begin())};
}

void TextSystem::Impl::AddQuad(const Placed& g, const GlyphPicture& picture, float scale, Vector2 offset,
                               const Color& color, TextLayoutResult& out) const {
    if (picture.width <= 0) return;
    GlyphQuad quad;
    // left and top are the picture's offset from the pen in raster pixels, top counted upwards, so
    // it is subtracted: a baseline at 50, top 20 and scale 1.5 put the upper edge at 20.
    quad.min = Vector2(g.x + static_cast<float>(picture.left) * scale, g.y - static_cast<float>(picture.top) * scale) + offset;
    quad.max = quad.min + Vector2(static_cast<float>(picture.width), static_cast<float>(picture.height)) * scale;
    const float texel = 1.0f / static_cast<float>(kPageSize);
    quad.uvMin = Vector2(static_cast<float>(picture.x), static_cast<float>(picture.y)) * texel;
    quad.uvMax = Vector2(static_cast<float>(picture.x + picture.width), static_cast<float>(picture.y + picture.height)) * texel;
    quad.color = color;
    quad.page = picture.page;
    quad.character = g.character;
    quad.line = g.line;
    out.quads.push_back(quad);
}

void TextSystem::Impl::Emit(float size, const TextStyle& style, Vector2 box, TextLayoutResult& out) {
    // Glyphs are rasterised at a whole size and stretched by scale to the exact one: 23.6 uses 24
    // px at about 0.983, and 400 uses the 256 px cap at 1.5625.
    const int rasterPx = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxRasterPx);
    const float scale = size / static_cast<float>(rasterPx);
    const float lineAdvance = (ascender - descender + lineGap) * style.lineSpacing * size;
    const float height = lines.empty() ? 0.0f : (ascender - descender) * size + static_cast<float>(lines.size() - 1) * lineAdvance;
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width * size);
    // With no box side given, the text's own measure stands in, so shorter lines are aligned
    // against the widest one.
    const float boxWidth = box.x > 0.0f ? box.x : widest;
    const float boxHeight = box.y > 0.0f ? box.y : height;

    // Relies on the enum running row by row, three to a row: LowerCenter is 7, so across is 7 % 3
    // * 0.5 = 0.5 and down is 7 / 3 * 0.5 = 1 in whole division.
    const int anchor = static_cast<int>(style.alignment);
    const float across = static_cast<float>(anchor % 3) * 0.5f;
    const float down = static_cast<float>(anchor / 3) * 0.5f;
    const float top = (boxHeight - height) * down;

    placed.clear();
    std::size_t firstRun = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = top + ascender * size + static_cast<float>(li) * lineAdvance;
        float pen = (boxWidth - line.width * size) * across;

        // The runs on this line in logical order, then in visual order (reversing from the
        // highest level down to the lowest odd one).
        pieces.clear();
        while (firstRun < runs.size() && runs[firstRun].end <= line.start) ++firstRun;
        int highest = 0, lowestOdd = 255;
        for (std::size_t r = firstRun; r < runs.size() && runs[r].start < line.end; ++r) {
            pieces.push_back(static_cast<int>(r));
            highest = std::max<int>(highest, runs[r].level);
            if (runs[r].level & 1) lowestOdd = std::min<int>(lowestOdd, runs[r].level);
        }
        // For runs A B C D at levels 0 1 2 1, level 2 reverses C alone and level 1 reverses B C D,
        // giving A D C B from left to right. Glyphs inside a run are in visual order already, so
        // whole runs are moved.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (std::size_t i = 0; i < pieces.size();) {
                if (runs[static_cast<std::size_t>(pieces[i])].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < pieces.size() && runs[static_cast<std::size_t>(pieces[j])].level >= level) ++j;
                std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
        for (int r : pieces) {
            const Run& run = runs[static_cast<std::size_t>(r)];
            const auto [first, last] = GlyphsOnLine(run, line);
            for (int gi = first; gi < last; ++gi) {
                const Glyph& g = glyphs[static_cast<std::size_t>(gi)];
                Placed p;
                p.face = g.face;
                p.glyph = g.id;
                // Offsets shift the drawn glyph only; the pen moves on by the advance. The y
                // offset is subtracted because HarfBuzz counts it upwards.
                p.x = pen + g.xOffset * size;
                p.y = baseline - g.yOffset * size;
                p.color = colors[static_cast<std::size_t>(g.cluster)];
                p.character = g.cluster;
                p.line = static_cast<int>(li);
                placed.push_back(p);
                pen += g.advance * size;
            }
        }
    }

    // Shadows, then outlines, then fills.
    if (style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f) {
        // Shadow, outline and fill are separate passes over all glyphs, so no glyph's shadow or
        // outline covers a neighbour's fill. A glyph the atlas returns no picture for is skipped.
        for (const Placed& g : placed) {
            if (const GlyphPicture* picture = atlas.Get(*faces[static_cast<std::size_t>(g.face)], g.face, g.glyph, rasterPx, 0)) {
                Color color = style.shadowColor;
                color.a *= g.color.a;
                AddQuad(g, *picture, scale, style.shadowOffset, color, out);
            }
        }
    }
    if (style.outlineWidth > 0.0f) {
        // The canvas width is divided by scale to get raster pixels, then counted in 1/64 px
        // rounded to multiples of 4: 2 px at scale 1 gives 32 * 4 = 128. It is at least 1, since
        // the fill pass asks the atlas with 0.
        const int radius = std::max(1, static_cast<int>(std::lround(style.outlineWidth / scale * 16.0f)) * 4);  // 1/16 px steps
        for (const Placed& g : placed) {
            if (const GlyphPicture* picture = atlas.Get(*faces[static_cast<std::size_t>(g.face)], g.face, g.glyph, rasterPx, radius)) {
                Color color = style.outlineColor;
                color.a *= g.color.a;
                AddQuad(g, *picture, scale, Vector2(0.0f), color, out);
            }
        }
    }
    for (const Placed& g : placed) {
        if (const GlyphPicture* picture = atlas.Get(*faces[static_cast<std::size_t>(g.face)], g.face, g.glyph, rasterPx, 0)) {
            AddQuad(g, *picture, scale, Vector2(0.0f), g.color, out);
        }
    }

    out.usedSize = size;
    out.extent = Vector2(widest, height);
    out.lineCount = static_cast<int>(lines.size());
}

TextSystem& TextSystem::Current() {
    static TextSystem system;
    return system;
}

TextSystem::TextSystem() : impl_(std::make_unique<Impl>()) {}
TextSystem::~TextSystem() = default;

bool TextSystem::RegisterFont(const std::string& name, const std::string& path, int faceIndex, std::string* error) {
    if (!impl_->library) {
        if (error) *error = "FreeType did not start";
        return false;
    }
    if (const int existing = impl_->Find(name); existing >= 0) {
        const FontFace& face = *impl_->faces[static_cast<std::size_t>(existing)];
        if (face.path == path && face.faceIndex == faceIndex) return true;
    }
    auto face = std::make_unique<FontFace>();
    face->name = name;
    face->path = path;
    face->faceIndex = faceIndex;
    // A font that fails to open leaves the tables untouched, so a name it would have replaced
    // keeps its old face.
    if (!face->Open(impl_->library, error)) return false;
    // A name given again for another file gets a new face; the old one's pictures stay valid.
    impl_->names[name] = static_cast<int>(impl_->faces.size());
    impl_->faces.push_back(std::move(face));
    impl_->ResolveNames();
    return true;
}

bool TextSystem::HasFont(std::string_view name) const { return impl_->Find(name) >= 0; }

void TextSystem::SetFallbackFonts(std::vector<std::string> names) {
    impl_->fallbackNames = std::move(names);
    impl_->ResolveNames();
}

void TextSystem::SetDefaultFont(const std::string& name) {
    impl_->defaultName = name;
    impl_->ResolveNames();
}

void TextSystem::Layout(std::string_view utf8, const TextStyle& style, Vector2 boxSize, TextLayoutResult& out) {
    out.Clear();
    Impl& m = *impl_;
    m.Prepare(utf8, style);
    out.missingGlyphs = m.missing;
    out.truncated = m.truncated;

    float size = style.size;
    bool overflow = false;
    if (style.bestFit) {
        // The largest whole size from maxSize down to minSize that fits; minSize when none does.
        const int lo = std::max(1, static_cast<int>(std::ceil(style.minSize)));
        const int hi = std::max(lo, static_cast<int>(std::floor(style.maxSize)));
        int best = -1;
        if (!m.BreakLines(static_cast<float>(hi), boxSize, style.wrap)) {
            best = hi;
        } else {
            // Halves the range, taking it that what fits at one size fits at smaller ones. From 10
            // to 40 with 40 too big, it tries 24 first, then 32 if that fits.
            int low = lo, high = hi - 1;
            while (low <= high) {
                const int mid = low + (high - low) / 2;
                if (!m.BreakLines(static_cast<float>(mid), boxSize, style.wrap)) {
                    best = mid;
                    low = mid + 1;
                } else {
                    high = mid - 1;
                }
            }
        }
        size = static_cast<float>(best > 0 ? best : lo);
    }
    // Written so that NaN fails too. With at least one face registered, every character has a
    // valid face index, which Emit relies on.
    if (!(size > 0.0f) || m.faces.empty()) {
        out.usedSize = std::max(0.0f, size);
        return;
    }
    // Broken again even after best fit, because lines hold the last size tried, which need not be
    // the one chosen.
    overflow = m.BreakLines(size, boxSize, style.wrap);
    m.Emit(size, style, boxSize, out);
    out.overflow = overflow;
}

float TextSystem::MeasureWidth(std::string_view utf8, const TextStyle& style) {
    Impl& m = *impl_;
    if (!(style.size > 0.0f)) return 0.0f;
    m.Prepare(utf8, style);
    // With wrapping off, lines end at newlines only, and the widest one gives the result; trailing
    // spaces are not counted.
    m.BreakLines(style.size, Vector2(0.0f), false);
    float widest = 0.0f;
    for (const Impl::Line& line : m.lines) widest = std::max(widest, line.width);
    return widest * style.size;
}

const std::vector<std::shared_ptr<Texture>>& TextSystem::atlasPages() const { return impl_->atlas.pages(); }

int TextSystem::atlasPageSize() const { return impl_->atlas.pageSize(); }

void TextSystem::Reset() {
    // Face indices start again from 0 after this, and the atlas is asked for pictures with a face
    // index, so it is emptied together with the faces.
    impl_->atlas.Clear();
    impl_->faces.clear();
    impl_->names.clear();
    impl_->fallbackNames.clear();
    impl_->fallbacks.clear();
    impl_->defaultName.clear();
    impl_->defaultFace = -1;
    for (auto& entry : impl_->bidiCache) entry.hash = 0;
}

}  // namespace engine
