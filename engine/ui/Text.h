#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

// A text label of the interface. Rich-text colour tags are kept in `text` as written.
class Text : public Behaviour<Text> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 24;
    std::string font;  // font name; empty is the default face
};

}  // namespace engine
