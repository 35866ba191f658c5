/*
 * Drives a daily goal from fetch to acceptance or cancellation. StartShowMessage shows the
 * accepted record or starts GetValueRecord, which puts a playable answer in dataNew; GetNewRecord
 * then moves it to dataUse, saves it and loads the run's targets. Goal holds references, so
 * writing through a local copy changes the real state. The button's caption is state as well: the
 * click handler reads it to choose between cancelling and accepting.
 */
#include "game/goals/DailyGoalDialog.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"
#include "game/core/DialogActions.h"
#include "game/core/GameEvents.h"
#include "game/localisation/DialogLabels.h"
#include "game/online/ScoreService.h"

#include <algorithm>

namespace {

void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The button's caption is how the dialog tells its two states apart, in whatever language the
// caption was written.
bool IsCancelText(const std::string& text) {
    return std::find(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end(), text) !=
           AllLanguages::menuCancel.end();
}

// A record in a log line: what came from outside, cut short and on one line.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 80;
    std::string shown(text.substr(0, kShown));
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // A text of exactly 80 characters is shown whole; the dots start at 81.
    return text.size() > kShown ? shown + "..." : shown;
}

}  // namespace

void DailyGoalDialog::UpdateLanguage() {
    const Goal g = goal();
    const std::string a = dialog::FontA(), b = dialog::FontB();
    dialog::Show(textTitle, dialog::Row(g.title), a);
    dialog::Show(textInfo, dialog::Row(g.info), b);
    dialog::Show(textNote, dialog::Row(g.note), b);
    dialog::Show(textNoContent, dialog::Row(g.noContent), a);
    // The caption follows dataUse, so changing the language keeps the button in its cancel state
    // while a record is accepted.
    dialog::Show(textApplyCancel, dialog::Row(g.dataUse.empty() ? AllLanguages::menuApply : AllLanguages::menuCancel),
                 a);
}

// Caption and colour change together here. The caption must come from the menuCancel or menuApply
// row, since IsCancelText looks it up there on the next click.
void DailyGoalDialog::ShowButton(bool cancel) {
    if (textApplyCancel)
        textApplyCancel->text = dialog::Row(cancel ? AllLanguages::menuCancel : AllLanguages::menuApply);
    if (!imageButApplyCancel) return;
    const engine::Color tint = cancel ? colorCancel : colorApply;
    imageButApplyCancel->color = tint;
    // A button tints its body by state: the state's tint is its resting colour, so a press
    // (or the dialog opening) keeps it.
    if (auto* button = imageButApplyCancel->gameObject().GetComponent<engine::Selectable>()) {
        button->normalColor = tint;
        // Darkens the colour to 82 percent and leaves its alpha alone: a green of 0.784 becomes
        // about 0.643.
        button->pressedColor = {tint.r * 0.82f, tint.g * 0.82f, tint.b * 0.82f, tint.a};
    }
}

void DailyGoalDialog::HandleFailLoad() {
    ShowButton(false);
    SetShown(textNoContent, true);
    SetShown(parentContent, false);
}

void DailyGoalDialog::ShowRecord(const std::string& record) {
    SetShown(textNoContent, false);
    SetShown(parentContent, true);
    SetValueContent(record);
}

void DailyGoalDialog::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // The dialog starts from the no-content state, which is what the player sees until a fetch
    // answers.
    HandleFailLoad();
    const Goal g = goal();
    if (!g.dataUse.empty() && !Playable(g.dataUse)) {
        // Kept from an earlier version of the game, or damaged: nothing a run could complete.
        engine::Log::Write(g.name, ": the accepted record \"", Quoted(g.dataUse), "\" cannot be played; it is dropped");
        // Cleared before saving, because save writes dataUse. The emptied record then fails the
        // next test and a new fetch starts.
        g.dataUse.clear();
        g.save();
    }
    if (!g.dataUse.empty()) {
        // With a goal already accepted, a record fetched after a cancel in this launch must wait
        // for the player's click.
        g.autoGet = false;
        ShowRecord(g.dataUse);
        ShowButton(true);
        g.reset();
        return;
    }
    StartFetch();
}

void DailyGoalDialog::StartFetch() {
    // One fetch at a time: the latest answers.
    if (fetch_) StopRoutine(fetch_);
    fetch_ = StartRoutine(GetValueRecord());
}

engine::Routine DailyGoalDialog::GetValueRecord() {
    const Goal g = goal();
    // Logged once per dialog object, though the fetch below still runs with the empty link and its
    // body is judged like any other.
    if (g.link.empty() && !saidNoServer_) {
        engine::Log::Write(g.name, ": no score server is configured; nothing to fetch");
        saidNoServer_ = true;
    }
    engine::FormFields form;
    form.emplace_back("table", std::string(g.table));
    // The body lives in the routine's own frame, so the reference given to Fetch stays valid while
    // the routine waits.
    std::string body;
    co_await score::Fetch(g.link, std::move(form), body, requestTime);
    fetch_ = {};
    // No data and an unplayable record end alike; only the second is logged.
    if (score::IsNoData(body) || !Playable(body)) {
        if (!score::IsNoData(body)) engine::Log::Write(g.name, ": the record \"", Quoted(body), "\" cannot be played");
        HandleFailLoad();
        GameEvents::Post(event::DailyGoal{g.name, "none"});
        co_return;
    }
    // The whole text is compared, and only while newToday is false; when it is true, a record
    // equal to dataOld is still offered.
    if (!g.newToday && body == g.dataOld) {  // today's record is done already
        HandleFailLoad();
        GameEvents::Post(event::DailyGoal{g.name, "none"});
        co_return;
    }
    // Must be set before GetNewRecord, which copies the accepted record from here.
    g.dataNew = body;
    ShowRecord(body);
    ShowButton(false);
    GameEvents::Post(event::DailyGoal{g.name, "offered"});
    // An automatic accept therefore posts "offered" and then "accepted".
    if (g.autoGet) GetNewRecord();
}

void DailyGoalDialog::GetNewRecord() {
    const Goal g = goal();
    ShowButton(true);
    // dataUse is filled first because save and reset both work from it.
    g.dataUse = g.dataNew;
    g.save();
    g.reset();
    g.autoGet = false;
    GameEvents::Post(event::DailyGoal{g.name, "accepted"});
}

void DailyGoalDialog::ButtonApplyCancelClick() {
    dialog::ButtonSound();
    const Goal g = goal();
    // Read before ShowButton changes the caption to apply.
    if (textApplyCancel && IsCancelText(textApplyCancel->text)) {
        ShowButton(false);
        g.dataUse.clear();
        g.save();
        GameEvents::Post(event::DailyGoal{g.name, "cancelled"});
        StartFetch();
        return;
    }
    // With no record on show, apply just closes the dialog. Without this test it would accept
    // whatever dataNew still held.
    if (textNoContent && textNoContent->gameObject().activeSelf())
        ButtonCloseClick();
    else
        GetNewRecord();
}

void DailyGoalDialog::ButtonCloseClick() {
    goal().save();
    dialog::ButtonSound();
    dialog::Trigger(messageBox.get(), "TriClose");
}

void DailyGoalDialog::Update() {
    // The back key is asked for only while the dialog is open, so a closed dialog does not take
    // it.
    if (messageBox && messageBox->activeInHierarchy() && engine::Input::Current().TakeBack()) ButtonCloseClick();
}
