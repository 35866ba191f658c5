#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"

class TerrainController;

// The track's pools on the loading screen's persistent objects: the segments of this launch's
// catalogue (built while the bar fills) and the airborne trail with its effects.
void InstallTrackPools(engine::GameObject& poolTerrains, engine::GameObject& poolOthers);

// The streamed track on the main camera. A scene started without the loading screen makes the
// pools here, and builds them at once.
TerrainController* InstallStreamedTrack(engine::Engine& engine, engine::GameObject& camera);

// A tool for looking at one scene of the catalogue: every run (and the home screen) shows it
// from its start instead of where the stream stands. Survives scene loads.
class ShowTrackScene : public engine::Behaviour<ShowTrackScene> {
public:
    int indexScene = 0;
    void Update() override;

private:
    bool shownInRun_ = false;
    bool shownInMenu_ = false;
};
