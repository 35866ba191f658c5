/*
 * Flies a coin to its attractor and puts it back where it belongs. Launch fills in the settings
 * and enables the component, OnEnable detaches the coin, FixedUpdate moves it, and DestroyMe
 * returns it to its segment, hidden and ready for reuse.
 */
#include "game/runner/MoveToMagnet.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"
#include "game/track/ItemInformation.h"

#include <memory>

// Having the component proves nothing, since coins keep it between flights; being enabled does.
bool MoveToMagnet::InFlight(const engine::GameObject& coin) {
    const auto* flight = coin.GetComponent<MoveToMagnet>();
    return flight && flight->enabled();
}

void MoveToMagnet::Launch(engine::GameObject& coin, engine::GameObject& target, float speedMove, float radiusEnd) {
    auto* flight = coin.GetComponent<MoveToMagnet>();
    // Enabled below, after its settings: the flight starts where the coin rests, its segment
    // noted to take it back.
    if (flight) flight->SetEnabled(false);
    else flight = AttachDisabled(coin);
    flight->myMagnet = &target;
    flight->speedMove = speedMove;
    flight->radiusEnd = radiusEnd;
    flight->SetEnabled(true);
}

namespace {

void ReadyCoinsUnder(engine::GameObject& object) {
    if (const auto* item = object.GetComponent<ItemInformation>();
        item && item->typeItem == TypeItems::coin && !object.GetComponent<MoveToMagnet>())
        MoveToMagnet::AttachDisabled(object);
    // Goes on below coins too, and through hidden objects.
    for (engine::Transform* child : object.transform().children()) ReadyCoinsUnder(child->gameObject());
}

}  // namespace

MoveToMagnet* MoveToMagnet::AttachDisabled(engine::GameObject& coin) {
    auto flight = std::make_unique<MoveToMagnet>();
    flight->SetEnabled(false);  // attached disabled: no flight starts
    // The coin owns the flight from here; the returned pointer is only borrowed.
    return static_cast<MoveToMagnet*>(coin.AttachComponent(std::move(flight)));
}

void MoveToMagnet::ReadyEveryCoin(const engine::Engine& engine) {
    for (engine::GameObject* root : engine.roots()) ReadyCoinsUnder(*root);
}

void MoveToMagnet::OnEnable() {
    // The component is reused, so the last flight's end mark has to be cleared.
    done_ = false;
    engine::Transform* parent = transform().parent();
    oldParent = parent ? &parent->gameObject() : nullptr;
    transform().SetParent(nullptr, true);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    if (done_) return;
    engine::GameObject* target = myMagnet.get();
    // A lost or hidden target, or the end of the run, sends the coin back without counting it.
    if (!target || !target->activeInHierarchy() || Modules::statusGame == StatusGame::over) return DestroyMe();
    const engine::Vector3 to = target->transform().position() - transform().position();
    const float distance = glm::length(to);
    // Tested before the division below, so a coin exactly on its target is collected and not
    // divided by zero. Steps are capped at the distance left: at 0.3 away with speed 0.4 it moves
    // 0.3.
    if (distance <= radiusEnd) {
        const HeroController* runner = OnMainCharacter<HeroController>();
        HeroController::CollectCoin(transform().position(), runner ? runner->numberLaneNew : 0);
        return DestroyMe();
    }
    // Not scaled by time: a coin closes in at the same pace whatever the frame rate.
    transform().SetPosition(transform().position() + to / distance * std::min(speedMove, distance));
}

// Destroys nothing despite its name. The coin rejoins its segment before its item is reset; if
// that segment is gone, it stays at the root, hidden.
void MoveToMagnet::DestroyMe() {
    if (done_) return;
    done_ = true;
    if (engine::GameObject* parent = oldParent.get()) transform().SetParent(&parent->transform(), true);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
    if (auto* item = GetComponent<ItemInformation>()) item->ResetItem();
    gameObject().SetActive(false);
    SetEnabled(false);
}
