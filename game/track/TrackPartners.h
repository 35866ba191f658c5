#pragma once
// What the track offers the runner and asks of it. The runner's folder sits above the track's,
// so these are declared here and the runner implements or calls them; each is looked up where
// the scene keeps it and skipped when absent (a test track has no runner).

// The terrain stream's scene changes, on the main camera's object (TerrainController).
class ITerrainScenes {
public:
    virtual ~ITerrainScenes() = default;
    virtual void SetNewScene(int index) = 0;  // -1: the next scene of the sequence
    virtual void SetBonusScene() = 0;
};

// The runner's probe of the ground under it, on Modules::mainCharacter (HeroController).
class IRunnerGround {
public:
    virtual ~IRunnerGround() = default;
    virtual float GetGroundNear() = 0;  // the height of the track bed below the runner, or 0
};

// What carries an item off its segment (the magnet's coin flight): while it carries, the item
// neither reveals nor retires itself.
class IItemCarrier {
public:
    virtual ~IItemCarrier() = default;
    virtual bool carrying() const = 0;
};
