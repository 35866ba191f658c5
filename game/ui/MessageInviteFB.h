#pragma once
#include "game/ui/MessageNotice.h"

// The dialog asking the player to invite friends for a reward.
class MessageInviteFB : public engine::Behaviour<MessageInviteFB, MessageNotice> {
public:
    void ButtonActionClick() override;

protected:
    Rows TextRows() const override {
        return {AllLanguages::menuInvite, AllLanguages::menuNoteInvite, AllLanguages::menuButtonInvite};
    }
};
