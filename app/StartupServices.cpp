#include "app/StartupServices.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "game/content/GameScenes.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/ServerLinks.h"
#include "game/persistence/SaveLoadData.h"
#include "game/track/TerrainCatalogue.h"

StartupServices::~StartupServices() {
    if (engine::PreferenceStore::Current() == store_.get()) engine::PreferenceStore::SetCurrent(nullptr);
}

std::optional<std::string> StartupServices::Start(const CommandLine& options) {
    GameSettings& settings = GameSettings::Current();
    if (auto error = settings.Load(engine::AssetPaths::Resolve("settings.json"))) return "settings: " + *error;
    if (!options.server.empty()) settings.serverUrl = options.server;
    SaveLoadData::khoaBiMat = settings.initialCipherKey;
    ComposeServerLinks(settings.serverUrl);
    Modules::linkChange = settings.linkRedirectUrl;

    if (auto error = AllLanguages::Load(engine::AssetPaths::Resolve("text/texts.tsv")))
        return "the text table is unusable: " + *error;
    TerrainCatalogueLoad track = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    if (!track.catalogue) return "the track catalogue is unusable: " + track.error;
    TerrainCatalogue::Current() = std::move(*track.catalogue);

    // No scene named is the real game's start (an unknown name never gets this far).
    if (options.dataDir.empty() && (options.bot || options.toolRun || !KeepsPlayerProgress(options.scene))) {
        // A test or tool scene, a tool run or a bot never touches the player's folder unless it is named.
        engine::Log::Write(options.bot ? "The bot" : options.toolRun ? std::string("This tool run") : "Scene " + options.scene,
                           ": saved progress stays in memory (name a folder with --data-dir)");
        store_ = engine::PreferenceStore::OpenInMemory();
    } else {
        dataDir_ = options.dataDir.empty() ? engine::DataFolder::Default() : std::filesystem::path(options.dataDir);
        engine::DeviceId::LoadOrCreate(dataDir_);
        // An unusable folder or disk gives a store in memory, which says why itself.
        store_ = engine::PreferenceStore::Open(dataDir_ / "preferences.db");
    }
    engine::PreferenceStore::SetCurrent(store_.get());
    return std::nullopt;
}
