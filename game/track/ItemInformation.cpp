/*
 * Decides at each placement whether a track item appears, which model it wears and when it leaves.
 * CallStart runs the checks and either deactivates the object or sets startNow, which FixedUpdate
 * needs before it spins the model, retires the item behind the runner or reveals hidden children
 * through UpdateShowItems. Goal items take their look from the challenge and mission lists in
 * Modules, through copies kept as children. PrepareGoalModels can make those copies ahead, so that
 * a placement only has to switch them.
 */
#include "game/track/ItemInformation.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/track/BarrierController.h"
#include "game/track/HighItemsController.h"
#include "game/track/TrackPartners.h"

#include <algorithm>

namespace {

// The near-start rule shared with obstacles: nothing appears right in front of a runner who is
// about to start.
enum class StartRule { go, nearCheck, hide };

// Maps the game state to a rule: a run in play places freely, the states before it check the
// distance, and any state not listed hides the item. bonusEffect places freely only while useBonus
// is set.
StartRule RuleForState() {
    switch (Modules::statusGame) {
        case StatusGame::play: return StartRule::go;
        case StatusGame::bonusEffect: return Modules::useBonus ? StartRule::go : StartRule::nearCheck;
        case StatusGame::flyScene:
        case StatusGame::menu:
        case StatusGame::start: return StartRule::nearCheck;
        default: return StartRule::hide;
    }
}

// Leaves out useJumper on purpose for its callers: ground items may still be placed during a jump,
// and UpdateShowItems tests the jumper separately for airborne ones.
bool Flying() { return Modules::useRocket || Modules::useCable; }

}  // namespace

// The replacement may be an obstacle, another item or a plain group. In a group only direct
// children are activated and started, and an item among them may still hide itself in its own
// CallStart.
void ItemInformation::StartAlternative(engine::GameObject& other) {
    other.SetActive(true);
    if (auto* obstacle = other.GetComponent<BarrierController>()) {
        obstacle->CallStart();
    } else if (auto* item = other.GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (engine::Transform* child : other.transform().children()) {
            child->gameObject().SetActive(true);
            if (auto* part = child->gameObject().GetComponent<ItemInformation>()) part->CallStart();
        }
    }
}

// Each failed check deactivates the object and returns before startNow is set. The percentage draw
// comes after the state, flight and goal checks, so an alternative is started only where this item
// itself would have been allowed.
void ItemInformation::CallStart() {
    if (Modules::gameGuide == "YES") {
        gameObject().SetActive(false);
        return;
    }
    const StartRule rule = RuleForState();
    // With a rangeTakeOff of 100, an item at z 100 stays hidden before the run and one at z 101
    // may appear.
    if (rule == StartRule::hide ||
        (rule == StartRule::nearCheck && transform().position().z <= Modules::rangeTakeOff)) {
        gameObject().SetActive(false);
        return;
    }
    if (Flying() && !heightItem) {
        gameObject().SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
        (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
        gameObject().SetActive(false);
        return;
    }
    // The draw is 0 to 99, so a percentShow of 30 keeps the item on 0 to 29 and hands over on 30
    // to 99; 100 always keeps it and 0 never does.
    if (engine::Random::Range(0, 100) >= percentShow) {
        if (objectOther) StartAlternative(*objectOther);
        gameObject().SetActive(false);
        return;
    }
    if (RevealsOnlyLater()) {
        SetChildrenActive(false);
        checkShowItems = true;
    }
    if (!WearGoalModel()) {
        gameObject().SetActive(false);
        return;
    }
    startNow = true;
}

// Returns false only for a challenge letter that can't be shown, which makes CallStart hide the
// item. Other types return true, with or without a new model.
bool ItemInformation::WearGoalModel() {
    engine::GameObject* model = nullptr;
    if (typeItem == TypeItems::challenge) {
        // The next letter the challenge needs; none left, or none to show, and it stays away.
        const std::size_t n = Modules::listTextColect.size();
        // The number of letters collected is also the index of the next one: with 2 of 5
        // collected, the item takes index 2, the third letter. Once all 5 are in, nothing is left
        // to offer.
        if (n >= Modules::listTextRequire.size()) return false;
        valueText = Modules::listTextRequire[n];
        indexText = static_cast<int>(n);
        for (const ListChallengeClass& letter : Modules::listChallenge)
            if (letter.value == valueText) {
                model = letter.model.get();
                break;
            }
        if (!model) return false;
    } else if (typeItem == TypeItems::missions) {
        const int k = Modules::indexItemMissions;
        if (k >= 0 && k < static_cast<int>(Modules::listMissions.size())) model = Modules::listMissions[k].model.get();
        if (!model) return true;  // keeps the stand-in it was built with
    } else {
        return true;
    }
    // Each model this item has shown stays under it, hidden while another shows.
    engine::GameObject& copy = ModelCopy(*model);
    if (meshShow && meshShow.get() != &copy) meshShow->SetActive(false);
    copy.SetActive(true);
    meshShow = &copy;
    return true;
}

// Copies are found by name among the direct children, so the name set below is what prevents a
// second copy next time, and two different models must not share a name. A new copy starts
// inactive, so preparing one shows nothing.
engine::GameObject& ItemInformation::ModelCopy(engine::GameObject& model) {
    for (engine::Transform* child : transform().children())
        if (child->gameObject().name == model.name) return child->gameObject();
    engine::GameObject* copy = engine().Instantiate(model, &gameObject());
    copy->name = model.name;
    copy->transform().localPosition = engine::Vector3(0.0f);
    copy->SetActive(false);
    return *copy;
}

// Makes a copy for every required letter, not just the next one, because which letter an item
// wears is settled only at its placement.
void ItemInformation::PrepareGoalModels() {
    if (typeItem == TypeItems::challenge) {
        for (const ListChallengeClass& letter : Modules::listChallenge)
            if (letter.model && std::find(Modules::listTextRequire.begin(), Modules::listTextRequire.end(), letter.value) !=
                                    Modules::listTextRequire.end())
                ModelCopy(*letter.model);
    } else if (typeItem == TypeItems::missions) {
        const int k = Modules::indexItemMissions;
        if (k >= 0 && k < static_cast<int>(Modules::listMissions.size()) && Modules::listMissions[k].model)
            ModelCopy(*Modules::listMissions[k].model);
    }
}

// Clearing startNow stops FixedUpdate from acting on the item until the next successful CallStart.
// The identity rotation undoes the spin gathered so far.
void ItemInformation::ResetItem() {
    startNow = false;
    if (meshShow) meshShow->transform().localRotation = engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

bool ItemInformation::keptOnRevive() const {
    return typeItem == TypeItems::nextGate || typeItem == TypeItems::startTunner || typeItem == TypeItems::endTunner;
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (engine::GameObject* mesh = meshShow.get(); mesh && mesh->activeInHierarchy()) {
        mesh->transform().Rotate({0.0f, speedRotate * engine::Time::fixedDeltaTime(), 0.0f});
    }
    // An airborne item goes as soon as the runner is past it: further back it would fly through
    // the camera that follows the runner up into the air.
    const float behind = heightItem ? kAirborneGoneBehind : Modules::rangeHireBack;
    // Only a run in play retires items, so in other states one stays where it is even behind the
    // limit.
    if (Modules::statusGame == StatusGame::play && transform().position().z <= -behind) {
        gameObject().SetActive(false);
        return;
    }
    if (RevealsOnlyLater()) UpdateShowItems();
}

// Reveals once per placement: clearing checkShowItems at the end keeps the effect and the
// activation from repeating every fixed step.
void ItemInformation::UpdateShowItems() {
    if (!startNow || !checkShowItems) return;
    const auto* carrier = gameObject().GetComponent<IItemCarrier>();
    if (carrier && carrier->carrying()) return;  // on its way to an attractor
    const bool trampoline = Modules::useJumper;
    // Airborne items wait for a jump or a flight, and ground items wait until no flight is on.
    // Returning early leaves checkShowItems set, so the test repeats next step.
    if (heightItem ? !(trampoline || Flying()) : Flying()) return;
    const float z = transform().position().z;
    const float runnerZ = Modules::mainCharacter ? Modules::mainCharacter->transform().position().z : 0.0f;
    // Reveals only ahead of the runner and within rangeShowCoin: with the runner at z 0 and a
    // range of 60, an item at 61 waits, one at 60 shows, and one at 0 or behind stays hidden.
    if (z > Modules::rangeShowCoin || z <= runnerZ) return;
    if (Modules::reducedEffect < 2 && Modules::statusGame == StatusGame::play)
        if (HighItemsController* effects = OnPoolOthers<HighItemsController>()) effects->PlayEffectCoin(gameObject());
    SetChildrenActive(true);
    checkShowItems = false;
}

void ItemInformation::SetChildrenActive(bool active) {
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(active);
}
