#pragma once
#include <string_view>

class DailyGoalDialog;
namespace engine {
class GameObject;
}

// Opens the home screen's pages and dialogs by name through the page table, each with the
// button's sound; a name the table lacks logs what the button would have opened, and opens nothing.
class DialogOpener {
public:
    // A page of its own in place of the home screen.
    void OpenPage(std::string_view page, const char* what) const;
    // A dialog over the home screen: its texts first, then its opening animation.
    void ShowDialog(std::string_view dialog, const char* what) const;
    // The goal dialogs keep what their fetch found: opening one only puts its texts in the language.
    void OpenGoalDialog(std::string_view dialog, DailyGoalDialog* controller, const char* what) const;
    void OpenPause() const;
    void OpenSettings() const;

    // The sound of a button, and the interstitial a button may show first.
    static void ButtonSound();

private:
    static void Animate(engine::GameObject* dialog);
    static void NotBuiltYet(const char* what);
};
