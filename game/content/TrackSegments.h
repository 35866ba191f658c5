#pragma once
#include "game/runner/HeroTypes.h"
#include "engine/core/GameObject.h"
#include "game/track/TerrainCatalogue.h"

// Builds one segment of the catalogue as the stream pools it: the rails and the city on both
// sides, the side dressing (dropped at the lowest effects level), and the content, each
// obstacle with its controller and colliders and each item with its own life. An entry marked
// alternative becomes what the obstacle in its lane shows when it stays away; several such
// entries form one group. Returns the segment's root, under `parent`, with its
// TerrainInformation wired (content not yet collected).
engine::GameObject* BuildTrackSegment(const TerrainTemplate& segment, engine::GameObject& parent);

// How far above the rails the centre of a floating pick-up sits when its entry gives y = 0.
constexpr float kPickupLift = 1.2f;

// The trigger the runner touches to take an item (coins small, other items larger).
void AddPickupTrigger(engine::GameObject& item, TypeItems kind);
