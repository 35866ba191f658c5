#pragma once
// The playable characters: one jointed rig, dressed per character from a data record.
//
// A character is a root object (the runner's body, moved by physics) with this bone tree
// below it; every bone is an empty Node, its meshes are children named "<Bone>Mesh":
//
//   Root                                  whole-body offset and turn (flips, falls); boards sit here
//   Root/Hips                             pelvis; legs hang from it
//   Root/Hips/Spine                       belly
//   Root/Hips/Spine/Chest                 torso; jetpack and guitar sit here
//   Root/Hips/Spine/Chest/Neck
//   Root/Hips/Spine/Chest/Neck/Head       head, hair, hats
//   Root/Hips/Spine/Chest/ArmL            upper arm, then ForeArmL, then HandL (R mirrors it)
//   Root/Hips/UpLegL                      thigh, then LegL (shin), then FootL (R mirrors it)
//
// Limbs hang straight down at rest; the figure faces +z, its left side is -x, feet at y = 0.
// Clip conventions (degrees): +x on a spine leans it forward, -x on a hanging limb swings it
// forward, +x on a shin bends the knee, -x on a forearm bends the elbow, +y turns right.
#include "game/content/models/ModelKit.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

enum class Bone : std::uint8_t {
    Root, Hips, Spine, Chest, Neck, Head,
    ArmL, ForeArmL, HandL, ArmR, ForeArmR, HandR,
    UpLegL, LegL, FootL, UpLegR, LegR, FootR,
};
inline constexpr int kBoneCount = 18;
constexpr int BoneIndex(Bone bone) { return static_cast<int>(bone); }

const std::array<Bone, kBoneCount>& AllBones();  // parents before children
const std::string& BoneName(Bone bone);          // "ForeArmL"
const std::string& BonePath(Bone bone);          // "Root/Hips/Spine/Chest/ArmL/ForeArmL"
Bone BoneParent(Bone bone);                      // Root is its own parent
Bone MirrorBone(Bone bone);                      // ArmL <-> ArmR; centre bones map to themselves

// Joint positions: each bone's rest offset from its parent. Clips are authored for one
// skeleton and shared by every look built on it.
struct Skeleton {
    std::string name;
    std::array<engine::Vector3, kBoneCount> offset{};

    const engine::Vector3& operator[](Bone bone) const { return offset[BoneIndex(bone)]; }
    float thigh() const;  // hip to knee
    float shin() const;   // knee to ankle
    float hipHeight() const;    // of the thigh joints above the feet
    float ankleHeight() const;  // of the ankles above the soles
};

// Sizes of the figure around its joints (the joints themselves are the skeleton's).
struct BodyShape {
    float headRadius = 0.42f;
    float torsoWidth = 1.0f;  // factor on chest and pelvis width
    float limbWidth = 1.0f;   // factor on arm and leg thickness
    float belly = 0.0f;       // extra depth of the belly, for stocky figures
};

// What a character wears and carries. Every part knows which body segments it colours and
// which extra pieces it adds; a look is a list of them.
enum class Part : std::uint8_t {
    // hair
    HairSpiky, HairPonytail, HairBraids, HairNeat, HairMohawk, HairBuns, HairCropped,
    // on the head and face
    Headband, Feather, Hachimaki, Nemes, PeakedCap, Sunglasses, StarGlasses, Moustache, Kohl, Earrings,
    // tops
    Hoodie, TankTop, FringedTunic, Gi, BroadCollar, LeatherJacket, StarTee, UniformJacket,
    // bottoms
    Trousers, WideTrousers, RippedJeans, Shorts, FlaredSkirt, Kilt, Leggings,
    // footwear
    Sneakers, Boots, Moccasins, Sandals,
    // extras
    Gloves, Wristbands, ArmBands, BeadNecklace, Belt, Guitar, Badge, Whistle,
};

struct PartLook {
    Part part;
    engine::Color main;
    engine::Color accent = palette::kWhite;
};

struct CharacterLook {
    std::string code;      // "001", matched against the selected character
    std::string bodyCode;  // "N01", the key of item attachment records
    std::string name;      // "Max"
    BodyShape shape;
    engine::Color skin = palette::kSkin1;
    engine::Color hair = palette::kBrown;
    engine::Color eyes = palette::kInk;
    std::vector<PartLook> parts;
    float cost = 10000;  // price on the character page
    int noteIndex = 0;   // row of heroInfoHero
};

// The runner skeleton every playable character uses (about 3.6 tall).
const Skeleton& RunnerSkeleton();

// The seven playable characters, in display order: 001 Max, 002 Stella, 003 Tadita, 004 Akio,
// 005 Runubis, 006 Rock Star, 007 Kiki.
const std::vector<CharacterLook>& CharacterCatalogue();
const CharacterLook* FindCharacterLook(std::string_view code);

// A dressed rig under `parent` (a root when null); returns its Root bone. The meshes of a
// look are built once per skeleton and shared by every copy.
engine::GameObject* BuildRig(const CharacterLook& look, const Skeleton& skeleton, engine::GameObject* parent);
// The playable character with that code, named "Hero<code>"; null for an unknown code.
engine::GameObject* BuildCharacter(const std::string& code, engine::GameObject* parent);

}  // namespace model
