#pragma once
#include "game/ui/MessageNotice.h"

// The dialog asking the player to rate the game: opens its store page and remembers the player did.
class MessageRate : public engine::Behaviour<MessageRate, MessageNotice> {
public:
    void ButtonActionClick() override;

protected:
    Rows TextRows() const override {
        return {AllLanguages::menuRate, AllLanguages::menuNoteRate, AllLanguages::menuButtonRate};
    }
};
