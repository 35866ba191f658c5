#pragma once
// The ten hoverboards of the board page. A board lies along z (nose at +z), its deck top at
// y = 0 where the rider's soles go, the hover glow below it.
#include "game/content/models/Letters.h"

#include <string>
#include <vector>

namespace model {

// Boards keep their catalogue proportions, enlarged so that the typical one is about 3 long.
constexpr float kBoardUnitsPerCm = 3.0f / 78.0f;

struct BoardInfo;
using BoardShape = std::vector<Outline> (*)(const BoardInfo& board);
using BoardDecoration = void (*)(engine::MeshBuilder& body, engine::MeshBuilder& glow, const BoardInfo& board);

struct BoardInfo {
    std::string code;   // "001".."010"
    std::string name;   // as in the board's description text
    int noteIndex = 0;  // row of heroInfoHoverboard
    float lengthCm = 75, widthCm = 24, weightKg = 2;
    float cost = 10000;                        // price on the board page
    float noseRound = 2.5f, tailRound = 2.5f;  // outline exponents: 1.2 pointed, 2 oval, 4 squarish
    float thickness = 0.14f;
    engine::Color deck, rail, accent, glow;
    BoardShape shape = nullptr;          // deck pieces other than the one outline
    BoardDecoration decorate = nullptr;  // what makes this board itself

    float length() const { return lengthCm * kBoardUnitsPerCm; }
    float width() const { return widthCm * kBoardUnitsPerCm; }
};

const std::vector<BoardInfo>& BoardCatalogue();
const BoardInfo* FindBoard(const std::string& code);

// The deck outline seen from above: x across, y along the board (nose at +y).
Outline BoardOutline(const BoardInfo& board, int segments = 20);
PropMeshes BoardMeshes(const std::string& code);  // shared by every copy (SharedLook); empty if unknown
// The board "Board<code>" under `parent`, with its attachment records (ItemAddHero) and the
// edge anchors "EdgeL" and "EdgeR" for the wall-ride sparks; null for an unknown code.
engine::GameObject* BuildBoard(const std::string& code, engine::GameObject* parent);

}  // namespace model
