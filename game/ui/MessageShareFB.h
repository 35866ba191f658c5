#pragma once
#include "game/ui/MessageNotice.h"

// The dialog asking the player to share the game with friends.
class MessageShareFB : public engine::Behaviour<MessageShareFB, MessageNotice> {
public:
    void ButtonActionClick() override;

protected:
    Rows TextRows() const override {
        return {AllLanguages::menuShare, AllLanguages::menuNoteShare, AllLanguages::menuButtonShare};
    }
};
