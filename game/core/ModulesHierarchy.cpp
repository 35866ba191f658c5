/*
 * Finds objects by name below a given object, sets layers across a subtree, and puts item models
 * on a character's bones. The name search underlies the item code: it finds the bone to attach to,
 * and later finds the attached copy by its item name. A copy's own active flag is the record of
 * whether it is worn, so taking an item off only clears that flag.
 */
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"

using engine::GameObject;

// Searches depth first: a child, then its whole subtree, then the next sibling, so a deep match
// under the first child beats a direct second child. The starting object's own name is not
// compared, and hidden objects match too.
GameObject* Modules::GetChildGameObject(GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (engine::Transform* child : obj->transform().children()) {
        GameObject& candidate = child->gameObject();
        if (candidate.name == name) return &candidate;
        if (candidate.transform().childCount() > 0) {
            if (GameObject* found = GetChildGameObject(&candidate, name)) return found;
        }
    }
    return nullptr;
}

void Modules::SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren) {
    if (!parent) return;
    int layer = engine::Layers::NameToLayer(layerName);
    // Checked before the first write, so an unknown name leaves the whole subtree on its old
    // layers.
    if (layer < 0) {
        engine::Log::Write("SetLayer: no layer named ", layerName);
        return;
    }
    parent->layer = layer;
    if (!includeChildren) return;
    for (engine::Transform* child : parent->transform().children()) SetLayer(&child->gameObject(), layerName, true);
}

// A model is copied onto its bone once and kept there, shown while worn and hidden after: a run
// that wears it again creates nothing.
GameObject* Modules::SetModelUseItem(GameObject* tran, std::string_view codeBody, GameObject* itemAdd,
                                     std::string_view nameItem, bool autoScale) {
    if (!tran || !itemAdd) return nullptr;
    const auto* setup = itemAdd->GetComponent<ItemAddHero>();
    if (!setup) return nullptr;
    const SetupItemBody* entry = nullptr;
    for (const SetupItemBody& candidate : setup->setupItem) {
        if (candidate.codeBody == codeBody) {
            entry = &candidate;
            break;
        }
    }
    if (!entry) return nullptr;
    GameObject* bone = GetChildGameObject(tran, entry->nameBoneAdd);
    if (!bone) return nullptr;
    // Looks only at the bone's direct children. A kept copy is shown with the placement and scale
    // it already has; autoScale has no effect on it.
    for (engine::Transform* child : bone->transform().children()) {
        GameObject& kept = child->gameObject();
        if (kept.name == nameItem) {
            kept.SetActive(true);
            return &kept;
        }
    }
    GameObject* copy = engine::Instantiate(*itemAdd, bone->transform().position(), engine::Quaternion(1, 0, 0, 0));
    copy->name = std::string(nameItem);
    // Parent first: the position and angles written next are relative to the bone.
    copy->transform().SetParent(&bone->transform(), true);
    copy->transform().localPosition = entry->localPoint;
    copy->transform().SetLocalEulerAngles(entry->localAngle);
    // Multiplies instead of assigning, so it must run once per copy: a factor of 2 applied twice
    // would give 4.
    if (autoScale) copy->transform().localScale *= entry->localScale;
    copy->SetActive(true);
    return copy;
}

GameObject* Modules::WornModelUseItem(GameObject* tran, std::string_view nameItem) {
    GameObject* model = GetChildGameObject(tran, nameItem);
    return model && model->activeSelf() ? model : nullptr;
}

void Modules::RemoveModelUseItem(GameObject* tran, std::string_view nameItem) {
    if (GameObject* model = GetChildGameObject(tran, nameItem)) model->SetActive(false);
}

// Returns the model only if this call hid it, and null if it was absent or already hidden.
GameObject* Modules::HideModelUseItem(GameObject* tran, std::string_view nameItem) {
    GameObject* model = WornModelUseItem(tran, nameItem);
    if (model) model->SetActive(false);
    return model;
}
