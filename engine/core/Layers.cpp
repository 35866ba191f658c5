/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks. An
 * empty slot means the index is free.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        // Unnamed slots are skipped, so an empty name gives -1 and not index 3.
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

bool Layers::Define(int layer, std::string name) {
    if (layer < 8 || layer >= 32) return false;
    auto& slot = Names()[layer];
    // Repeating a definition with the same name succeeds.
    if (!slot.empty() && slot != name) return false;
    slot = std::move(name);
    return true;
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // Unknown names add no bit. "Water" and "UI" give 16 | 32 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
