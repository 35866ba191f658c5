/*
 * Loads the font manifest and fills a ListResourcesGame component with fonts, flags and icons for
 * one engine's scene. The manifest sits in a function static that both public functions read, so
 * whichever is called first does the loading.
 */
#include "game/content/ui/InterfaceResources.h"

#include "engine/core/Log.h"
#include "engine/text/FontManifest.h"
#include "game/content/ui/UiArt.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/ListResourcesGame.h"

#include <optional>

namespace {

const std::optional<engine::FontManifest>& Fonts() {
    static const std::optional<engine::FontManifest> fonts = [] {
        std::string error;
        auto manifest = engine::LoadFontManifest(engine::DefaultFontsFolder(), &error);
        // A failed load leaves the optional empty, and that result is kept too: the message is
        // logged once and loading is not tried again.
        if (!manifest) engine::Log::Write("ui: no fonts (", error, "); labels stay empty");
        return manifest;
    }();
    return fonts;
}

}  // namespace

bool InterfaceFontsLoaded() { return Fonts().has_value(); }

void InstallInterfaceResources(engine::Engine& engine, const std::function<void(ListResourcesGame&)>& addMore) {
    // Filled while inactive: it hands its lists over when it wakes.
    engine::GameObject* holder = engine.CreateGameObject("ListResourcesGame");
    holder->SetActive(false);
    auto* resources = holder->AddComponent<ListResourcesGame>();
    if (const auto& fonts = Fonts()) {
        resources->listFontLangA.assign(fonts->heading.begin(), fonts->heading.end());
        resources->listFontLangB.assign(fonts->body.begin(), fonts->body.end());
    }
    // Flags go in by language number, so entry i belongs to kFontLanguageCodes[i], and that table
    // needs at least kLanguageCount entries.
    for (int i = 0; i < kLanguageCount; ++i)
        resources->listIconLang.push_back(UiArt::Get(std::string("flag-") + engine::kFontLanguageCodes[static_cast<std::size_t>(i)]));
    resources->iconHeadStart = UiArt::Get("rocket");
    resources->iconScoreBooster = UiArt::Get("score-booster");
    resources->iconAvatarNull = UiArt::Get("avatar-null");
    resources->listIconBonus = {UiArt::Get("coin"), UiArt::Get("key"), UiArt::Get("hoverboard"), UiArt::Get("rocket"),
                                UiArt::Get("score-booster")};
    // In the order the power-ups ask for them: board, sneakers, magnet, jetpack, x2, hoverbike.
    resources->listIconItem = {UiArt::Get("hoverboard"), UiArt::Get("sneaker"), UiArt::Get("magnet"),
                               UiArt::Get("jetpack"),    UiArt::Get("multiplier"), UiArt::Get("hoverbike")};
    // Runs after the common entries, so it can extend or replace them, and before activation, so
    // its changes are part of what is handed over.
    if (addMore) addMore(*resources);
    holder->SetActive(true);
}
