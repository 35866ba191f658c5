/*
 * Writes both rows of a pair so the matrix stays symmetric; layers outside 0 to 31 change nothing.
 */
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

// Ors no rows together: each set bit of `a` tests its own row, so 0b101 tries rows 0 and 2.
bool LayerCollisionMatrix::MasksMeet(std::uint32_t a, std::uint32_t b) const {
    for (int layer = 0; a != 0; ++layer, a >>= 1) {
        if ((a & 1u) && (rows_[layer] & b)) return true;
    }
    return false;
}

}  // namespace engine
