/*
 * Create gives the caller ownership of a unit and keeps a plain pointer to it, which the unit's
 * destructor removes through Forget, so the network must outlive its units. Load leads to Answer,
 * at once or through AdvanceAll, and the listener hears the outcome. Show and Close then play the
 * ad's appearance and end. The settings and counters belong to the network and are shared by its
 * units.
 */
#pragma once
// An advertising network that does what the test says: each load fails while `failuresLeft`
// counts down (and always with an empty identifier), answers after `loadFrames` calls of
// Advance, or never when `neverLoads`; a shown ad waits until the test closes it.
#include "game/ads/AdNetwork.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class ScriptedAdNetwork : public IAdNetwork {
public:
    // Counted across units: with 2, the next two answers fail whichever unit gives them. A failure
    // for an empty identifier uses one up too.
    int failuresLeft = 0;
    // With 0 the listener is called before Load returns; with 2 the second Advance answers.
    int loadFrames = 0;
    bool neverLoads = false;

    struct Record {
        AdKind kind;
        std::string identifier;
    };
    std::vector<Record> created;  // every ad made, in order
    int loads = 0, shows = 0;

    class Unit : public IAdUnit {
    public:
        Unit(ScriptedAdNetwork& network, std::string identifier, IAdListener& listener)
            : network_(network), identifier_(std::move(identifier)), listener_(listener) {}
        ~Unit() override { network_.Forget(this); }
        void Load() override {
            ++network_.loads;
            loaded_ = false;
            waiting_ = true;
            wait_ = network_.loadFrames;
            if (wait_ == 0) Answer();
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            ++network_.shows;
            loaded_ = false;
            showing_ = true;
            listener_.OnAdShown();
        }
        void Advance() {
            if (waiting_ && --wait_ <= 0) Answer();
        }
        // Does nothing unless the ad is showing, so a second close is not reported.
        void Close(bool toEnd) {
            if (!showing_) return;
            showing_ = false;
            listener_.OnAdClosed(toEnd);
        }
        bool showing() const { return showing_; }

    private:
        void Answer() {
            // The load stays waiting, so once the test clears neverLoads a later Advance can still
            // answer it.
            if (network_.neverLoads) return;
            // Cleared before the listener is called, so a new Load made from inside the callback
            // keeps its own waiting state.
            waiting_ = false;
            if (identifier_.empty() || network_.failuresLeft > 0) {
                if (network_.failuresLeft > 0) --network_.failuresLeft;
                listener_.OnAdFailed(identifier_.empty() ? "no identifier" : "no fill");
                return;
            }
            loaded_ = true;
            listener_.OnAdLoaded();
        }
        ScriptedAdNetwork& network_;
        std::string identifier_;
        IAdListener& listener_;
        bool loaded_ = false, waiting_ = false, showing_ = false;
        int wait_ = 0;
    };

    std::unique_ptr<IAdUnit> Create(AdKind kind, const std::string& identifier, IAdListener& listener) override {
        created.push_back({kind, identifier});
        auto unit = std::make_unique<Unit>(*this, identifier, listener);
        units_.push_back(unit.get());
        return unit;
    }

    // The live unit that is showing, if any.
    Unit* Showing() {
        for (Unit* u : units_)
            if (Alive(u) && u->showing()) return u;
        return nullptr;
    }
    void AdvanceAll() {
        for (Unit* u : units_)
            if (Alive(u)) u->Advance();
    }
    void Forget(const IAdUnit* unit) { std::erase(units_, unit); }

private:
    bool Alive(Unit* u) const { return std::find(units_.begin(), units_.end(), u) != units_.end(); }
    std::vector<Unit*> units_;
};
