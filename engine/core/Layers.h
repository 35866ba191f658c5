#pragma once
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers of scene objects; masks are bit sets of layer indices.
class Layers {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Names a user layer (indices 8 to 31); returns false for a taken or built-in index.
    static bool Define(int layer, std::string name);
    static unsigned GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
