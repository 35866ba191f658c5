/*
 * Forwards a press to the language list, by method name, with this item's index.
 */
#include "game/ui/ButtonLanguage.h"

void ButtonLanguage::ClickButton() {
    if (listLanguageBox) listLanguageBox->SendMessage("ChangeLanguage", indexLang);
}
