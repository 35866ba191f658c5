#pragma once
#include "tools/score-server/DailyCatalogue.h"

namespace scoreserver {

// "itemKind;count;rewardKind;amount": one of the game's eight mission item kinds, 3 to 12 of
// them, and a reward with an amount that suits its kind.
const RecordRule& MissionRule();

// "WORD;rewardKind;min,max": 3 to 8 capital letters A-Z, and a reward drawn from min (included)
// to max (excluded).
const RecordRule& ChallengeRule();

}  // namespace scoreserver
