#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"

#include <string>

// What the mission and the challenge dialogs share: the record of the day fetched from the
// score server, accepted at once on the first fetch of a launch, offered after a cancel,
// remembered until completed or cancelled, and refused for the rest of the day once completed.
// The dialog shows the record, or its no-content text, with one apply/cancel button.
//
// The controller sits on an object that stays active (the dialog root is inactive while
// closed, and that would stop the fetch); the dialog's buttons call it by name.
class DailyGoalDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> messageBox;     // the dialog root ("TriOpen", "TriClose")
    engine::Ref<engine::GameObject> parentContent;  // the record view
    engine::Ref<engine::Image> imageButApplyCancel;
    engine::Color colorApply{0.235f, 0.784f, 0.29f, 1.0f};
    engine::Color colorCancel{0.941f, 0.282f, 0.282f, 1.0f};
    float requestTime = 0.1f;  // how often the fetch looks for its answer
    engine::Ref<engine::Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

    // Prepares the dialog and this run's goal: the accepted record, or a new fetch.
    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();
    // The no-content state.
    void HandleFailLoad();
    // Shows a record's fields in the record view.
    virtual void SetValueContent(const std::string& dataString) = 0;

    // The back key closes the open dialog, as its close button does.
    void Update() override;

    ZV_METHODS(DailyGoalDialog, engine::Component, ZV_METHOD(ButtonApplyCancelClick), ZV_METHOD(ButtonCloseClick))

protected:
    // The state and texts of one kind of goal.
    struct Goal {
        const char* name;  // "missions" or "challenge", in logs and events
        std::string& dataNew;
        std::string& dataUse;
        std::string& dataOld;
        bool& newToday;
        bool& autoGet;
        const std::string& link;
        const char* table;
        void (*save)();   // saves dataUse
        void (*reset)();  // loads this run's targets from dataUse
        const LangRow& title;
        const LangRow& info;
        const LangRow& note;
        const LangRow& noContent;
    };
    virtual Goal goal() const = 0;
    // Whether a record has the goal's fields and every one of them can be played.
    virtual bool Playable(const std::string& record) const = 0;

    // The fetch (a routine on this component) and the accept.
    engine::Routine GetValueRecord();
    void GetNewRecord();

private:
    void StartFetch();
    void ShowRecord(const std::string& record);
    void ShowButton(bool cancel);

    engine::RoutineId fetch_{};
    bool saidNoServer_ = false;
};
