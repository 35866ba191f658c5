#pragma once
#include "game/content/models/Obstacles.h"

// Turns a model's collider boxes into colliders on their anchors, on the layer and with the
// obstacle data their kind calls for: ground is terrain to stand on, roofs and ramps are run
// onto, barriers always crash, walls are side walls, bodies count by where they are touched.
void AttachColliders(const model::WorldModel& model);
