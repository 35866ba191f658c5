#pragma once

namespace engine {
class GameObject;
}

// The run's row of booster buttons: one button per booster, made once from the template under
// the row and kept there hidden between runs; a run shows those the player has any of.
class BoosterRow {
public:
    BoosterRow(engine::GameObject* row, engine::GameObject* buttonTemplate) : row_(row), template_(buttonTemplate) {}

    bool built() const { return row_ && template_; }
    // Makes the buttons at home, so that a run does not make them.
    void Prepare();
    // The buttons of the boosters in stock, with their counts, fading in; the head start may
    // not be ridden until the row is done.
    void Show();
    // The buttons again with the new counts.
    void ShowAgain();

private:
    engine::GameObject* Button(const char* code);
    engine::GameObject* row_;
    engine::GameObject* template_;
};
