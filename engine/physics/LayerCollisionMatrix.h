#pragma once
#include <array>
#include <cstdint>

namespace engine {

// Which pairs of the 32 layers collide; every pair does until told otherwise. Symmetric.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { rows_.fill(~0u); }

    bool Collides(int a, int b) const { return Valid(a) && Valid(b) && ((rows_[a] >> b) & 1u) != 0; }
    void SetCollides(int a, int b, bool collide);
    // The layers that collide with `layer`, as a mask.
    std::uint32_t CollisionMask(int layer) const { return Valid(layer) ? rows_[layer] : 0u; }
    // Whether some layer of mask `a` collides with some layer of mask `b`.
    bool MasksMeet(std::uint32_t a, std::uint32_t b) const;

private:
    static bool Valid(int layer) { return layer >= 0 && layer < 32; }
    std::array<std::uint32_t, 32> rows_;
};

}  // namespace engine
