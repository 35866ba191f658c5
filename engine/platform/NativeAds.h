#pragma once
// The phone's advertising SDKs, reached through the Java class com.zorbavel.game.AdsBridge that
// the phone build packs with them. Android only: the desktop has no such SDKs.
#if defined(__ANDROID__)
#include <string>
#include <vector>

namespace engine::native_ads {

enum class Event { loaded = 0, failed = 1, shown = 2, closed = 3, closedWatched = 4 };

struct Report {
    int ad = 0;
    Event event = Event::failed;
    std::string error;
};

// Makes an ad of `network` ("google", "facebook"), rewarded or interstitial, for `identifier`;
// its handle (> 0), or 0 when the bridge is missing.
int Create(const std::string& network, bool rewarded, const std::string& identifier);
void Load(int ad);
bool IsLoaded(int ad);
void Show(int ad);
void Destroy(int ad);
// What the SDKs reported since the last call, oldest first. They report on their own thread;
// the game takes the reports on its main loop.
void TakeReports(std::vector<Report>& out);

}  // namespace engine::native_ads
#endif
