/*
 * Hands the audioBonusText clip to Modules when the object is enabled.
 */
#include "game/core/PlayAudioOnEnable.h"

#include "game/core/Modules.h"

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }
