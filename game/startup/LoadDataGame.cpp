#include "game/startup/LoadDataGame.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ScreenSleep.h"
#include "game/core/Modules.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kLaunchCounter = "SaveTotalUseGame";

// The launches the stored counter says came before this one: 0 when there is no counter (the
// first launch ever), none when there is one that does not read as a count.
std::optional<int> LaunchesBefore(const engine::PreferenceStore& store) {
    if (!store.HasKey(kLaunchCounter)) return 0;
    const int stored = store.GetInt(kLaunchCounter, -1);
    if (stored < 0) return std::nullopt;
    return stored;
}

int ThisLaunch(std::optional<int> before) {
    // A damaged counter was written by some launch before this one.
    if (!before) return 2;
    return std::min(*before + 1, LoadDataGame::kMaxLaunchCount);
}

}  // namespace

void LoadDataGame::Awake() {
    // Never sleep first, then the device's own setting, which is the one that stays.
    engine::ScreenSleep::Set(engine::ScreenSleep::Policy::NeverSleep);
    engine::ScreenSleep::Set(engine::ScreenSleep::Policy::SystemSetting);
    engine::Time::SetTimeScale(1.0f);

    if (engine::PreferenceStore* store = engine::PreferenceStore::Current()) {
        // Read and written under one lock: instances started together each count.
        std::optional<int> before;
        bool counted = false;
        store->Transact([&] {
            before = LaunchesBefore(*store);
            counted = true;
            store->SetInt(kLaunchCounter, ThisLaunch(before));
        });
        // Without the lock the counter is still read, and this launch goes uncounted.
        if (!counted) before = LaunchesBefore(*store);
        if (!before)
            engine::Log::Line("Saved progress: the launch counter does not read as a count; this launch counts as the second");
        Modules::totalUseGame = ThisLaunch(before);
        if (before == 0) {
            // The first launch starts the waiting time of the free rewards.
            Modules::SaveNewDateTime("GetSkis");
            Modules::SaveNewDateTime("GetKey");
        }
    }
    Modules::LoadDataSave();
    Modules::listResources = listResources;
}
