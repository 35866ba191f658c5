#pragma once
#include "app/CommandLine.h"
#include "engine/platform/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace scoreserver {
class ScoreServer;
}

// What the game needs before its first scene: settings, the text table, the data folder with
// the device id and the preference store, and a score server (ours, when none is configured and
// the build has one). Installed for as long as this object lives.
class StartupServices {
public:
    StartupServices();  // out of line, where the server's type is known
    ~StartupServices();

    // Settings and the text table from the assets; a message when they are unusable.
    std::optional<std::string> LoadGameData(const CommandLine& options);
    // The track catalogue from the assets; a message when it is unusable. The splash needs none
    // of it, so the game's own start reads it once the first frame shows.
    static std::optional<std::string> LoadTrackCatalogue();
    // The data folder, the store and the score server, after LoadGameData; a message when
    // start-up cannot go on.
    std::optional<std::string> Start(const CommandLine& options);

    // Empty when the run keeps its saved progress in memory.
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
#ifdef ZV_WITH_LOCAL_SERVER
    // Our reference server on loopback, its database in the data folder (or a scratch folder
    // for a run that keeps nothing); "" when it cannot start.
    std::string StartEmbeddedServer();
    std::unique_ptr<scoreserver::ScoreServer> server_;
    std::filesystem::path scratch_;
#endif

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};
