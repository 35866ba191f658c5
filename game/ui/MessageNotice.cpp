/*
 * Fills the three texts from the rows a subclass supplies through TextRows, and closes by firing
 * the "TriClose" trigger; the object is not deactivated here.
 */
#include "game/ui/MessageNotice.h"

#include "engine/platform/Input.h"

#include "game/ui/DialogText.h"

void MessageNotice::StartShowMessage() {
    const Rows rows = TextRows();
    dialog::Show(textTitle, dialog::Row(rows.title), dialog::FontA());
    dialog::Show(textNote, dialog::Row(rows.note), dialog::FontB());
    dialog::Show(textButton, dialog::Row(rows.button), dialog::FontA());
}

void MessageNotice::ButtonCloseClick() {
    dialog::Trigger(&gameObject(), "TriClose");
    dialog::ButtonSound();
}

void MessageNotice::Update() {
    if (engine::Input::Current().TakeBack()) ButtonCloseClick();
}
