#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameFlowParts.h"

// Shades a picture or a label from one colour to another across its height or width:
// EndColor at the bottom (left), StartColor at the top (right), moved along by Offset.
class Gradient : public engine::Behaviour<Gradient>, public engine::IMeshEffect, public ILineShading {
public:
    enum class GradientType : std::uint8_t { Vertical, Horizontal };
    GradientType gradientType = GradientType::Vertical;
    engine::Color StartColor{1, 1, 1, 1};
    engine::Color EndColor{0, 0, 0, 1};
    float Offset = 0.0f;

    void ModifyMesh(engine::UiVertex* vertices, std::size_t count, const engine::Rect& box) override;
    bool Changed() const override;

    unsigned HookMask() const override { return 0; }
    void SetEndColor(const engine::Color& color) override { EndColor = color; }

private:
    struct Shading {
        GradientType type;
        engine::Color start, end;
        float offset;
        bool operator==(const Shading&) const = default;
    };
    Shading Now() const { return {gradientType, StartColor, EndColor, Offset}; }
    Shading applied_{};
};
