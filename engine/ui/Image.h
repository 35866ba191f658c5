#pragma once
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture of the interface: whole, nine-sliced (panels and buttons of any size), or filled
// in part (timers, progress bars, radial cool-downs). Without a sprite it is a flat box.
class Image : public Behaviour<Image, Graphic> {
public:
    enum class Type : std::uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
    // top. Radial: 0 starts at the top, 1 right, 2 bottom, 3 left.
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Populate(UiMesh& mesh, const Rect& box, float pixelsPerUnit) override;
    bool Changed() const override { return !(Now() == built_); }

private:
    // What the quads are made from (the sprite's region by value: a sprite changed in place
    // shows too).
    struct Look {
        Color color;
        const Sprite* sprite = nullptr;
        const Texture* texture = nullptr;
        Vector2 uvMin{0.0f}, uvMax{0.0f}, size{0.0f};
        Vector4 border{0.0f};
        Type type = Type::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 0.0f;
        bool fillClockwise = false;
        bool preserveAspect = false;
        bool operator==(const Look&) const = default;
    };
    Look Now() const;
    Look built_;

    void PopulateSliced(UiMesh& mesh, const Rect& box) const;
    void PopulateFilled(UiMesh& mesh, const Rect& box) const;
    void PopulateRadial(UiMesh& mesh, const Rect& box) const;
};

// A whole texture (a downloaded avatar, a rendered picture) without an atlas.
class RawImage : public Behaviour<RawImage, Graphic> {
public:
    TexturePtr texture;
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};

    void Populate(UiMesh& mesh, const Rect& box, float pixelsPerUnit) override;
    bool Changed() const override {
        return texture.get() != builtTexture_ || uvMin != builtUvMin_ || uvMax != builtUvMax_ || color != builtColor_;
    }

private:
    const Texture* builtTexture_ = nullptr;
    Vector2 builtUvMin_{0.0f}, builtUvMax_{0.0f};
    Color builtColor_;
};

// A sprite that shows a whole texture (pictures that arrive at run time).
SpritePtr SpriteFromTexture(const TexturePtr& texture);

}  // namespace engine
