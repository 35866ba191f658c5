#pragma once
// The pursuer: a stocky railway guard on a skeleton of his own (same bone names as the
// runner, about 4 tall), dressed by the character rig builder; his six clips; and the police
// car of the home scene.
#include "game/content/models/CharacterClips.h"

namespace model {

const Skeleton& PursuerSkeleton();
const CharacterLook& PursuerLook();  // code "P01", body code "NP1"

// The pursuer "Pursuer" under `parent`, facing +z with his feet at y = 0; the rig's Root is
// its only child, so hiding the direct children hides him.
engine::GameObject* BuildPursuer(engine::GameObject* parent);

// Authored for his clip speed 0.75 (the idle at the menu's speed 1).
struct PursuerClips {
    engine::AnimationClipPtr aniRun;        // looping chase
    engine::AnimationClipPtr aniJump;       // once, ends ready to land
    engine::AnimationClipPtr aniFall;       // once
    engine::AnimationClipPtr aniStun;       // once: skids to a stop, ends bent over panting
    engine::AnimationClipPtr aniAttack;     // once: lunges and grabs, ends holding on
    engine::AnimationClipPtr aniIdleStart;  // looping: hands on hips, tapping a foot

    ClipList All() const;
};
const PursuerClips& PursuerClipSet();

// About 8 long (nose at +z), 3.4 wide, wheels on y = 0. Children: "Body"; glowing "LightRed",
// "LightBlue" (the roof bar, for a flasher to toggle) and "Headlights"; "WheelFL", "WheelFR",
// "WheelRL", "WheelRR" at their axles, to spin about their local x.
engine::GameObject* BuildPoliceCar(engine::GameObject* parent);

}  // namespace model
