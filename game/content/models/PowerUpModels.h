#pragma once
// The power-up models the runner wears, and where each sits on every character body.
// Each model is built around the bone of the character rig that carries it: the sneakers
// around the ankles (FootL, FootR), the magnet with its bend in the right fist (HandR), the
// jetpack behind the chest (Chest), the hoverbike and a board with their footboard or deck
// top under the soles (Root).
#include "game/content/models/Letters.h"
#include "game/core/ItemAddHero.h"

#include <string>
#include <vector>

namespace model {

// What the runner attaches, by the name it gives the copy (Modules.SetModelUseItem).
enum class Wearable { ShoeLeft, ShoeRight, Magnet, Rocket, Cable, Skis };
const std::vector<Wearable>& Wearables();
const char* WearableName(Wearable wearable);

// Every body code of the character catalogue, in its order ("N01".."N07").
std::vector<std::string> BodyCodes();

// One record per body code for `wearable`: bone, offset, turn and scale.
std::vector<SetupItemBody> AttachmentRecords(Wearable wearable);

PropMeshes SneakerMeshes(bool left);
PropMeshes MagnetMeshes();
PropMeshes JetpackMeshes();
PropMeshes HoverbikeMeshes();
// Shared by every copy of the model (SharedLook); the board one is the default board "001".
PropMeshes WearableMeshes(Wearable wearable);

// The template named WearableName(wearable) under `parent`, with its ItemAddHero records.
// The board templates are BuildBoard's (Boards.h).
engine::GameObject* BuildPowerUp(Wearable wearable, engine::GameObject* parent);

}  // namespace model
