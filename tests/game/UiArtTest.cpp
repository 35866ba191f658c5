#include "game/content/ui/UiArt.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/TextFile.h"
#include "engine/ui/SpriteAtlasFile.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector2;

namespace {

struct Expected {
    std::string name;
    Vector2 size;
    bool sliced;
};

// The names are what the interface asks for; sizes are canvas units.
std::vector<Expected> InterfaceSprites() {
    std::vector<Expected> all{
        {"button-yellow", {96, 72}, true}, {"button-blue", {96, 72}, true}, {"button-green", {96, 72}, true},
        {"button-red", {96, 72}, true},    {"button-grey", {96, 72}, true}, {"panel", {112, 112}, true},
        {"panel-header", {96, 56}, true},  {"pill", {96, 48}, true},        {"bar-track", {64, 24}, true},
        {"bar-fill", {64, 24}, true},      {"logo-badge", {300, 128}, true},
        {"round-yellow", {72, 72}, false}, {"round-blue", {72, 72}, false}, {"round-green", {72, 72}, false},
        {"round-red", {72, 72}, false},    {"slider-knob", {48, 48}, false}, {"toggle-on", {88, 48}, false},
        {"toggle-off", {88, 48}, false},   {"dim", {4, 4}, false},          {"plus-glyph", {32, 32}, false},
    };
    // The main test takes a 64 by 64 size as the sign of a coloured item unless the name ends in
    // -glyph, so a new entry here needs a saturated pixel or that suffix.
    for (const char* icon :
         {"coin", "key", "hoverboard", "pause-glyph", "play-glyph", "settings-glyph", "close-glyph", "home-glyph",
          "trophy-glyph", "cart-glyph", "person-glyph", "globe-glyph", "music-glyph", "sound-glyph", "star",
          "share-glyph", "invite-glyph", "mission-glyph", "challenge-glyph", "video-glyph", "lock-glyph", "rocket",
          "score-booster", "avatar-null", "magnet", "jetpack", "sneaker", "multiplier", "arrow-left-glyph",
          "arrow-right-glyph", "arrow-up-glyph", "arrow-down-glyph", "hand-glyph"})
        all.push_back({icon, {64, 64}, false});
    for (const char* code : {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"})
        all.push_back({std::string("flag-") + code, {96, 64}, false});
    return all;
}

struct Pixels {
    int opaque = 0;  // at least half covered
    int whiteOpaque = 0;
    int saturated = 0;
};

// Counts pixels inside the sprite's own part of the atlas, with x1 and y1 exclusive. The edges are
// rounded because a product such as 63.9999 would otherwise truncate to 63 and take in a
// neighbouring column.
Pixels Look(const engine::Sprite& s) {
    const engine::Texture& t = *s.texture;
    Pixels out;
    const int x0 = static_cast<int>(std::lround(s.uvMin.x * t.width)), x1 = static_cast<int>(std::lround(s.uvMax.x * t.width));
    const int y0 = static_cast<int>(std::lround(s.uvMin.y * t.height)), y1 = static_cast<int>(std::lround(s.uvMax.y * t.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per pixel in tightly packed rows: in a texture 100 wide, pixel (3, 2)
            // starts at byte (2 * 100 + 3) * 4 = 812.
            const std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4];
            if (p[3] < 128) continue;  // the panel and pills are translucent by design
            ++out.opaque;
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++out.whiteOpaque;
            // The spread between channels tells colour from grey: 200, 120, 60 gives 140 and
            // counts, while any pure grey gives 0.
            if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80) ++out.saturated;
        }
    return out;
}

}  // namespace

TEST(UiArt, EverySpriteIsThereWithItsSizeAndSomethingDrawn) {
    const auto atlas = UiArt::Build();
    for (const Expected& e : InterfaceSprites()) {
        auto s = atlas->Find(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->size, e.size) << e.name;
        const Pixels px = Look(*s);
        EXPECT_GT(px.opaque, 0) << e.name << " has nothing visible";
        const bool glyph = e.name.ends_with("-glyph");
        // Glyphs are white so they sit on any button; items and flags are in colour.
        if (glyph) {
            // Whole-number arithmetic: 105 opaque pixels give 945 / 10 = 94, so at least 95 must
            // be white.
            EXPECT_GT(px.whiteOpaque, px.opaque * 9 / 10) << e.name;
        } else if ((e.name.starts_with("flag-") || e.size == Vector2(64, 64)) && e.name != "avatar-null") {
            EXPECT_GT(px.saturated, 0) << e.name << " has no colour";
        }
        if (e.sliced) {
            const engine::Vector4 b = s->border;
            EXPECT_TRUE(b.x > 0 && b.y > 0 && b.z > 0 && b.w > 0) << e.name;
            // Opposite borders must each stay under half the size so that a middle is left to
            // stretch; on a 96 wide button, x and z must both be below 48.
            EXPECT_LT(b.x, e.size.x / 2) << e.name;
            EXPECT_LT(b.z, e.size.x / 2) << e.name;
            EXPECT_LT(b.y, e.size.y / 2) << e.name;
            EXPECT_LT(b.w, e.size.y / 2) << e.name;
        } else {
            EXPECT_EQ(s->border, engine::Vector4(0.0f)) << e.name;
        }
    }
    // This sprite is not in the table, so it is looked up separately. An unknown name must give
    // null, not a substitute.
    EXPECT_NE(atlas->Find("white"), nullptr);
    EXPECT_EQ(atlas->Find("flag-XX"), nullptr);
}

// The game reads the atlas from its asset and never draws it: a change to the painter without a
// new bake would ship the old pictures, so the asset must be what the painter draws now.
TEST(UiArt, TheBakedAssetIsWhatThePainterDrawsNow) {
    const char* rebake = "; bake it again with `cmake --build build/default --target bake-assets` and commit it";
    const std::string drawn = UiArt::Bake();
    const auto file = engine::AssetPaths::Resolve(UiArt::kAtlasAsset);
    const auto committed = engine::ReadTextFile(file);
    ASSERT_TRUE(committed.has_value()) << "no " << file << rebake;
    if (*committed == drawn) return;
    // Say what changed, so that the new bake can be looked at with intent.
    std::string error;
    const auto old = engine::DecodeSpriteAtlas(*committed, &error);
    ASSERT_NE(old, nullptr) << file << ": " << error << rebake;
    const auto now = engine::DecodeSpriteAtlas(drawn, &error);
    ASSERT_NE(now, nullptr) << error;
    std::string changed;
    for (const auto& e : now->Entries()) {
        const auto& before = old->Entries();
        auto same = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.name == e.name; });
        if (same == before.end() || !(*same == e)) changed += " " + e.name;
    }
    const auto& a = old->GetTexture()->pixels;
    const auto& b = now->GetTexture()->pixels;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
    FAIL() << file << " is not what the painter draws now: sprites placed anew:" << (changed.empty() ? " none" : changed)
           << "; " << differing << " bytes of the texture differ" << rebake;
}

// The run's atlas holds no pixels of its own (16 MB): the renderer reads them from the asset
// for each upload, so that they live only on the GPU, and not at all in a run that draws nothing.
TEST(UiArt, TheSharedAtlasLeavesItsPixelsInTheAsset) {
    const engine::Texture& texture = *UiArt::Shared().GetTexture();
    EXPECT_TRUE(texture.pixels.empty());
    ASSERT_TRUE(texture.remakePixels);
    std::vector<std::uint8_t> made;
    ASSERT_TRUE(texture.remakePixels(made));
    const auto baked = UiArt::LoadBaked();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(made, baked->GetTexture()->pixels);
    // Gone since, the asset makes nothing (the renderer shows a broken picture, and the run goes on).
    TempFolder empty("zv-no-assets");
    engine::AssetPaths::SetAssetRoot(empty.path());
    made.clear();
    EXPECT_FALSE(texture.remakePixels(made));
    engine::AssetPaths::SetAssetRoot({});
}

TEST(UiArt, ALostAssetIsReportedByName) {
    TempFolder empty("zv-no-assets");
    engine::AssetPaths::SetAssetRoot(empty.path());
    std::string error;
    EXPECT_EQ(UiArt::LoadBaked(&error), nullptr);
    engine::AssetPaths::SetAssetRoot({});
    EXPECT_NE(error.find("interface.atlas"), std::string::npos) << error;
}

TEST(UiArt, BuildsTheSameAtlasEveryTime) {
    const auto a = UiArt::Build(), b = UiArt::Build();
    EXPECT_EQ(a->GetTexture()->pixels, b->GetTexture()->pixels);
    EXPECT_EQ(a->Names(), b->Names());
}

// The panel's body is where the layout put it once the rect is grown by the shadow margin:
// its first opaque row and column sit just inside that margin.
TEST(UiArt, PanelBodySitsInsideItsShadowMargin) {
    const auto atlas = UiArt::LoadBaked();  // the shared atlas keeps no pixels to look at
    ASSERT_NE(atlas, nullptr);
    auto panel = atlas->Find("panel");
    ASSERT_NE(panel, nullptr);
    const engine::Texture& t = *panel->texture;
    const int x0 = static_cast<int>(std::lround(panel->uvMin.x * t.width));
    const int y0 = static_cast<int>(std::lround(panel->uvMin.y * t.height));
    const float perUnit = (panel->uvMax.x - panel->uvMin.x) * t.width / panel->size.x;
    auto alphaAt = [&](float ux, float uy) {
        const int x = x0 + static_cast<int>(ux * perUnit), y = y0 + static_cast<int>(uy * perUnit);
        return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
    };
    const float midY = panel->size.y / 2, midX = panel->size.x / 2;
    EXPECT_GT(alphaAt(UiArt::kPanelShadow.x + 0.5f, midY), 220);
    EXPECT_LT(alphaAt(UiArt::kPanelShadow.x - 1.0f, midY), 200);
    EXPECT_GT(alphaAt(midX, UiArt::kPanelShadow.w + 0.5f), 220);
    EXPECT_LT(alphaAt(midX, UiArt::kPanelShadow.w - 1.0f), 200);
    EXPECT_GT(alphaAt(midX, panel->size.y - UiArt::kPanelShadow.y - 0.5f), 220);
}
