#pragma once
#include "engine/core/Component.h"

#include <string>

// A label that follows the language: its face (and, with a key, its text from the table) is
// set again whenever the language changes, and whenever it is shown.
class LanguageLabel : public engine::Behaviour<LanguageLabel> {
public:
    bool body = false;  // the running-text face, else the heading face
    std::string key;    // a row of the text table; empty keeps the text
    std::string then;   // a second row, shown after the first and a space

    void OnEnable() override { Refresh(); }
    void Refresh();
    // Every active one in the scene.
    static void RefreshAll();

    unsigned HookMask() const override { return 0; }
};
