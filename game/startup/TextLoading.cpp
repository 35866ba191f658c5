/*
 * Shows the translated loading word and redraws it each second with zero to three dots.
 */
#include "game/startup/TextLoading.h"

#include "game/localisation/AllLanguages.h"

void TextLoading::CallStart() {
    AllLanguages::EnsureLoaded();
    originText = AllLanguages::topLoading[AllLanguages::CurrentIndex()];
    // Without this a restart would leave two timer chains running.
    CancelInvoke("UpdateText");
    numDots = 0;
    Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
    numDots = numDots + 1 >= 4 ? 0 : numDots + 1;
    if (textLoading) textLoading->text = originText + std::string(static_cast<std::size_t>(numDots), '.');
    Invoke("UpdateText", 1.0f);
}
