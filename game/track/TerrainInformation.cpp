/*
 * Returns a pooled segment's content to its recorded state so the segment can be placed again.
 * GetStart gathers the objects into two lists and notes their local positions; it has to run
 * before Restart, because restoring walks those lists and reads the positions by the same index.
 * Restart then either does the whole job within the call or only arms a reset that Update carries
 * out in slices, with runReset as the cursor and typeReset as the phase.
 */
#include "game/track/TerrainInformation.h"

#include "engine/core/Transform.h"
#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "game/track/ItemInformation.h"

namespace {

using Objects = std::vector<engine::Ref<engine::GameObject>>;

void AppendChildren(engine::GameObject* parent, Objects& into) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children()) into.emplace_back(&child->gameObject());
}

void AppendGrandchildren(engine::GameObject* parent, Objects& into) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children()) AppendChildren(&child->gameObject(), into);
}

bool IsContent(const engine::GameObject& object) {
    return object.GetComponent<BarrierController>() || object.GetComponent<ItemInformation>();
}

std::vector<engine::Vector3> LocalPositions(const Objects& objects) {
    std::vector<engine::Vector3> points;
    points.reserve(objects.size());
    for (const auto& object : objects) points.push_back(object->transform().localPosition);
    return points;
}

}  // namespace

void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    AppendChildren(containDisplays.get(), listDisplays);
    AppendChildren(containInsteads.get(), listInsteads);
    AppendGrandchildren(coinDisplays.get(), listDisplays);
    AppendGrandchildren(coinInsteads.get(), listInsteads);
    // An extra that is itself an obstacle or item is restored directly; one that is neither counts
    // as a container, and its children are restored instead.
    for (const auto& extra : listObjectChilds) {
        if (!extra) continue;
        if (IsContent(*extra))
            listDisplays.push_back(extra);
        else
            AppendChildren(extra.get(), listDisplays);
    }
    // Taken once both lists are complete, so index k means the same object in a list and in its
    // positions. Calling this after content has moved would make the moved places the new origin.
    listOriginPointDisplays = LocalPositions(listDisplays);
    listOriginPointInsteads = LocalPositions(listInsteads);
}

void TerrainInformation::RestoreInstead(std::size_t k) {
    engine::GameObject* object = listInsteads[k].get();
    if (!object) return;
    object->SetActive(false);
    object->transform().localPosition = listOriginPointInsteads[k];
}

void TerrainInformation::RestoreDisplay(std::size_t k) {
    engine::GameObject* object = listDisplays[k].get();
    if (!object) return;
    object->transform().localPosition = listOriginPointDisplays[k];
    object->SetActive(true);
    // Comes after SetActive(true), so a decision made in CallStart to stay hidden is not
    // overwritten.
    if (auto* obstacle = object->GetComponent<BarrierController>())
        obstacle->CallStart();
    else if (auto* item = object->GetComponent<ItemInformation>())
        item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
    // Rewinding the cursor and phase makes a reset interrupted halfway begin again with the
    // alternatives.
    if (handleSafe) {
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    // Drops a spread reset still under way, which would otherwise restore objects a second time in
    // later frames.
    startReset = false;
    // Every alternative is hidden before any obstacle decides, so one that stays away can show
    // its alternative without it being hidden again.
    for (std::size_t k = 0; k < listInsteads.size(); ++k) RestoreInstead(k);
    for (std::size_t k = 0; k < listDisplays.size(); ++k) RestoreDisplay(k);
}

void TerrainInformation::Update() {
    if (!startReset || handelPerTime < 1) return;
    // Changing phase and finishing each use up one turn. With 10 per frame, 4 alternatives and 12
    // displays, the first frame hides 4, switches phase and restores 5; the second restores 7 and
    // ends.
    for (int n = 0; n < handelPerTime; ++n) {
        if (typeReset == 0) {
            if (static_cast<std::size_t>(runReset) < listInsteads.size()) {
                RestoreInstead(static_cast<std::size_t>(runReset++));
            } else {
                runReset = 0;
                typeReset = 1;
            }
        } else if (static_cast<std::size_t>(runReset) < listDisplays.size()) {
            RestoreDisplay(static_cast<std::size_t>(runReset++));
        } else {
            startReset = false;
            runReset = 0;
            typeReset = 0;
            return;
        }
    }
}
