/*
 * Two independent handlers: one deactivates the whole dialog object, the other plays the shared
 * message sound.
 */
#include "game/ui/DeactiveMessageBox.h"

#include "engine/core/GameObject.h"
#include "game/core/Modules.h"

void DeactiveMessageBox::DeactiveBox() { gameObject().SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }
