#include "game/ui/MessageInviteFB.h"

// Inviting needs the social sign-in, which the game does not have: the dialog only closes.
void MessageInviteFB::ButtonActionClick() { ButtonCloseClick(); }
