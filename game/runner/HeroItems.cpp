// What happens when the runner touches an item of the track; what each kind then does is
// RunFunctionItem's.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemInformation.h"

namespace {

void EatEffect(const engine::Vector3& at) {
    if (HighItemsController* effects = OnPoolOthers<HighItemsController>()) effects->PlayEffectEatItems(at);
    Modules::PlayAudioClipFree(Modules::audioEatCoin, false);
}

}  // namespace

// The total goes up before the label is written, so the label shows the new count. The coin object
// isn't touched here: OnTriggerEnter resets and hides it before calling.
void HeroController::CollectCoin(const engine::Vector3& at, int lane) {
    if (HighItemsController* effects = OnPoolOthers<HighItemsController>()) effects->PlayEffectEatCoins(at);
    Modules::PlayAudioClipFree(Modules::audioEatCoin, true);
    ++Modules::coinPlayer;
    if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
    GameEvents::Post(event::ItemCollected{ToString(TypeItems::coin), lane});
}

void HeroController::OnTriggerEnter(engine::Collider& other) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    engine::GameObject& object = other.gameObject();
    auto* item = object.GetComponent<ItemInformation>();
    // An object already switched off is ignored, so a further contact with a coin or balloon that
    // was just collected does nothing.
    if (!item || !object.activeInHierarchy()) return;
    // Position and kind are copied before ResetItem and SetActive run, so the effect, the event
    // and RunFunctionItem work from the values at the moment of touch.
    const engine::Vector3 at = object.transform().position();
    const TypeItems kind = item->typeItem;
    switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
        SetPosition(at);
        EatEffect(at);
        item->ResetItem();
        break;
    case TypeItems::balloon: {
        SetPosition(at);
        // The runner's own copy hangs on it for the flight: made at the first balloon, kept after.
        CancelInvoke("DestroyBalloon");
        engine::GameObject* copy = myHotAirBalloon.get();
        if (!copy) {
            copy = engine::Engine::Current()->Instantiate(object);
            // The clone brings the item's collider and ItemInformation along, so both are switched
            // off to keep it from acting as one more item to collect.
            if (auto* collider = copy->GetComponent<engine::Collider>()) collider->SetEnabled(false);
            if (auto* copied = copy->GetComponent<ItemInformation>()) copied->SetEnabled(false);
            myHotAirBalloon = copy;
        }
        copy->transform().SetParent(&transform(), true);
        copy->transform().SetPositionAndRotation(object.transform().position(), object.transform().rotation());
        // DestroyBalloon leaves a kept copy inactive, so reuse has to switch it on again.
        copy->SetActive(true);
        item->ResetItem();
        object.SetActive(false);
        break;
    }
    case TypeItems::coin:
        if (MoveToMagnet::InFlight(object)) return;
        if (object.transform().childCount() == 0 || !object.transform().GetChild(0)->gameObject().activeSelf()) return;
        item->ResetItem();
        object.SetActive(false);
        // Leaves before the shared tail, because CollectCoin posts its own ItemCollected; going on
        // would post it twice.
        return CollectCoin(at, numberLaneNew);
    case TypeItems::nextGate:
        // The camera follows the gate's point until SetBackObjectFollow is invoked two seconds
        // later, and itemCamera remembers the detached object. A gate without that point does
        // nothing.
        if (engine::GameObject* follow = item->pointFllow.get()) {
            itemCamera = &object;
            object.transform().SetParent(nullptr, true);
            if (CameraController* camera = FollowCamera()) {
                camera->objectFollow = follow;
                camera->timeFollow = 0.5f;
            }
            Invoke("SetBackObjectFollow", 2.0f);
        }
        return;
    case TypeItems::startTunner: Modules::SetAllowHoverbike(false); return;
    case TypeItems::endTunner: Modules::SetAllowHoverbike(true); return;
    case TypeItems::challenge:
        // Text and index are stored before the shared branch below resets the item.
        valueChallenge = item->valueText;
        indexChallenge = item->indexText;
        [[fallthrough]];
    default:
        EatEffect(at);
        item->ResetItem();
        object.SetActive(false);
        break;
    }
    GameEvents::Post(event::ItemCollected{ToString(kind), numberLaneNew});
    RunFunctionItem(kind, at.x, false);
}
