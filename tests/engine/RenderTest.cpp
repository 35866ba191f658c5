// The GL renderer on an off-screen context (Mesa's llvmpipe in CI): what reaches the pixels.
#include "tests/engine/GlDriversLoaded.h"
#include "tests/engine/RenderTestScene.h"

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldBend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::RenderTarget;
using engine::Vector3;
using rendertest::AddCamera;
using rendertest::AddRenderer;
using rendertest::BoxMesh;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const engine::Texture& picture, int x, int y) {
    // Rows follow one another with four bytes per pixel, so in a picture 120 wide pixel (60, 100)
    // starts at byte (100 * 120 + 60) * 4 = 48240. Row 0 is the top one. The position is not
    // checked and has to lie inside the picture; alpha is dropped.
    const std::uint8_t* p = picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
    return {p[0], p[1], p[2]};
}

Rgb Bytes(const Color& c) {
    // Clamps before scaling, so a colour above 1 becomes 255 and does not wrap, and rounds to the
    // nearest step: 0.5 gives 127.5 and so 128.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

::testing::AssertionResult Near(const Rgb& actual, const Color& expected, int tolerance = 2) {
    const Rgb e = Bytes(expected);
    // The tolerance is in byte steps and applies to each channel by itself, which allows for
    // rounding in the driver. Alpha plays no part.
    if (std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
        std::abs(actual.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") is not near (" << e.r << ", " << e.g << ", " << e.b << ")";
}

// A fresh engine drawing through GL into an off-screen window. No context is a failure: CI
// has Mesa, and a renderer nobody checks is a renderer that breaks.
class RenderGlTest : public ::testing::Test {
protected:
    // A portrait picture, whose width is 0.6 of its height. The pixel positions in the tests below
    // are worked out from this size.
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 200;

    void SetUp() override {
        rendertest::KeepGlDriversLoaded();
        // The render settings are shared by the process, so each test starts from the defaults.
        // Fog is switched off as well, so that colours come out unmixed unless a test asks for
        // fog.
        engine::RenderSettings::Reset();
        engine::RenderSettings::Current().fog = false;
        engine::WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        // Asked here and not in the constructor, because a virtual call made while the base is
        // being constructed would not reach the derived fixture's answer.
        options.tryGles = PreferGles();
        std::string error;
        window = engine::Window::Open(options, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // missing window or backend.
        ASSERT_TRUE(window) << "an off-screen GL context is required (install Mesa: scripts/install-deps): "
                            << error;
        auto backend = engine::GlRenderBackend::Create(window->glLoader(), &error);
        ASSERT_TRUE(backend) << error;
        // The plain pointer is taken before ownership moves into the renderer and is valid as long
        // as the renderer lives.
        gl = backend.get();
        renderer = std::make_unique<engine::RenderSystem>(engine, std::move(backend));
        renderer->SetTarget({RenderTarget::Kind::Offscreen, kWidth, kHeight});
        camera = AddCamera(engine, Vector3(0.0f));
    }

    void TearDown() override { engine::RenderSettings::Reset(); }
    virtual bool PreferGles() const { return true; }

    // Ticks once, which draws, and then reads back the picture. Each call also moves time on by a
    // sixtieth of a second, which matters to tests with particles.
    engine::Texture Draw() {
        engine.Tick(1.0f / 60.0f);
        return renderer->ReadPixels();
    }
    Rgb Centre(const engine::Texture& picture) const { return PixelAt(picture, picture.width / 2, picture.height / 2); }

    // Without lighting the pixel is simply material colour times vertex colour times texture, so
    // the expected values can be written down directly.
    engine::MaterialPtr Unlit(const Color& color) {
        auto material = engine::MakeMaterial("unlit", engine::ShaderKind::Unlit);
        material->color = color;
        return material;
    }

    std::unique_ptr<engine::Window> window;  // outlives the engine and the renderer
    engine::Engine engine;
    std::unique_ptr<engine::RenderSystem> renderer;
    engine::GlRenderBackend* gl = nullptr;
    engine::Camera* camera = nullptr;
};

// Both kinds of context (ES 3 and desktop 3.3 core) and both kinds of target.
struct Setup {
    bool gles;
    RenderTarget::Kind target;
};

class RenderGlSetupTest : public RenderGlTest, public ::testing::WithParamInterface<Setup> {
protected:
    // Supplies the parameter's choice to the shared SetUp, which is otherwise the same for both
    // kinds of context.
    bool PreferGles() const override { return GetParam().gles; }
};

TEST_P(RenderGlSetupTest, LitBoxFillsTheCentreAndTheCornersKeepTheClearColour) {
    // Checks the kind of context that was really opened. Otherwise a run meant for one kind could
    // pass on the other and nobody would notice.
    ASSERT_EQ(window->isGles(), GetParam().gles) << window->glVersion();
    if (GetParam().target == RenderTarget::Kind::Screen)
        renderer->SetTarget({RenderTarget::Kind::Screen, window->drawableWidth(), window->drawableHeight()});
    auto& settings = engine::RenderSettings::Current();
    settings.ambientSkyColor = {0.3f, 0.3f, 0.3f, 1};
    settings.ambientGroundColor = {0.1f, 0.1f, 0.1f, 1};
    settings.ambientIntensity = 0.5f;
    auto* sun = engine.CreateGameObject("Sun")->AddComponent<engine::Light>();  // shines along +z
    sun->color = {1.0f, 0.8f, 0.6f, 1};
    sun->intensity = 0.5f;
    const Color paint{0.8f, 0.5f, 0.4f, 1};
    AddRenderer(engine, Vector3(0, 0, 6), BoxMesh(Vector3(2.0f), paint), engine::MakeMaterial("lit"));

    const engine::Texture picture = Draw();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    // The face towards the camera: half the sky and ground ambient (it faces sideways) plus the full sun.
    const float ambient = (0.3f + 0.1f) * 0.5f * 0.5f;
    // Ambient is 0.4 * 0.5 * 0.5 = 0.1 and the sun adds its colour times 0.5, so red is 0.8 * 0.6
    // = 0.48, green 0.5 * 0.5 = 0.25 and blue 0.4 * 0.4 = 0.16, or bytes 122, 64 and 41. Three
    // different channels would show a swap of red and blue.
    EXPECT_TRUE(Near(Centre(picture), {paint.r * (ambient + 0.5f), paint.g * (ambient + 0.4f), paint.b * (ambient + 0.3f)}));
    // The box reaches 1 unit to the side at 5 units ahead, where the view reaches about 1.75, so
    // the corners are bare. They must match exactly, as nothing is computed for them.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(Near(PixelAt(picture, x, y), camera->clearColor, 0)) << "corner " << x << ", " << y;
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().triangles, 12u);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderGlSetupTest,
                         ::testing::Values(Setup{true, RenderTarget::Kind::Offscreen}, Setup{true, RenderTarget::Kind::Screen},
                                           Setup{false, RenderTarget::Kind::Offscreen}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores here and needs
                             // every name to be different: Es3Offscreen, Es3Screen and
                             // Core33Offscreen.
                             return std::string(info.param.gles ? "Es3" : "Core33") +
                                    (info.param.target == RenderTarget::Kind::Screen ? "Screen" : "Offscreen");
                         });

TEST_F(RenderGlTest, FogTurnsDistantSurfacesIntoTheFogColour) {
    auto& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = {0.0f, 1.0f, 0.0f, 1};
    settings.fogStartDistance = 20.0f;
    settings.fogEndDistance = 60.0f;
    const struct {
        float distance;
        Color expected;
    } cases[] = {{10.0f, {1, 0, 0, 1}}, {40.0f, {0.5f, 0.5f, 0, 1}}, {150.0f, {0, 1, 0, 1}}};
    auto material = Unlit({1, 0, 0, 1});
    for (const auto& c : cases) {
        // The box is pushed back by half its size so that its front face stands exactly at the
        // tested distance: at 40 the size is 12, the centre is at 46 and the face at 40.
        const float size = c.distance * 0.3f;  // big enough to cover the centre at any distance
        engine::GameObject* box =
            &AddRenderer(engine, Vector3(0, 0, c.distance + size * 0.5f), BoxMesh(Vector3(size)), material)->gameObject();
        EXPECT_TRUE(Near(Centre(Draw()), c.expected, 3)) << "at " << c.distance;
        // The cases go from near to far, so a box left standing would hide the next one.
        engine.DestroyImmediate(box);
    }
}

TEST_F(RenderGlTest, FogFollowsTheDistanceOfEachPixelAcrossAFaceWiderThanTheFog) {
    auto& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = {0, 0, 0, 1};
    settings.fogStartDistance = 10.0f;
    settings.fogEndDistance = 60.0f;
    // One quad facing the camera at 30 units, its corners far past the end of the fog.
    auto wall = engine::MeshBuilder().QuadFace({-500, -500, 0}, {-500, 500, 0}, {500, 500, 0}, {500, -500, 0},
                                               {1, 1, 1, 1}).Build("wall");
    AddRenderer(engine, Vector3(0, 0, 30), wall, Unlit({1, 1, 1, 1}));
    const engine::Texture picture = Draw();
    const int centre = Centre(picture).r, corner = PixelAt(picture, 0, 0).r;
    // At 30 units (60 - 30) / 50 = 0.6 of the white is left, about 153. All four corners of the
    // wall lie beyond the fog's end, so fog worked out at the corners and spread over the face
    // would turn the centre black.
    EXPECT_NEAR(centre, 255 * (60.0f - 30.0f) / 50.0f, 3);
    // The picture's corner sees the wall about 10.5 units to the side and 17.5 up, roughly 36
    // units away, which leaves about 0.47 of the white, near 121. Fog that used depth alone would
    // make corner and centre equal.
    EXPECT_GT(corner, 60) << "the corners of the picture are well inside the fog's end";
    EXPECT_LT(corner, centre - 10) << "and further away than the centre";
}

TEST_F(RenderGlTest, AWhiteTextureChangesNothingAndATintedOneTintsLitFoggedSurfaces) {
    auto& settings = engine::RenderSettings::Current();
    settings.fog = true;
    // Black fog only scales a colour down and adds nothing of its own. That is why the tint
    // further down can be expected as a plain factor, even on fogged pixels.
    settings.fogColor = {0, 0, 0, 1};
    settings.fogStartDistance = 4.0f;
    settings.fogEndDistance = 14.0f;
    settings.ambientSkyColor = {0.3f, 0.3f, 0.3f, 1};
    settings.ambientGroundColor = {0.1f, 0.1f, 0.1f, 1};
    auto* sun = engine.CreateGameObject("Sun")->AddComponent<engine::Light>();
    sun->transform().localRotation = engine::Euler(40, 30, 0);
    auto material = engine::MakeMaterial("lit");
    material->color = {0.9f, 0.8f, 0.7f, 1};
    // The boxes stand at depths 6, 8 and 10, all inside the fog, and each is tilted differently,
    // so the comparison covers many shades of light and fog.
    for (int i = 0; i < 3; ++i) {
        auto* box = AddRenderer(engine, Vector3(-2.0f + 2.0f * i, 0, 6.0f + 2.0f * i), BoxMesh(Vector3(1.5f)), material);
        box->transform().localRotation = engine::Euler(20.0f * i, 35, 0);
    }
    const engine::Texture plain = Draw();

    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = 2;
    texture->pixels.assign(2 * 2 * 4, 255);
    material->texture = texture;
    const engine::Texture white = Draw();
    int largest = 0, lit = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
        largest = std::max(largest, std::abs(plain.pixels[i] - white.pixels[i]));
    for (std::size_t i = 0; i < plain.pixels.size(); i += 4) lit += plain.pixels[i] != plain.pixels[i + 2];
    EXPECT_GT(lit, 500) << "the boxes cover part of the picture";
    // A white texture multiplies by one, so a textured surface may differ from an untextured one
    // by a single rounding step at most.
    EXPECT_LE(largest, 1);

    // A copy with its own identity, so that the white texture stays as it was and the material is
    // seen to change to another one.
    auto tinted = std::make_shared<engine::Texture>(*texture);
    // Bytes run red, green, blue, alpha, so starting at 1 and stepping by 4 touches green alone.
    for (std::size_t i = 1; i < tinted->pixels.size(); i += 4) tinted->pixels[i] = 128;  // half green
    material->texture = tinted;
    const engine::Texture green = Draw();
    int checked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb before = PixelAt(plain, x, y), after = PixelAt(green, x, y);
            // Background pixels carry no texture and would not change. In very dark ones a
            // rounding step is too large a part of the value to test the factor.
            if (before.b == 255 || before.g < 40) continue;  // the clear colour, or too dark to tell
            ++checked;
            ASSERT_NEAR(after.r, before.r, 1) << x << ", " << y;
            // A green of 100 has to become about 50, give or take 2, while red stays within one
            // step.
            ASSERT_NEAR(after.g, before.g * 128.0 / 255.0, 2) << x << ", " << y;
        }
    // Makes sure the skipping above left enough pixels, as the loop would otherwise pass without
    // testing anything.
    EXPECT_GT(checked, 500);
}

// Where the pixels that differ from the clear colour gather, in pixel coordinates.
engine::Vector2 Centroid(const engine::Texture& picture, const Color& clear, int* count) {
    const Rgb background = Bytes(clear);
    engine::Vector2 sum(0.0f);
    *count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb p = PixelAt(picture, x, y);
            // An exact comparison works because untouched pixels hold the clear colour to the
            // byte.
            if (p.r == background.r && p.g == background.g && p.b == background.b) continue;
            // The half moves from a pixel's corner to its middle, so a shape centred in the
            // picture gives exactly half the width and height.
            sum += engine::Vector2(x + 0.5f, y + 0.5f);
            ++*count;
        }
    // With nothing found the result is (0, 0), which looks like a real position, so callers check
    // the count before they trust it.
    return *count ? sum / static_cast<float>(*count) : sum;
}

TEST_F(RenderGlTest, WorldBendMovesAFarObjectWhereWorldBendApplyPutsIt) {
    // Twice the usual size, so that a small box 55 units away still covers enough pixels to find
    // its middle to within one.
    constexpr int kW = 240, kH = 400;
    renderer->SetTarget({RenderTarget::Kind::Offscreen, kW, kH});
    // A camera that is moved and turned shows whether the shader bends relative to the eye and its
    // direction; at the origin, looking along z, a mistake in either could cancel out.
    camera->transform().localPosition = Vector3(1.0f, 2.0f, -3.0f);
    camera->transform().localRotation = engine::Euler(4.0f, 8.0f, 0.0f);
    auto* bend = engine.CreateGameObject("Bend")->AddComponent<engine::WorldBend>();
    const Vector3 target(3.0f, 1.0f, 55.0f);
    AddRenderer(engine, target, BoxMesh(Vector3(1.5f)), Unlit({1, 1, 1, 1}));

    const struct {
        float xBend, yBend, xBias, yBias;
    } cases[] = {{0, 0, 0, 0}, {2.0f, 0, 0, 0}, {0, 1.5f, 0, 0}, {-1.5f, -1.0f, 10.0f, 20.0f}};
    for (const auto& c : cases) {
        bend->xBend = c.xBend;
        bend->yBend = c.yBend;
        bend->xBias = c.xBias;
        bend->yBias = c.yBias;
        int count = 0;
        const engine::Vector2 seen = Centroid(Draw(), camera->clearColor, &count);
        ASSERT_GT(count, 20) << "the box is out of sight for bend " << c.xBend << ", " << c.yBend;

        const engine::Transform& eye = camera->transform();
        const Vector3 bent =
            engine::WorldBend::Apply(target, eye.position(), eye.forward(), c.xBend, c.yBend, c.xBias, c.yBias);
        const glm::vec4 clip = camera->ProjectionMatrix(static_cast<float>(kW) / kH) * camera->ViewMatrix() *
                               glm::vec4(bent, 1.0f);
        // From clip space to pixels: x and y are divided by w and mapped from -1..1 onto the
        // picture, with y turned over because row 0 is at the top. A point at x = 0 and y = 0.5
        // lands on column 120 and row 100.
        const engine::Vector2 predicted((clip.x / clip.w * 0.5f + 0.5f) * kW, (0.5f - clip.y / clip.w * 0.5f) * kH);
        EXPECT_NEAR(seen.x, predicted.x, 1.0f) << "bend " << c.xBend << ", " << c.yBend;
        EXPECT_NEAR(seen.y, predicted.y, 1.0f) << "bend " << c.xBend << ", " << c.yBend;
    }
}

TEST_F(RenderGlTest, TheCameraSeesPositiveXOnItsRight) {
    AddRenderer(engine, Vector3(2.0f, 0, 10.0f), BoxMesh(), Unlit({1, 1, 1, 1}));
    int count = 0;
    const engine::Vector2 seen = Centroid(Draw(), camera->clearColor, &count);
    ASSERT_GT(count, 0);
    // At 10 units the view reaches about 3.5 units to the side, so x = 2 lands some 34 pixels
    // right of the middle. The 5 pixels required are enough to catch a mirrored picture.
    EXPECT_GT(seen.x, kWidth * 0.5f + 5.0f);
}

TEST_F(RenderGlTest, SkyDomeTurnsWithItsRotationProperty) {
    // A box around the camera, seen from inside: red ahead (+z), green on the -x side.
    engine::MeshBuilder dome;
    const struct {
        Vector3 center, size;
        Color color;
    } walls[] = {{{0, 0, 50}, {100, 100, 1}, {1, 0, 0, 1}},   {{0, 0, -50}, {100, 100, 1}, {0, 0, 0, 1}},
                 {{-50, 0, 0}, {1, 100, 100}, {0, 1, 0, 1}}, {{50, 0, 0}, {1, 100, 100}, {1, 1, 0, 1}}};
    // All four walls go into one mesh, each with its own colour, so the colour in a corner of the
    // picture tells which way the dome is facing.
    for (const auto& wall : walls) dome.Box(wall.center, wall.size, wall.color);
    auto sky = engine::MakeMaterial("sky", engine::ShaderKind::Sky);
    AddRenderer(engine, Vector3(0.0f), dome.Build("dome"), sky);
    // Its white has to survive in the middle of both pictures: the sky comes after solid things
    // and may fill only what they leave free.
    AddRenderer(engine, Vector3(0, 0, 5), BoxMesh(), Unlit({1, 1, 1, 1}));  // drawn over the sky

    engine::Texture picture = Draw();
    EXPECT_TRUE(Near(PixelAt(picture, 5, 5), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Centre(picture), {1, 1, 1, 1}));
    // Turned 90 degrees like Euler(0, 90, 0): what was on the -x side now lies ahead.
    sky->SetFloat("_Rotation", 90.0f);
    picture = Draw();
    // A turn the wrong way would bring the +x wall here and show yellow, so this checks the
    // direction as well as the angle.
    EXPECT_TRUE(Near(PixelAt(picture, 5, 5), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(Centre(picture), {1, 1, 1, 1}));
}

TEST_F(RenderGlTest, BlobShadowIsDarkestAtItsCentreAndFadesOut) {
    camera->transform().localPosition = Vector3(0, 10, 0);
    camera->transform().localRotation = engine::Euler(90, 0, 0);  // looking straight down
    auto ground = Unlit({1, 1, 1, 1});
    AddRenderer(engine, Vector3(0.0f), engine::MeshBuilder().Quad(Vector3(0.0f), {40, 40}, {1, 1, 1, 1}).Build("ground"),
                ground);
    auto shadow = engine::MakeMaterial("shadow", engine::ShaderKind::Shadow);
    shadow->color = {0, 0, 0, 0.6f};
    AddRenderer(engine, Vector3(0.0f), engine::MeshBuilder().Quad(Vector3(0.0f), {4, 4}, {1, 1, 1, 1}).Build("blob"),
                shadow);

    const engine::Texture picture = Draw();
    // The quad spans 4 units: about 70 pixels across at this height.
    const int cx = kWidth / 2, cy = kHeight / 2;
    // At 10 units one unit is about 17 pixels, so the blob's radius is about 34. The three samples
    // lie at its centre, 20 pixels out and still inside, and 40 pixels out where only the ground
    // is left.
    const int centre = PixelAt(picture, cx, cy).r, halfway = PixelAt(picture, cx + 20, cy).r,
              outside = PixelAt(picture, cx + 40, cy).r;
    // Black with an alpha of 0.6 over white leaves 0.4 of it, about 102.
    EXPECT_NEAR(centre, 255 * 0.4, 3);
    EXPECT_GT(halfway, centre + 10);
    EXPECT_LT(halfway, outside);
    EXPECT_EQ(outside, 255);
}

TEST_F(RenderGlTest, ATexturedShadowQuadIsNotRounded) {
    camera->transform().localPosition = Vector3(0, 10, 0);
    camera->transform().localRotation = engine::Euler(90, 0, 0);
    AddRenderer(engine, Vector3(0.0f), engine::MeshBuilder().Quad(Vector3(0.0f), {40, 40}, {1, 1, 1, 1}).Build("ground"),
                Unlit({1, 1, 1, 1}));
    auto shadow = engine::MakeMaterial("shadow", engine::ShaderKind::Shadow);
    shadow->color = {0, 0, 0, 0.6f};
    auto* blob = AddRenderer(engine, Vector3(0.0f),
                             engine::MeshBuilder().Quad(Vector3(0.0f), {4, 4}, {1, 1, 1, 1}).Build("blob"), shadow);
    // Near a corner of the quad (about 70 pixels across), outside the round blob.
    const int cx = kWidth / 2, cy = kHeight / 2, x = cx + 28, y = cy + 28;
    // The point is 28 pixels out both ways: inside the quad, which reaches about 34, but nearly 40
    // from the centre and so beyond the round blob. The ground there stays pure white.
    EXPECT_EQ(PixelAt(Draw(), x, y).r, 255);
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = 1;
    texture->pixels = {255, 255, 255, 255};
    blob->material->texture = texture;
    const engine::Texture picture = Draw();
    // With a texture the shape comes from the texture's alpha. A single opaque white texel
    // therefore gives the full 0.6 everywhere, as dark near the corner as in the middle.
    EXPECT_NEAR(PixelAt(picture, x, y).r, 255 * 0.4, 3);
    EXPECT_NEAR(PixelAt(picture, cx, cy).r, 255 * 0.4, 3);
}

TEST_F(RenderGlTest, ParticlesAreDrawnAsCameraFacingQuadsWhilePlaying) {
    auto* system = engine.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();
    system->transform().localPosition = Vector3(0, 0, 10);
    system->rateOverTime = 0.0f;
    system->burstCount = 12;
    // Without speed the particles stay at the emitter and cover the middle of the picture, and
    // equal sizes and colours at birth and death make the result independent of their age.
    system->startSpeed = 0.0f;
    system->startSize = 3.0f;
    system->endSize = 3.0f;
    system->startColor = system->endColor = {1, 1, 0, 1};
    system->startLifetime = 0.5f;
    system->Play();

    engine::Texture picture = Draw();
    EXPECT_EQ(renderer->stats().particles, 12);
    // All the particles of a system go out in one draw, as one quad of two triangles each: 12 * 2
    // = 24.
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().triangles, 24u);
    EXPECT_TRUE(Near(Centre(picture), {1, 1, 0, 1}, 4));
    EXPECT_TRUE(Near(PixelAt(picture, 2, 2), camera->clearColor, 0));
    // Forty frames are about 0.67 seconds, more than the lifetime of 0.5. A system with no
    // particles left must not cost a draw call.
    for (int i = 0; i < 40; ++i) picture = Draw();  // their half second is over
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_TRUE(Near(Centre(picture), camera->clearColor, 0));
}

TEST_F(RenderGlTest, EditedMeshIsSentAgain) {
    auto mesh = BoxMesh(Vector3(2.0f), {1, 0, 0, 1});
    AddRenderer(engine, Vector3(0, 0, 6), mesh, Unlit({1, 1, 1, 1}));
    EXPECT_TRUE(Near(Centre(Draw()), {1, 0, 0, 1}));
    for (engine::Vertex& v : mesh->vertices) v.color = {0, 1, 0, 1};
    // Vertices changed in place are not noticed by themselves: the copy on the graphics side is
    // used until MarkChanged is called. Code that edits a mesh has to call it.
    EXPECT_TRUE(Near(Centre(Draw()), {1, 0, 0, 1})) << "unchanged until marked";
    mesh->MarkChanged();
    EXPECT_TRUE(Near(Centre(Draw()), {0, 1, 0, 1}));
    // The new upload takes the place of the old one. A second entry here would mean that each edit
    // leaves a buffer behind.
    EXPECT_EQ(gl->cachedMeshCount(), 1u);
}

// Kept or made again for each upload (a picture left in its asset), the same picture shows,
// top row at the top; one made again is made only when sent and is not kept after.
TEST_F(RenderGlTest, TexturesShowTheirTopRowAtTheTopOfAFace) {
    // One texel wide and four high, the first two rows red and the last two green, so a picture
    // that is upside down shows at once.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, /* lower half */ 0, 255, 0, 255, 0, 255, 0, 255};
    for (const bool kept : {true, false}) {
        int made = 0;
        auto picture = std::make_shared<engine::Texture>();
        picture->width = 1;
        picture->height = 4;
        if (kept) {
            picture->pixels = pixels;
        } else {
            // Stands in for pixels that are not kept in memory: called when the texture has to be
            // sent, it fills the buffer it is given and counts how often that happens.
            picture->remakePixels = [&](std::vector<std::uint8_t>& out) {
                ++made;
                out = pixels;
                return true;
            };
        }
        auto material = Unlit({1, 1, 1, 1});
        material->texture = picture;
        auto* box = AddRenderer(engine, Vector3(0, 0, 6), BoxMesh(Vector3(4.0f)), material);
        for (int sent = 1; sent <= 2; ++sent) {
            const engine::Texture frame = Draw();
            Draw();  // a second frame sends nothing again
            // The face is 4 units away and its half height covers about 86 pixels, so 40 pixels
            // above and below the middle lie well within the red and the green half.
            EXPECT_TRUE(Near(PixelAt(frame, kWidth / 2, kHeight / 2 - 40), {1, 0, 0, 1}, 3)) << kept;
            EXPECT_TRUE(Near(PixelAt(frame, kWidth / 2, kHeight / 2 + 40), {0, 1, 0, 1}, 3)) << kept;
            // After the first pass the picture has been made once and after the second twice,
            // although four frames were drawn. Pixels that are kept need no making at all.
            EXPECT_EQ(made, kept ? 0 : sent) << kept;
            EXPECT_EQ(picture->pixels.empty(), !kept) << kept;
            ++picture->version;  // sent again on the next frame, as after a lost context
        }
        engine.DestroyImmediate(&box->gameObject());
    }
}

// Text's pages hold coverage alone: drawn, one is the same to the byte as the RGBA picture
// it stands for, white with that alpha.
TEST_F(RenderGlTest, ACoverageTextureDrawsAsWhiteWithThatAlpha) {
    const std::vector<std::uint8_t> coverage = {0, 60, 128, 200, 255, 30};
    auto white = std::make_shared<engine::Texture>();
    white->width = 3;
    white->height = 2;
    // Builds the full picture from the same numbers: 60, for example, becomes the texel 255, 255,
    // 255, 60.
    for (const std::uint8_t a : coverage) white->pixels.insert(white->pixels.end(), {255, 255, 255, a});
    auto alone = std::make_shared<engine::Texture>(*white);
    // The copy keeps the width and height; the format then says one byte per texel, so the pixel
    // list has to be replaced by the six coverage bytes along with it.
    alone->format = engine::Texture::Format::whiteWithAlpha;
    alone->pixels = coverage;
    auto material = Unlit({0.9f, 0.5f, 0.2f, 1});
    material->blend = engine::BlendMode::Alpha;
    material->renderQueue = 3000;
    AddRenderer(engine, Vector3(0, 0, 6), BoxMesh(Vector3(4.0f)), material);
    material->texture = white;
    const engine::Texture expected = Draw();
    material->texture = alone;
    const engine::Texture drawn = Draw();
    // Two pictures in which the box is missing would also be equal, so this first makes sure that
    // something was drawn.
    EXPECT_FALSE(Near(Centre(drawn), camera->clearColor, 10)) << "the box shows";
    EXPECT_EQ(drawn.pixels, expected.pixels);
}

// A picture that can no longer be made shows as broken, and the frame is still drawn.
TEST_F(RenderGlTest, ATextureThatCannotBeMadeAgainShowsMagenta) {
    auto picture = std::make_shared<engine::Texture>();
    picture->width = picture->height = 2;
    // Returning false reports that the pixels cannot be had. Material and mesh are white, so the
    // magenta can come from nothing but the replacement texture.
    picture->remakePixels = [](std::vector<std::uint8_t>&) { return false; };
    auto material = Unlit({1, 1, 1, 1});
    material->texture = picture;
    AddRenderer(engine, Vector3(0, 0, 6), BoxMesh(Vector3(4.0f)), material);
    EXPECT_TRUE(Near(Centre(Draw()), {1, 0, 1, 1}, 3));
}

TEST_F(RenderGlTest, SavedPngHoldsTheFrame) {
    AddRenderer(engine, Vector3(0, 0, 6), BoxMesh(Vector3(2.0f), {0.2f, 0.6f, 0.9f, 1}), Unlit({1, 1, 1, 1}));
    const engine::Texture frame = Draw();
    const std::string path = ::testing::TempDir() + "render-test-frame.png";
    ASSERT_TRUE(renderer->SavePng(path));
    engine::Texture loaded;
    ASSERT_TRUE(engine::ReadPng(path, loaded));
    // Removed before the comparisons, so that a mismatch leaves no file behind.
    std::remove(path.c_str());
    EXPECT_EQ(loaded.width, frame.width);
    EXPECT_EQ(loaded.height, frame.height);
    // PNG loses nothing, so every byte has to come back. No tick lies between reading the frame
    // and saving it, so both show the same one.
    EXPECT_EQ(loaded.pixels, frame.pixels);
    // A path that cannot be written gives false and must not end the program.
    EXPECT_FALSE(renderer->SavePng("/nonexistent-folder/frame.png"));
}

// Everything the game draws, a few things it must not, and what the frame should cost.
void BuildMixedScene(engine::Engine& engine) {
    AddCamera(engine, Vector3(0, 3, -6), Vector3(10, 0, 0));
    engine.CreateGameObject("Sun")->AddComponent<engine::Light>()->transform().localRotation = engine::Euler(50, 30, 0);
    auto lit = engine::MakeMaterial("lit");
    auto glow = engine::MakeMaterial("glow", engine::ShaderKind::Unlit);
    auto glass = engine::MakeMaterial("glass");
    glass->blend = engine::BlendMode::Alpha;
    glass->renderQueue = 3000;
    auto box = BoxMesh();
    // Neighbouring boxes alternate between the two materials, and each is further away than the
    // one before. Drawn nearest first, every box therefore needs a change of material, the worst
    // case for grouping.
    for (int i = 0; i < 6; ++i) AddRenderer(engine, Vector3(-5.0f + 2.0f * i, 0, 10.0f + 4.0f * i), box, i % 2 ? lit : glow);
    AddRenderer(engine, Vector3(0, 0, 8), BoxMesh(Vector3(2.0f)), glass);
    // These three must be culled, each for a different reason: behind the view, beside it and
    // beyond its far end.
    AddRenderer(engine, Vector3(0, 0, -20), box, lit, "BehindTheCamera");
    AddRenderer(engine, Vector3(80, 0, 10), box, lit, "FarToTheSide");
    AddRenderer(engine, Vector3(0, 0, 900), box, lit, "BeyondTheFarPlane");
    auto* sparks = engine.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();
    sparks->transform().localPosition = Vector3(0, 1, 12);
    sparks->rateOverTime = 0.0f;
    sparks->burstCount = 5;
    sparks->Play();
}

TEST_F(RenderGlTest, NullBackendCountsWhatTheGlBackendDraws) {
    BuildMixedScene(engine);
    // Only one camera may be left, so that both engines view the scene from the same place. The
    // fixture's camera pointer must not be used after this.
    engine.DestroyImmediate(&camera->gameObject());  // the scene brings its own
    Draw();
    // Copied, so that the numbers stay as they were for this frame while the second engine runs.
    const engine::RenderStats gl = renderer->stats();

    engine::Engine headless;
    engine::RenderSystem counter(headless, std::make_unique<engine::NullRenderBackend>());
    BuildMixedScene(headless);
    headless.Tick(1.0f / 60.0f);
    const engine::RenderStats null = counter.stats();

    EXPECT_EQ(gl.drawCalls, 8);  // six boxes, the glass and the sparks
    // Seven boxes of 12 triangles and five sparks of 2 make 94.
    EXPECT_EQ(gl.triangles, 7u * 12u + 5u * 2u);
    EXPECT_EQ(gl.materialChanges, 8);  // nearest first: the boxes alternate materials, then glass and sparks
    // One less than the draw calls, because the sparks are drawn without being a mesh renderer.
    EXPECT_EQ(gl.visibleRenderers, 7);
    EXPECT_EQ(gl.culledRenderers, 3);
    // The null backend has to give the same numbers as GL for the same scene, or draw costs
    // checked without a graphics context would say nothing about the real renderer.
    EXPECT_EQ(null.drawCalls, gl.drawCalls);
    EXPECT_EQ(null.triangles, gl.triangles);
    EXPECT_EQ(null.materialChanges, gl.materialChanges);
    EXPECT_EQ(null.visibleRenderers, gl.visibleRenderers);
    EXPECT_EQ(null.culledRenderers, gl.culledRenderers);
    EXPECT_EQ(null.particles, gl.particles);
}

}  // namespace
