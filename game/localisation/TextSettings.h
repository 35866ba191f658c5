#pragma once
// What the texts ask of the game's settings: the language the player chose and the invite
// reward the invite note names. The settings (game/core/Modules) define these, so the texts
// reach them without including a folder above their own.
struct TextSettings {
    // The chosen language's index, as set; the texts clamp it to the languages they have.
    static int ChosenLanguage();
    // Coins a friend's invitation pays.
    static int InviteReward();
};
