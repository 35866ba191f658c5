#include "game/startup/LoadDataGame.h"

#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ScreenSleep.h"
#include "game/core/Modules.h"

#include <algorithm>

void LoadDataGame::Awake() {
    // Never sleep first, then the device's own setting, which is the one that stays.
    engine::ScreenSleep::Set(engine::ScreenSleep::Policy::NeverSleep);
    engine::ScreenSleep::Set(engine::ScreenSleep::Policy::SystemSetting);
    engine::Time::SetTimeScale(1.0f);

    if (engine::PreferenceStore* store = engine::PreferenceStore::Current()) {
        // Read and written under one lock: instances started together each count.
        int before = 0;
        const auto count = store->UpdateInt("SaveTotalUseGame", 0, [&](int stored) {
            before = stored;
            return std::min(stored + 1, kMaxLaunchCount);
        });
        Modules::totalUseGame = count.value_or(std::min(before + 1, kMaxLaunchCount));
        if (before == 0) {
            // The first launch starts the waiting time of the free rewards.
            Modules::SaveNewDateTime("GetSkis");
            Modules::SaveNewDateTime("GetKey");
        }
    }
    Modules::LoadDataSave();
    Modules::listResources = listResources;
}
