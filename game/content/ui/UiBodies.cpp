// Stretchable bodies: buttons, panels, pills, bars, round buttons, toggles.
#include "game/content/ui/UiArt.h"
#include "game/content/ui/UiDraw.h"

namespace uiart {
namespace {

using namespace palette;

// A chunky button face: the darker edge shows below, a soft gloss sits on the upper half.
void ButtonBody(engine::SpriteAtlas& atlas, const std::string& name, Color face, Color edge) {
    const float w = 96, h = 72, r = 18, lip = 6;
    VectorPainter p(w, h, kDetail);
    p.RoundRect({0, 0}, {w, h}, r, Darker(edge, 0.12f));
    p.RoundRect({0, 0}, {w, h - lip}, r, Paint::Vertical(0, Lighter(face, 0.18f), h - lip, face));
    // The lower edge of the face, a little shaded, reads as the button's thickness.
    p.RoundRect({5, 4}, {w - 5, 26}, {14, 14, 8, 8}, Paint::Vertical(4, Color{1, 1, 1, 0.55f}, 26, Color{1, 1, 1, 0.08f}));
    p.RoundRectOutline({0, 0}, {w, h}, r, 1.5f, WithAlpha(Darker(edge, 0.35f), 0.55f));
    Add(atlas, name, p, {24, 30, 24, 24});
}

void RoundButton(engine::SpriteAtlas& atlas, const std::string& name, Color face, Color edge) {
    // A unit of room all round keeps the rim's soft edge inside the picture.
    const float s = 72, r = 35, lip = 5;
    VectorPainter p(s, s, kDetail);
    const Vector2 c(s / 2, s / 2);
    p.Circle(c, r, Darker(edge, 0.12f));
    p.Circle(c - Vector2(0, lip * 0.5f), r - lip * 0.5f, Paint::Vertical(0, Lighter(face, 0.2f), s - lip, face));
    p.Ellipse(c - Vector2(0, 16), {22, 12}, Paint::Vertical(6, Color{1, 1, 1, 0.5f}, 30, Color{1, 1, 1, 0.05f}));
    p.Ring(c, r - 0.75f, 1.5f, WithAlpha(Darker(edge, 0.35f), 0.55f));
    Add(atlas, name, p);
}

void Panel(engine::SpriteAtlas& atlas) {
    const float w = 112, h = 112, r = 16;
    const Vector4 m = UiArt::kPanelShadow;  // left, bottom, right, top
    const Vector2 lo(m.x, m.w), hi(w - m.z, h - m.y);
    VectorPainter p(w, h, kDetail);
    p.Shadow(lo + Vector2(0, 5), hi + Vector2(0, 5), r, 12, WithAlpha(kInk, 0.38f));
    // No shadow behind the translucent body: it would grey it.
    p.RoundRect(lo, hi, r, Paint(kWhite).With(engine::Blend::Erase));
    p.RoundRect(lo, hi, r, Color{1, 1, 1, 0.92f});
    Add(atlas, "panel", p, {m.x + r + 4, m.y + r + 4, m.z + r + 4, m.w + r + 4});
}

void PanelHeader(engine::SpriteAtlas& atlas) {
    const float w = 96, h = 56, r = 16;
    VectorPainter p(w, h, kDetail);
    p.RoundRect({0, 0}, {w, h}, {r, r, 0, 0}, kBlueEdge);
    p.RoundRect({0, 0}, {w, h - 5}, {r, r, 0, 0}, Paint::Vertical(0, Lighter(kBlue, 0.15f), h - 5, kBlue));
    p.RoundRect({4, 3}, {w - 4, 20}, {12, 12, 4, 4}, Paint::Vertical(3, Color{1, 1, 1, 0.35f}, 20, Color{1, 1, 1, 0.04f}));
    Add(atlas, "panel-header", p, {20, 10, 20, 20});
}

void Pill(engine::SpriteAtlas& atlas) {
    const float w = 96, h = 48;
    VectorPainter p(w, h, kDetail);
    p.RoundRect({0, 0}, {w, h}, h / 2, WithAlpha(kInk, 0.55f));
    p.RoundRectOutline({0, 0}, {w, h}, h / 2, 2.0f, Color{1, 1, 1, 0.16f});
    Add(atlas, "pill", p, {23, 23, 23, 23});
}

// The light pill of the run's goal banners: ink and yellow letters both read on it.
void LightPill(engine::SpriteAtlas& atlas) {
    const float w = 96, h = 48;
    VectorPainter p(w, h, kDetail);
    p.RoundRect({0, 0}, {w, h}, h / 2, WithAlpha(kWhite, 0.92f));
    p.RoundRectOutline({0, 0}, {w, h}, h / 2, 2.5f, WithAlpha(kInk, 0.45f));
    Add(atlas, "pill-light", p, {23, 23, 23, 23});
}

void Bars(engine::SpriteAtlas& atlas) {
    const float w = 64, h = 24, r = h / 2;
    {
        VectorPainter p(w, h, kDetail);
        p.RoundRect({0, 0}, {w, h}, r, WithAlpha(kInk, 0.6f));
        // Inner shade along the top: the track is sunk into the surface.
        p.RoundRect({1.5f, 1.5f}, {w - 1.5f, h - 1.5f}, r - 1.5f, Paint::Vertical(1.5f, Color{0, 0, 0, 0.35f}, 9, Color{0, 0, 0, 0}));
        p.RoundRectOutline({0, 0}, {w, h}, r, 1.5f, Color{1, 1, 1, 0.22f});
        Add(atlas, "bar-track", p, {12, 11, 12, 11});
    }
    {
        // White, to be tinted: the shading keeps its roundness in any colour.
        VectorPainter p(w, h, kDetail);
        p.RoundRect({0, 0}, {w, h}, r, Paint::Vertical(0, kWhite, h, Hex(0xC9CED8)));
        p.RoundRect({8, 3}, {w - 8, 9.5f}, 3.25f, Color{1, 1, 1, 0.85f});
        Add(atlas, "bar-fill", p, {12, 11, 12, 11});
    }
}

void Knob(VectorPainter& p, Vector2 c, float r) {
    p.Circle(c, r, Paint::Vertical(c.y - r, kWhite, c.y + r, Hex(0xD7DCE6)));
    p.Ring(c, r - 0.6f, 1.2f, WithAlpha(kInk, 0.18f));
}

void Knobs(engine::SpriteAtlas& atlas) {
    {
        VectorPainter p(48, 48, kDetail);
        p.Shadow({6, 9}, {42, 45}, 18, 6, WithAlpha(kInk, 0.45f));
        Knob(p, {24, 22}, 18);
        Add(atlas, "slider-knob", p);
    }
    for (bool on : {true, false}) {
        const float w = 88, h = 48;
        VectorPainter p(w, h, kDetail);
        const Color face = on ? kGreen : kGrey, edge = on ? kGreenEdge : kGreyEdge;
        p.RoundRect({0, 2}, {w, h - 2}, (h - 4) / 2, edge);
        p.RoundRect({2, 4}, {w - 2, h - 4}, (h - 8) / 2, Paint::Vertical(4, Darker(face, 0.12f), h - 4, face));
        const Vector2 c(on ? w - 24 : 24, h / 2);
        p.Shadow(c - Vector2(16, 13), c + Vector2(16, 19), 16, 4, WithAlpha(kInk, 0.4f));
        Knob(p, c, 17);
        Add(atlas, on ? "toggle-on" : "toggle-off", p);
    }
}

void Flat(engine::SpriteAtlas& atlas) {
    VectorPainter p(4, 4, 1.0f);
    p.Clear({0, 0, 0, 1});
    atlas.Add("dim", p.ToTexture("dim"), 1.0f);
}

void LogoBadge(engine::SpriteAtlas& atlas) {
    const float w = 300, h = 128;
    VectorPainter p(w, h, kDetail);
    // A slanted banner (leaning shapes read as speed), with room around it for its shadow.
    auto banner = [&](float grow) {
        return std::vector<Vector2>{{38 - grow, 28 - grow}, {w - 26 + grow, 22 - grow},
                                    {w - 38 + grow, h - 40 + grow}, {26 - grow, h - 34 + grow}};
    };
    Blob(p, banner(0), 12, kInk);
    Blob(p, banner(-5), 10, Paint::Vertical(20, Lighter(kBlue, 0.25f), h - 30, kBlueEdge));
    Blob(p, {{40, 26}, {w - 32, 21}, {w - 34, 44}, {38, 52}}, 6, Color{1, 1, 1, 0.18f});
    p.Star({44, 32}, 4, 9, 2.5f, Color{1, 1, 1, 0.9f});
    p.Star({w - 44, h - 44}, 4, 7, 2.0f, Color{1, 1, 1, 0.8f});
    p.DropShadow({0, 5}, 8, WithAlpha(kInk, 0.4f));
    Add(atlas, "logo-badge", p, {44, 44, 44, 44});
}

// A thick ring, white so that code tints it; drained as a radial fill (a countdown).
void CountdownRing(engine::SpriteAtlas& atlas) {
    const float s = 128;
    VectorPainter p(s, s, kDetail);
    p.Ring({s / 2, s / 2}, s / 2 - 8, 12, kWhite);
    Add(atlas, "ring", p);
}

}  // namespace

void AddBodies(engine::SpriteAtlas& atlas) {
    ButtonBody(atlas, "button-yellow", kYellow, kYellowEdge);
    ButtonBody(atlas, "button-blue", kBlue, kBlueEdge);
    ButtonBody(atlas, "button-green", kGreen, kGreenEdge);
    ButtonBody(atlas, "button-red", kRed, kRedEdge);
    ButtonBody(atlas, "button-grey", kGrey, kGreyEdge);
    // Tinted by code (a button whose colour tells its state).
    ButtonBody(atlas, "button-white", kWhite, Hex(0x9AA2B2));
    RoundButton(atlas, "round-yellow", kYellow, kYellowEdge);
    RoundButton(atlas, "round-blue", kBlue, kBlueEdge);
    RoundButton(atlas, "round-green", kGreen, kGreenEdge);
    RoundButton(atlas, "round-red", kRed, kRedEdge);
    Panel(atlas);
    PanelHeader(atlas);
    Pill(atlas);
    LightPill(atlas);
    Bars(atlas);
    Knobs(atlas);
    Flat(atlas);
    LogoBadge(atlas);
    CountdownRing(atlas);
}

}  // namespace uiart
