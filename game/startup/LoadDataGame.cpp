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
        Modules::totalUseGame = store->GetInt("SaveTotalUseGame", 0);
        if (Modules::totalUseGame == 0) {
            // The first launch starts the waiting time of the free rewards.
            Modules::SaveNewDateTime("GetSkis");
            Modules::SaveNewDateTime("GetKey");
        }
        Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxLaunchCount);
        store->SetInt("SaveTotalUseGame", Modules::totalUseGame);
        store->Flush();
    }
    Modules::LoadDataSave();
    Modules::listResources = listResources;
}
