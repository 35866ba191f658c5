/*
 * Checks that sound clips survive encoding to a byte string and decoding again, and that input
 * breaking the format is refused with a message naming the cause. Clips() feeds both the round
 * trip and the damaged variants, so the text edited in the last test depends on its names, rates
 * and sample counts.
 */
#include "engine/audio/SoundBankFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AudioClip;
using engine::DecodeSoundBank;
using engine::EncodeSoundBank;

namespace {

std::vector<std::shared_ptr<const AudioClip>> Clips() {
    // 258 is 0x0102 and -259 is 0xFEFD, so a swap of their two bytes would change the value and
    // show.
    return {AudioClip::Create("chime", {0, 1, -1, 32767, -32768, 258, -259}, 1, 22050),
            AudioClip::Create("stereo", {5, -5, 6, -6}, 2, 44100), AudioClip::Create("click", {-2}, 1, 8000)};
}

// A failed encode becomes an empty string, which the decoder refuses, so the round trip then stops
// at its first assertion.
std::string Bytes() { return EncodeSoundBank(Clips()).value_or(""); }

}  // namespace

// Every sample, the extremes and both bytes of each, comes back in its clip with its rate.
TEST(SoundBankFile, ReadsBackTheClipsItWrote) {
    std::string error;
    const auto read = DecodeSoundBank(Bytes(), &error);
    ASSERT_TRUE(read.has_value()) << error;
    const auto want = Clips();
    ASSERT_EQ(read->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ((*read)[i]->name(), want[i]->name());
        EXPECT_EQ((*read)[i]->channels(), want[i]->channels());
        EXPECT_EQ((*read)[i]->frequency(), want[i]->frequency());
        EXPECT_EQ((*read)[i]->data(), want[i]->data()) << want[i]->name();
    }
    EXPECT_EQ(EncodeSoundBank(*read), Bytes());
}

TEST(SoundBankFile, WritesNothingItCouldNotReadBack) {
    EXPECT_FALSE(EncodeSoundBank({nullptr}).has_value());
    // Spaces part the fields of a sound line, so a name holding one could not be told from two
    // fields.
    EXPECT_FALSE(EncodeSoundBank({AudioClip::Create("two words", {1}, 1, 8000)}).has_value());
}

// A damaged or foreign file is refused with its reason, never read past its end.
TEST(SoundBankFile, RefusesDamagedFilesWithTheReason) {
    const std::string good = Bytes();
    // Edits the first match only. If the text is absent, find gives npos and replace throws, so a
    // changed header fails the test instead of passing the good bytes off as damaged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "does not start with"},
        {"a WAV file", "RIFF....WAVEfmt \n", "does not start with"},
        {"another version", replaced("zorbavel-sounds 1", "zorbavel-sounds 2"), "does not start with"},
        {"no sounds line", replaced("sounds 3", "clips 3"), "no sounds line"},
        {"more sounds than lines", replaced("sounds 3", "sounds 9"), "cut short"},
        {"a line with a field missing", replaced("stereo 2 ", "stereo "), "sound line 2"},
        {"a rate that is no number", replaced("click 1 8000", "click 1 8k00"), "sound line 3"},
        {"three channels", replaced("stereo 2 ", "stereo 3 "), "cannot be a sound"},
        {"no samples", replaced("click 1 8000 1", "click 1 8000 0"), "bytes, not the"},
        {"cut in the samples", good.substr(0, good.size() - 1), "bytes, not the"},
        {"bytes after the samples", good + "xx", "bytes, not the"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeSoundBank(c.bytes, &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}
