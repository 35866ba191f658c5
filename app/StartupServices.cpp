/*
 * Prepares the state the game reads through globals: settings, texts, prices, track catalogue,
 * preference store and server links. LoadGameData comes first, since Start reads the server
 * address it leaves in GameSettings; LoadTrackCatalogue is static and can run at another time.
 * Start chooses between a data folder and memory, and dataDir_ carries that choice on to the
 * embedded server. The loading steps return a message on failure and nothing on success.
 */
#include "app/StartupServices.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/LocationService.h"
#include "game/content/GameScenes.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/economy/ShopPrices.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/ServerLinks.h"
#include "game/online/ServerRequest.h"
#include "game/persistence/SaveLoadData.h"
#include "game/track/TerrainCatalogue.h"
#ifdef ZV_WITH_LOCAL_SERVER
#include "tools/score-server/ScoreServer.h"
#endif

#include <unistd.h>

StartupServices::StartupServices() = default;

StartupServices::~StartupServices() {
    // The global pointer does not own the store, which is destroyed right after this body. It is
    // cleared only if it still points to ours, so a store installed later by someone else stays in
    // place.
    if (engine::PreferenceStore::Current() == store_.get()) engine::PreferenceStore::SetCurrent(nullptr);
#ifdef ZV_WITH_LOCAL_SERVER
    if (server_) {
        GameHttp().CloseIdleConnections();  // our server would wait for them to time out
        server_->Stop();
    }
    // After the server has stopped, because its database lies in this folder. scratch_ is empty
    // unless this run made a folder of its own.
    if (!scratch_.empty()) {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
#endif
}

// Returns at the first failure, and what earlier steps have set by then stays set.
std::optional<std::string> StartupServices::LoadGameData(const CommandLine& options) {
    GameSettings& settings = GameSettings::Current();
    if (auto error = settings.Load(engine::AssetPaths::Resolve("settings.json"))) return "settings: " + *error;
    // Has to follow Load, so that an address on the command line wins over the one in the file.
    if (!options.server.empty()) settings.serverUrl = options.server;
    settings.adNetwork = options.adNetwork;
    SaveLoadData::khoaBiMat = settings.initialCipherKey;
    // An empty location is allowed and leaves the location service unconfigured here.
    if (!settings.location.empty()) {
        auto position = engine::LocationService::Parse(settings.location.c_str());
        if (!position) return "settings: 'location' must be \"latitude,longitude\" in degrees, not \"" + settings.location + "\"";
        engine::LocationService::Configure(position);
    }
    Modules::linkChange = settings.linkRedirectUrl;

    if (auto error = AllLanguages::Load(engine::AssetPaths::Resolve("text/texts.tsv")))
        return "the text table is unusable: " + *error;
    if (auto error = ShopPrices::LoadCurrent()) return "the shop's prices are unusable: " + *error;
    return std::nullopt;
}

std::optional<std::string> StartupServices::LoadTrackCatalogue() {
    TerrainCatalogueLoad track = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    if (!track.catalogue) return "the track catalogue is unusable: " + track.error;
    // Replaces the contents of the shared catalogue. A failed load has returned above, so the
    // catalogue in use is then untouched.
    TerrainCatalogue::Current() = std::move(*track.catalogue);
    return std::nullopt;
}

std::optional<std::string> StartupServices::Start(const CommandLine& options) {
    GameSettings& settings = GameSettings::Current();

    // No scene named is the real game's start (an unknown name never gets this far).
    if (options.dataDir.empty() && (options.bot || options.toolRun || !KeepsPlayerProgress(options.scene))) {
        // A test or tool scene, a tool run or a bot never touches the player's folder unless it is named.
        engine::Log::Write(options.bot ? "The bot" : options.toolRun ? std::string("This tool run") : "Scene " + options.scene,
                           ": saved progress stays in memory (name a folder with --data-dir)");
        // dataDir_ stays empty on this path; StartEmbeddedServer takes that as the sign to use a
        // scratch folder.
        store_ = engine::PreferenceStore::OpenInMemory();
        engine::DeviceId::ForThisRun();
    } else {
        // A named folder wins even for a bot, a tool run or a test scene.
        dataDir_ = options.dataDir.empty() ? engine::DataFolder::Default() : std::filesystem::path(options.dataDir);
        engine::DeviceId::LoadOrCreate(dataDir_);
        // An unusable folder or disk gives a store in memory, which says why itself.
        store_ = engine::PreferenceStore::Open(dataDir_ / "preferences.db");
    }
    // Installed before the server is started, and taken back by the destructor.
    engine::PreferenceStore::SetCurrent(store_.get());
    // Only the game's own scenes talk to a server; the test and tool scenes start none.
    if (settings.serverUrl.empty() && KeepsPlayerProgress(options.scene)) {
#ifdef ZV_WITH_LOCAL_SERVER
        // May come back empty when the server cannot start. That does not stop the start-up: the
        // game runs on without its online data.
        settings.serverUrl = StartEmbeddedServer();
#else
        return "no score server is configured, and this build has none of its own: set \"serverUrl\" in "
               "settings.json (or pass --server URL)";
#endif
    }
    // Comes last, when the address is settled: from the settings, the command line or the embedded
    // server. For a test or tool scene it may still be empty.
    ComposeServerLinks(settings.serverUrl);
    return std::nullopt;
}

#ifdef ZV_WITH_LOCAL_SERVER
// Picks a place for the database, starts the server and returns its address. Needs dataDir_ to be
// decided already.
std::string StartupServices::StartEmbeddedServer() {
    std::error_code ec;
    std::filesystem::path db;
    if (!dataDir_.empty()) {
        db = dataDir_ / "scores.db";
    } else {
        // A run that keeps nothing gets a board of its own, gone when it ends.
        scratch_ = std::filesystem::temp_directory_path(ec) /
                   ("zorbavel-scores-" + std::to_string(::getpid()));
        // The process id in the name keeps two runs at the same time from sharing a board.
        std::filesystem::create_directories(scratch_, ec);
        db = scratch_ / "scores.db";
    }
    scoreserver::ScoreServer::Options options;
    options.db = db.string();
    options.log = [](std::string_view line) { engine::Log::Write("Score server: ", line); };
    options.catalogue = engine::AssetPaths::Resolve("server");
    options.config = engine::AssetPaths::Resolve("server/remote-config.json");
    options.workers = 4;
    options.connections = 2;
    std::string error;
    server_ = scoreserver::ScoreServer::Start(options, &error);
    if (!server_) {
        engine::Log::Write("Score server: not started (", error, "); leaderboards, missions and challenges stay empty");
        // Start passes the empty address on, so a server that fails costs the online features and
        // not the run.
        return "";
    }
    // The port is asked of the running server, since the options above name none.
    return "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
}
#endif
