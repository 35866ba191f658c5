#pragma once
// What a pick-up on the track does to the day's mission and challenge: the count, the
// completion (once: the record is put away as done for today and the reward is paid), or the
// progress on the run's banner.
#include <string>

namespace goals {

enum class Progress { ignored, advanced, completed };

// A mission item was taken.
Progress CollectMissionItem();
// A letter item set up for position `index` of the word, showing `letter`, was taken. Only the
// letter in its turn counts; one set up before that letter was collected elsewhere does not.
// `advanced` leaves the challenge banner shown: the caller hides it again after a while.
Progress CollectChallengeLetter(int index, const std::string& letter);

}  // namespace goals
