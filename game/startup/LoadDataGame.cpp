#include "game/startup/LoadDataGame.h"

#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ScreenSleep.h"
#include "game/core/Modules.h"

void LoadDataGame::Awake() {
    // Never sleep first, then the device's own setting, which is the one that stays.
    engine::ScreenSleep::Set(engine::ScreenSleep::Policy::NeverSleep);
    engine::ScreenSleep::Set(engine::ScreenSleep::Policy::SystemSetting);
    engine::Time::SetTimeScale(1.0f);

    Modules::LoadDataSave();
    if (engine::PreferenceStore::Current()) {
        // After the read, which takes the counter as the store holds it: without the lock this
        // launch is not written there, but it is still this launch.
        Modules::SaveTotalUseGame();
        if (Modules::totalUseGame == 1) {
            // The first launch starts the waiting time of the free rewards.
            Modules::SaveNewDateTime("GetSkis");
            Modules::SaveNewDateTime("GetKey");
        }
    }
    Modules::listResources = listResources;
}
