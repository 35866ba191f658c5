#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

// One track segment: what the stream needs to know about it (code, length, variants, whether a
// run may restart on it) and its content, which must look fresh every time the pooled segment
// is placed again. `GetStart` records where everything sits; `Restart` puts it all back, hides
// the alternatives and lets each obstacle and item decide again, at once or a few per frame.
class TerrainInformation : public engine::Behaviour<TerrainInformation> {
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;  // along z; the reference point is the centre
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    engine::Ref<engine::GameObject> objectTwoSide;    // side decoration, dropped at the lowest effects level
    engine::Ref<engine::GameObject> containDisplays;  // children: shown content
    engine::Ref<engine::GameObject> containInsteads;  // children: alternatives
    engine::Ref<engine::GameObject> coinDisplays;     // grandchildren: shown content
    engine::Ref<engine::GameObject> coinInsteads;     // grandchildren: alternatives
    std::vector<engine::Ref<engine::GameObject>> listObjectChilds;

    std::vector<engine::Ref<engine::GameObject>> listDisplays;
    std::vector<engine::Ref<engine::GameObject>> listInsteads;
    std::vector<engine::Vector3> listOriginPointDisplays;
    std::vector<engine::Vector3> listOriginPointInsteads;

    int runReset = 0;
    int typeReset = 0;  // 0 hiding alternatives, 1 restoring shown content
    bool startReset = false;
    int handelPerTime = 10;  // objects handled per frame in a spread reset

    void GetStart();
    void Restart(bool handleSafe);
    void Update() override;

private:
    void RestoreInstead(std::size_t k);
    void RestoreDisplay(std::size_t k);
};
