#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/GameFlowParts.h"
#include "game/track/ItemKinds.h"

// An item's life on the track: whether it shows when its segment (or the obstacle it stands in
// for) is placed, when a coin's model is revealed, and when it leaves behind the runner. What an
// item does when the runner takes it belongs to the runner.
//
// Coins and elevated items keep their models as children; an active first child means the item
// has been revealed. `meshShow` is the part that spins.
class ItemInformation : public engine::Behaviour<ItemInformation>, public IClearableItem {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    engine::Ref<engine::GameObject> objectOther;  // shown instead when the item stays away
    engine::Ref<engine::GameObject> pointFllow;   // nextGate: what the camera follows for a moment
    engine::Ref<engine::GameObject> meshShow;
    float speedRotate = 50.0f;  // degrees per second about the vertical axis
    bool heightItem = false;    // airborne: shown only while the runner flies
    static constexpr float kAirborneGoneBehind = 3.0f;  // units behind the runner
    std::string valueText;      // challenge letter
    int indexText = -1;

    bool checkShowItems = false;  // children still wait to be revealed
    bool startNow = false;        // set up for the current pass

    // Decides, for this placement, whether the item shows or hands over to its alternative.
    void CallStart();
    void ResetItem() override;
    bool keptOnRevive() const override;
    void FixedUpdate() override;
    // Reveals a waiting coin or elevated item once it is close ahead.
    void UpdateShowItems();

    // Restarts whatever `other` is: an obstacle decides for itself, an item sets itself up, a
    // group restarts each of its items.
    static void StartAlternative(engine::GameObject& other);

    // A goal item makes now, hidden, the copy of each model it may wear in the coming run.
    void PrepareGoalModels();

private:
    // The copy of `model` kept under this item, made hidden the first time.
    engine::GameObject& ModelCopy(engine::GameObject& model);
    bool RevealsOnlyLater() const { return typeItem == TypeItems::coin || heightItem; }
    // Letters and mission items take the model of what is being collected now; false when
    // there is nothing for this one to stand for.
    bool WearGoalModel();
    void SetChildrenActive(bool active);
};
