#pragma once
// Saved progress of a data folder as the game sees it: the game's own start-up opens the store
// and loads the progress into Modules, `use` reads or changes it through the game's writers,
// and the game state goes back to its initial values afterwards.
#include "app/CommandLine.h"
#include "app/StartupServices.h"
#include "game/core/Modules.h"

#include <gtest/gtest.h>

#include <filesystem>

template <class Use>
void WithSavedProgress(const std::filesystem::path& dataDir, Use&& use) {
    CommandLine options;
    options.dataDir = dataDir.string();
    StartupServices services;
    const auto failure = services.Start(options);
    ASSERT_FALSE(failure) << *failure;
    Modules::LoadDataSave();
    use();
    Modules::RestoreInitialValues();
}
