/*
 * Connects ad units to the platform's ad bridge by integer handles. Create asks the bridge for an
 * ad and files its listener under the handle; Load and Show pass straight through, and what comes
 * of them is heard when Poll takes the bridge's reports and calls the listener filed for each
 * handle. Destroying a unit takes its listener out again.
 */
#include "game/ads/AndroidAdNetwork.h"

#if defined(__ANDROID__)
#include "engine/platform/NativeAds.h"

#include <map>
#include <vector>

namespace {

class AndroidAdNetwork : public IAdNetwork {
public:
    explicit AndroidAdNetwork(std::string network) : network_(std::move(network)) {}

    class Ad : public IAdUnit {
    public:
        Ad(AndroidAdNetwork& owner, int handle) : owner_(owner), handle_(handle) {}
        ~Ad() override {
            // The entry holds a bare pointer; left behind, it would let Poll call a listener that
            // may be gone.
            owner_.listeners_.erase(handle_);
            engine::native_ads::Destroy(handle_);
        }
        void Load() override { engine::native_ads::Load(handle_); }
        bool IsLoaded() const override { return engine::native_ads::IsLoaded(handle_); }
        void Show() override { engine::native_ads::Show(handle_); }

    private:
        // The network must outlive its ads, since their destructor edits its map; the controller's
        // slots are declared after its networks and so are destroyed first.
        AndroidAdNetwork& owner_;
        int handle_;
    };

    // An ad the bridge could not make fails every load, as an SDK does with a bad identifier.
    class Missing : public IAdUnit {
    public:
        explicit Missing(IAdListener& listener) : listener_(listener) {}
        // Answers from inside Load; the slot sets a retry time instead of loading at once, so this
        // does not recurse.
        void Load() override { listener_.OnAdFailed("the ad bridge is missing"); }
        bool IsLoaded() const override { return false; }
        void Show() override {}

    private:
        IAdListener& listener_;
    };

    std::unique_ptr<IAdUnit> Create(AdKind kind, const std::string& identifier, IAdListener& listener) override {
        const int handle = engine::native_ads::Create(network_, kind == AdKind::rewarded, identifier);
        if (handle <= 0) return std::make_unique<Missing>(listener);
        // Filed before the ad is handed out, so its first report finds the listener.
        listeners_[handle] = &listener;
        return std::make_unique<Ad>(*this, handle);
    }

    void Poll() override {
        reports_.clear();
        engine::native_ads::TakeReports(reports_);
        for (const auto& report : reports_) {
            // A report for an ad that is gone (replaced since) has no one to hear it.
            const auto found = listeners_.find(report.ad);
            if (found == listeners_.end()) continue;
            IAdListener& listener = *found->second;
            switch (report.event) {
                case engine::native_ads::Event::loaded: listener.OnAdLoaded(); break;
                case engine::native_ads::Event::failed: listener.OnAdFailed(report.error); break;
                case engine::native_ads::Event::shown: listener.OnAdShown(); break;
                case engine::native_ads::Event::closed: listener.OnAdClosed(false); break;
                case engine::native_ads::Event::closedWatched: listener.OnAdClosed(true); break;
            }
        }
    }

private:
    std::string network_;
    std::map<int, IAdListener*> listeners_;
    std::vector<engine::native_ads::Report> reports_;
};

}  // namespace

std::shared_ptr<IAdNetwork> MakeAndroidAdNetwork(const std::string& network) {
    return std::make_shared<AndroidAdNetwork>(network);
}
#endif
