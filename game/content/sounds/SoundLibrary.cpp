#include "game/content/sounds/SoundLibrary.h"

#include "engine/audio/SoundBankFile.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "game/content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sound {

namespace {

// ---- music: a sequencer that writes tones for bass, chord stabs, lead and drums -------

struct Chord {
    // Added to the song's key to get the bar's bass root; the stabs and the lead are stacked above
    // that same root.
    int root;  // semitones above the key
    bool minor;
};

// A loop described by its numbers alone; SongTones writes out the notes. With four chords and two
// lead lines the music repeats every four bars, so eight bars play the pattern twice.
struct Song {
    float bpm;
    int bars;
    int key;                       // MIDI note of the bass root
    std::array<Chord, 4> chords;  // one a bar, over and over
    // Lead per sixteenth: chord-tone index over two octaves (0 root .. 5 high fifth), -1 rest.
    // Odd bars play the second line.
    std::array<std::array<int, 16>, 2> lead;
    bool sixteenthHats;
};

// Returns the whole loop as one flat list of tones with absolute start times in seconds. The order
// in the list doesn't follow time strictly: within a bar it goes drums, hats, bass with stabs,
// then lead.
std::vector<Tone> SongTones(const Song& song) {
    // Seconds per beat: at 128 bpm a beat is 0.46875, an eighth about 0.234 and a sixteenth step
    // about 0.117.
    const float beat = 60.0f / song.bpm;
    const float eighth = beat / 2.0f;
    const float step = beat / 4.0f;
    // Semitones above the bar's root, one for each eighth: 12 is the octave and 7 the fifth. Both
    // fit major and minor chords, so one line serves every bar.
    constexpr std::array<int, 8> kBassLine{0, 0, 12, 0, 7, 0, 12, 7};
    std::vector<Tone> tones;
    // Every note ends inside its own slot, so the loop starts and ends silent and
    // wraps without a seam.
    for (int bar = 0; bar < song.bars; ++bar) {
        // Worked out from the bar number rather than added up, so rounding doesn't build up over
        // the loop. Bar 2 at 128 bpm starts at 3.75 s.
        const float t0 = bar * 4.0f * beat;
        const Chord chord = song.chords[bar % song.chords.size()];
        // Root, third and fifth in semitones; only the third tells minor (3) from major (4).
        const std::array<int, 3> triad{0, chord.minor ? 3 : 4, 7};
        const int root = song.key + chord.root;

        for (int b = 0; b < 4; ++b) {
            const float t = t0 + b * beat;
            // The kick, on every beat: a tone that drops fast from 150 to 45 Hz. The cap of 90 %
            // of a beat takes over from 0.3 s only above 180 bpm.
            tones.push_back({.start = t, .length = std::min(0.3f, beat * 0.9f), .freq = 150.0f, .freqEnd = 45.0f,
                             .gain = 0.9f, .attack = 0.002f, .decay = 0.12f});
            // The snare, on the second and fourth beats: a burst of noise with a short falling
            // tone under it for body.
            if (b % 2 == 1) {
                tones.push_back({.wave = Wave::Noise, .start = t, .length = 0.18f, .gain = 0.9f, .attack = 0.001f,
                                 .decay = 0.06f, .filter = Filter::BandPass, .cutoff = 1800.0f});
                tones.push_back({.wave = Wave::Triangle, .start = t, .length = 0.1f, .freq = 220.0f,
                                 .freqEnd = 160.0f, .gain = 0.3f, .decay = 0.04f});
            }
        }
        // Hats on the off-beats, or on every sixteenth with the off-beats accented.
        for (int s = 0; s < 16; ++s) {
            // The third sixteenth of each beat, halfway between two kicks. Without sixteenthHats
            // that leaves four hats a bar.
            const bool offbeat = s % 4 == 2;
            if (!offbeat && !song.sixteenthHats) continue;
            tones.push_back({.wave = Wave::Noise, .start = t0 + s * step, .length = 0.05f,
                             .gain = offbeat ? 0.35f : 0.18f, .attack = 0.001f, .decay = 0.015f,
                             .filter = Filter::HighPass, .cutoff = 7000.0f});
        }
        for (int e = 0; e < 8; ++e) {
            const float t = t0 + e * eighth;
            // Sounding for 85 % of the eighth leaves a short gap, so repeated notes stay separate.
            // The falling cutoff makes each one start bright and turn dull.
            tones.push_back({.wave = Wave::Saw, .start = t, .length = eighth * 0.85f,
                             .freq = MidiToHz(static_cast<float>(root + kBassLine[e])), .gain = 0.45f,
                             .decay = 0.25f, .filter = Filter::LowPass, .cutoff = 900.0f, .cutoffEnd = 350.0f});
            // Chord stabs on the off-beat eighths, two octaves above the bass. Three notes sound
            // at once, so each has a low gain.
            if (e % 2 == 1) {
                for (int n : triad) {
                    tones.push_back({.wave = Wave::Square, .start = t, .length = eighth * 0.6f,
                                     .freq = MidiToHz(static_cast<float>(root + 24 + n)), .gain = 0.07f,
                                     .decay = 0.08f, .filter = Filter::LowPass, .cutoff = 2500.0f});
                }
            }
        }
        // Counted from 0: bars 0, 2, 4 and 6 take the first line, the others the second.
        const auto& line = song.lead[bar % 2];
        for (int s = 0; s < 16; ++s) {
            if (line[s] < 0) continue;
            // A rest holds the note before it. The search for the next note stops at the bar line,
            // so nothing rings into the next chord. In the background's first line the note at
            // step 8 lasts until step 11: three steps, cut to 90 %, about 0.32 s. The last note,
            // at step 12, gets four.
            int next = s + 1;
            while (next < 16 && line[next] < 0) ++next;
            // The remainder picks the chord tone and the quotient the octave. Index 4 gives the
            // third (4 % 3 = 1) one octave up (4 / 3 = 1); over a C major root of 36 that is 36 +
            // 36 + 4 + 12 = 88. An index above 5 would climb into a third octave.
            const int note = root + 36 + triad[line[s] % 3] + 12 * (line[s] / 3);
            tones.push_back({.wave = Wave::Square, .start = t0 + s * step, .length = (next - s) * step * 0.9f,
                             .freq = MidiToHz(static_cast<float>(note)), .gain = 0.16f, .attack = 0.005f,
                             .decay = 0.3f, .filter = Filter::LowPass, .cutoff = 3500.0f, .vibratoHz = 5.0f,
                             .vibratoDepth = 0.004f});
        }
    }
    return tones;
}

// C, G, A minor and F at 128 bpm: eight bars make a loop of exactly 15 seconds.
const Song kBackground{128.0f, 8, 36, {{{0, false}, {7, false}, {9, true}, {5, false}}},
                       {{{3, -1, 2, -1, 4, -1, 3, -1, 2, -1, -1, 1, 2, -1, -1, -1},
                         {2, -1, 3, -1, 5, -1, 4, 3, 4, -1, -1, -1, 3, -1, 2, -1}}},
                       false};
// D, B minor, G and A, faster and with hats on every sixteenth; the loop lasts about 13.7 seconds.
const Song kBonusRoad{140.0f, 8, 38, {{{0, false}, {9, true}, {5, false}, {7, false}}},
                      {{{0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 5, 4, 3, 2},
                        {3, -1, 3, 4, 5, -1, 4, -1, 3, -1, 2, -1, 4, -1, -1, -1}}},
                      true};

// ---- the recipes -----------------------------------------------------------------------

struct Recipe {
    const char* name;
    AudioClipPtr* field;  // null: no Modules field (the coin is played by its owner)
    std::vector<Tone> tones;
    // When set, the song's tones are used and `tones` is ignored, so the songs leave that list
    // empty. It is a plain pointer and needs a Song that lives as long as the table.
    const Song* song = nullptr;
    // The level handed to ToPcm with the finished mix. Tone gains set the balance inside one
    // sound; this value is what sets sounds against each other.
    float peak = 0.8f;
};

// Short names that keep the table below readable.
constexpr Wave Sq = Wave::Square, Tri = Wave::Triangle, Saw = Wave::Saw, Nz = Wave::Noise, Cr = Wave::Crackle;
constexpr Filter LP = Filter::LowPass, BP = Filter::BandPass, HP = Filter::HighPass;

// A short plucked note of an arpeggio.
Tone Pluck(Wave wave, float start, float freq, float length, float decay, float gain) {
    return {.wave = wave, .start = start, .length = length, .freq = freq, .gain = gain, .decay = decay};
}

// Built on the first call and constant from then on. A recipe's position is also its cache index
// and its turn in PrepareNextSound, so the two songs come first there. Names have to be unique,
// because GameSound stops at the first match.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes{
        {"background", &Modules::audioBackgrond, {}, &kBackground, 0.7f},
        {"roadBonus", &Modules::audioRoadBonus, {}, &kBonusRoad, 0.7f},
        // Bright two-note chime; the coin ramp replays it at pitch 0.75-0.95.
        {"coin", &Modules::audioEatCoin,
         {{.wave = Sq, .length = 0.07f, .freq = 988.0f, .gain = 0.35f, .decay = 0.04f, .filter = LP, .cutoff = 5000.0f},
          {.wave = Sq, .start = 0.06f, .length = 0.3f, .freq = 1319.0f, .gain = 0.35f, .decay = 0.09f, .filter = LP,
           .cutoff = 6000.0f},
          {.start = 0.06f, .length = 0.2f, .freq = 2638.0f, .gain = 0.15f, .decay = 0.05f}}},
        {"button", &Modules::audioButton,
         {{.length = 0.04f, .freq = 1400.0f, .freqEnd = 700.0f, .gain = 0.6f, .attack = 0.001f, .decay = 0.012f},
          {.wave = Nz, .length = 0.015f, .gain = 0.2f, .attack = 0.001f, .decay = 0.004f, .filter = HP,
           .cutoff = 4000.0f}},
         nullptr, 0.5f},
        {"tapPlay", &Modules::audioTapPlay,
         {Pluck(Tri, 0.0f, 660.0f, 0.08f, 0.05f, 0.5f), Pluck(Tri, 0.07f, 990.0f, 0.18f, 0.08f, 0.5f),
          {.wave = Sq, .start = 0.07f, .length = 0.1f, .freq = 1980.0f, .gain = 0.08f, .decay = 0.05f, .filter = LP,
           .cutoff = 4000.0f}}},
        {"openBox", &Modules::audioOpenBox,
         {{.wave = Nz, .length = 0.12f, .gain = 0.5f, .decay = 0.04f, .filter = LP, .cutoff = 1200.0f,
           .cutoffEnd = 300.0f},
          {.length = 0.12f, .freq = 180.0f, .freqEnd = 90.0f, .gain = 0.5f, .decay = 0.05f},
          Pluck(Tri, 0.10f, 1047.0f, 0.25f, 0.08f, 0.3f), Pluck(Tri, 0.16f, 1319.0f, 0.25f, 0.08f, 0.3f),
          Pluck(Tri, 0.22f, 1568.0f, 0.25f, 0.08f, 0.3f), Pluck(Tri, 0.28f, 2093.0f, 0.35f, 0.12f, 0.3f)}},
        // Whooshes: band-passed noise whose band sweeps with the move.
        {"swipeMove", &Modules::audioSwipeMove,
         {{.wave = Nz, .length = 0.2f, .gain = 0.9f, .attack = 0.04f, .decay = 0.08f, .filter = BP, .cutoff = 700.0f,
           .cutoffEnd = 3200.0f}}},
        {"swipeUp", &Modules::audioSwipeUp,
         {{.wave = Sq, .length = 0.14f, .freq = 280.0f, .freqEnd = 900.0f, .gain = 0.35f, .decay = 0.08f,
           .filter = LP, .cutoff = 3000.0f},
          {.wave = Nz, .length = 0.15f, .gain = 0.5f, .attack = 0.03f, .decay = 0.06f, .filter = BP,
           .cutoff = 1200.0f, .cutoffEnd = 4000.0f}}},
        {"swipeDown", &Modules::audioSwipeDown,
         {{.wave = Nz, .length = 0.2f, .gain = 0.8f, .attack = 0.02f, .decay = 0.08f, .filter = BP,
           .cutoff = 3500.0f, .cutoffEnd = 600.0f},
          {.length = 0.15f, .freq = 600.0f, .freqEnd = 180.0f, .gain = 0.3f, .decay = 0.06f}}},
        {"upSkis", &Modules::audioUpSkis,
         {{.wave = Saw, .length = 0.35f, .freq = 150.0f, .freqEnd = 600.0f, .gain = 0.35f, .decay = 0.2f,
           .filter = LP, .cutoff = 1200.0f, .cutoffEnd = 4000.0f},
          Pluck(Tri, 0.25f, 1319.0f, 0.25f, 0.08f, 0.3f), Pluck(Tri, 0.32f, 1760.0f, 0.3f, 0.1f, 0.3f)}},
        // Crashes: a noise burst over a falling low thud.
        {"collider", &Modules::audioCollider,
         {{.wave = Nz, .length = 0.25f, .gain = 0.7f, .attack = 0.001f, .decay = 0.06f, .filter = LP,
           .cutoff = 3000.0f, .cutoffEnd = 500.0f},
          {.length = 0.3f, .freq = 130.0f, .freqEnd = 50.0f, .gain = 0.9f, .attack = 0.001f, .decay = 0.1f}}},
        {"colliderDie", &Modules::audioColliderDie,
         {{.wave = Nz, .length = 0.7f, .gain = 0.8f, .attack = 0.001f, .decay = 0.18f, .filter = LP,
           .cutoff = 4000.0f, .cutoffEnd = 300.0f},
          {.length = 0.6f, .freq = 100.0f, .freqEnd = 35.0f, .gain = 1.0f, .attack = 0.001f, .decay = 0.2f},
          {.wave = Saw, .start = 0.1f, .length = 0.6f, .freq = 440.0f, .freqEnd = 110.0f, .gain = 0.25f,
           .decay = 0.25f, .filter = LP, .cutoff = 1500.0f},
          {.wave = Cr, .length = 0.3f, .freq = 60.0f, .gain = 0.3f, .decay = 0.1f, .filter = HP, .cutoff = 2500.0f}}},
        {"surprise", &Modules::audioSurprise,
         {Pluck(Tri, 0.0f, 784.0f, 0.3f, 0.1f, 0.3f), Pluck(Tri, 0.06f, 1047.0f, 0.3f, 0.1f, 0.3f),
          Pluck(Tri, 0.12f, 1319.0f, 0.3f, 0.1f, 0.3f), Pluck(Tri, 0.18f, 1568.0f, 0.3f, 0.1f, 0.3f),
          {.start = 0.24f, .length = 0.5f, .freq = 2093.0f, .gain = 0.25f, .decay = 0.2f, .vibratoHz = 7.0f,
           .vibratoDepth = 0.01f}}},
        {"showMessage", &Modules::audioShowMessage,
         {Pluck(Wave::Sine, 0.0f, 880.0f, 0.1f, 0.04f, 0.5f), Pluck(Wave::Sine, 0.08f, 1175.0f, 0.2f, 0.07f, 0.5f)}},
        {"rocket", &Modules::audioRocket,
         {{.wave = Nz, .length = 1.4f, .gain = 0.8f, .attack = 0.15f, .decay = 1.0f, .filter = LP, .cutoff = 300.0f,
           .cutoffEnd = 2500.0f},
          {.wave = Saw, .length = 1.4f, .freq = 70.0f, .freqEnd = 220.0f, .gain = 0.35f, .attack = 0.1f,
           .decay = 1.0f, .filter = LP, .cutoff = 600.0f, .cutoffEnd = 1500.0f, .vibratoHz = 9.0f,
           .vibratoDepth = 0.02f}}},
        {"cable", &Modules::audioCable,
         {{.wave = Sq, .length = 0.45f, .freq = 1600.0f, .freqEnd = 500.0f, .gain = 0.25f, .decay = 0.25f,
           .filter = LP, .cutoff = 3000.0f, .vibratoHz = 40.0f, .vibratoDepth = 0.03f},
          {.wave = Nz, .length = 0.5f, .gain = 0.4f, .decay = 0.25f, .filter = BP, .cutoff = 2500.0f,
           .cutoffEnd = 1200.0f}}},
        {"trapoline", &Modules::audioTrapoline,
         {{.length = 0.45f, .freq = 110.0f, .freqEnd = 420.0f, .gain = 0.8f, .decay = 0.22f, .vibratoHz = 12.0f,
           .vibratoDepth = 0.05f},
          {.wave = Tri, .length = 0.35f, .freq = 220.0f, .freqEnd = 840.0f, .gain = 0.25f, .decay = 0.15f}}},
        {"brokenGlass", &Modules::audioBrokenGlass,
         {{.wave = Nz, .length = 0.05f, .gain = 0.6f, .attack = 0.001f, .decay = 0.015f, .filter = HP,
           .cutoff = 5000.0f},
          {.wave = Cr, .length = 0.6f, .freq = 180.0f, .gain = 0.8f, .attack = 0.001f, .decay = 0.2f, .filter = HP,
           .cutoff = 3000.0f},
          Pluck(Wave::Sine, 0.03f, 3520.0f, 0.3f, 0.08f, 0.2f), Pluck(Wave::Sine, 0.09f, 4699.0f, 0.25f, 0.06f, 0.15f),
          Pluck(Wave::Sine, 0.16f, 5920.0f, 0.2f, 0.05f, 0.12f)}},
        {"parReborn", &Modules::audioParReborn,
         {Pluck(Tri, 0.0f, 523.0f, 0.45f, 0.2f, 0.25f), Pluck(Tri, 0.08f, 784.0f, 0.45f, 0.2f, 0.25f),
          Pluck(Tri, 0.16f, 1047.0f, 0.45f, 0.2f, 0.25f), Pluck(Tri, 0.24f, 1319.0f, 0.45f, 0.2f, 0.25f),
          Pluck(Tri, 0.32f, 1568.0f, 0.5f, 0.2f, 0.25f),
          {.wave = Nz, .length = 0.8f, .gain = 0.15f, .attack = 0.3f, .decay = 0.3f, .filter = HP,
           .cutoff = 6000.0f}}},
        {"parColSkis", &Modules::audioParColSkis,
         {{.wave = Cr, .length = 0.4f, .freq = 120.0f, .gain = 0.7f, .attack = 0.001f, .decay = 0.12f, .filter = BP,
           .cutoff = 2000.0f},
          {.length = 0.25f, .freq = 160.0f, .freqEnd = 60.0f, .gain = 0.7f, .attack = 0.001f, .decay = 0.08f},
          {.wave = Sq, .length = 0.3f, .freq = 600.0f, .freqEnd = 150.0f, .gain = 0.15f, .decay = 0.12f,
           .filter = LP, .cutoff = 2000.0f}}},
        {"bonusText", &Modules::audioBonusText,
         {Pluck(Sq, 0.0f, 523.0f, 0.1f, 0.1f, 0.25f), Pluck(Sq, 0.09f, 659.0f, 0.1f, 0.1f, 0.25f),
          Pluck(Sq, 0.18f, 784.0f, 0.1f, 0.1f, 0.25f), Pluck(Sq, 0.27f, 1047.0f, 0.4f, 0.25f, 0.25f)}},
        {"eatBonusBox", &Modules::audioEatBonusBox,
         {{.wave = Sq, .length = 0.18f, .freq = 523.0f, .freqEnd = 1568.0f, .gain = 0.3f, .decay = 0.1f,
           .filter = LP, .cutoff = 4000.0f},
          Pluck(Tri, 0.15f, 2093.0f, 0.3f, 0.1f, 0.3f), Pluck(Wave::Sine, 0.2f, 2637.0f, 0.3f, 0.1f, 0.2f)}},
        // The inspector: a whistle when he sets off, a grumble close behind, a faint whistle far off.
        {"poStart", &Modules::audioPoStart,
         {{.length = 0.55f, .freq = 2400.0f, .gain = 0.6f, .attack = 0.02f, .vibratoHz = 28.0f,
           .vibratoDepth = 0.04f},
          {.wave = Nz, .length = 0.55f, .gain = 0.15f, .attack = 0.02f, .filter = BP, .cutoff = 2400.0f},
          {.start = 0.65f, .length = 0.3f, .freq = 2400.0f, .gain = 0.6f, .attack = 0.02f, .vibratoHz = 28.0f,
           .vibratoDepth = 0.04f}}},
        {"poNear", &Modules::audioPoNear,
         {{.wave = Saw, .length = 0.35f, .freq = 330.0f, .freqEnd = 260.0f, .gain = 0.5f, .attack = 0.02f,
           .decay = 0.2f, .filter = LP, .cutoff = 1400.0f, .vibratoHz = 6.0f, .vibratoDepth = 0.03f},
          {.wave = Saw, .start = 0.3f, .length = 0.3f, .freq = 415.0f, .freqEnd = 330.0f, .gain = 0.5f,
           .attack = 0.02f, .decay = 0.15f, .filter = LP, .cutoff = 1400.0f, .vibratoHz = 6.0f,
           .vibratoDepth = 0.03f}}},
        // A train's two-note air horn, a minor third; the obstacle plays it (no Modules field).
        {"trainHorn", nullptr,
         {{.wave = Saw, .length = 0.9f, .freq = 311.0f, .gain = 0.45f, .attack = 0.04f, .filter = LP,
           .cutoff = 1800.0f, .vibratoHz = 5.0f, .vibratoDepth = 0.006f},
          {.wave = Saw, .length = 0.9f, .freq = 370.0f, .gain = 0.4f, .attack = 0.05f, .filter = LP,
           .cutoff = 1800.0f, .vibratoHz = 5.0f, .vibratoDepth = 0.006f}},
         nullptr, 0.6f},
        {"poFar", &Modules::audioPoFar,
         {{.length = 0.4f, .freq = 2000.0f, .gain = 0.35f, .attack = 0.03f, .decay = 0.2f, .vibratoHz = 25.0f,
           .vibratoDepth = 0.03f}},
         nullptr, 0.45f},
    };
    return recipes;
}

std::size_t& WorkCount() {
    static std::size_t samples = 0;
    return samples;
}

// A sound made a slice at a time: its tones mixed a few at a time, then the mix turned into
// 16-bit samples a piece at a time. The tones go into the mix in their order however the work is
// cut, so a sound made over many frames has exactly the samples of one made at once.
class SoundInTheMaking {
public:
    SoundInTheMaking(std::size_t index, const Recipe& recipe)
        : index_(index), recipe_(recipe), tones_(recipe.song ? SongTones(*recipe.song) : recipe.tones) {
        if (recipe.song) {
            // Sized to whole bars so that the loop length is exact.
            mix_.assign(
                static_cast<std::size_t>(std::lround(recipe.song->bars * 4 * 60.0f / recipe.song->bpm * kRate)), 0.0f);
        }
    }

    // The conversion reads the mix where it is.
    SoundInTheMaking(const SoundInTheMaking&) = delete;
    SoundInTheMaking& operator=(const SoundInTheMaking&) = delete;

    std::size_t index() const { return index_; }
    bool made() const { return conversion_ && conversion_->done(); }

    // Works on while the next step fits in what the slice has left of its `budget` (the slice
    // takes one tone at least, however long), adding the work to `done`: a sample mixed, or
    // three converted.
    void Make(std::size_t budget, std::size_t& done) {
        const std::size_t before = done;
        const bool grow = recipe_.song == nullptr;
        while (next_ < tones_.size()) {
            const auto samples = static_cast<std::size_t>(ToneSamples(mix_, tones_[next_], grow));
            if (done > 0 && done + samples > budget) break;
            // The seed follows the tone's place in the recipe, not the slice it falls in.
            done += static_cast<std::size_t>(Render(mix_, tones_[next_], static_cast<std::uint32_t>(next_ + 1), grow));
            ++next_;
        }
        if (next_ == tones_.size()) {
            if (!conversion_) conversion_.emplace(mix_, recipe_.peak);
            // A sample converts in about a third of the time it takes to mix one.
            constexpr std::size_t kConvertedPerMixed = 3;
            const std::size_t room = budget - std::min(budget, done);
            const std::size_t converts = room > std::numeric_limits<std::size_t>::max() / kConvertedPerMixed
                                             ? std::numeric_limits<std::size_t>::max()
                                             : room * kConvertedPerMixed;
            if (room > 0) done += (conversion_->Convert(converts) + kConvertedPerMixed - 1) / kConvertedPerMixed;
        }
        WorkCount() += done - before;
    }

    AudioClipPtr Finish() { return engine::AudioClip::Create(recipe_.name, conversion_->Take(), 1, kRate); }

private:
    std::size_t index_;
    const Recipe& recipe_;
    std::vector<Tone> tones_;
    std::size_t next_ = 0;
    Buffer mix_;
    std::optional<PcmConversion> conversion_;  // once every tone is in
};

// A slot is null until its sound is made. The vector gets its full size on the first call and
// never grows, so the references handed out stay valid. The index isn't checked and must be below
// SoundCount().
AudioClipPtr& Cached(std::size_t index) {
    static std::vector<AudioClipPtr> cache(Recipes().size());
    return cache[index];
}

// The sound a waiting screen left half made, if any.
std::optional<SoundInTheMaking>& Unfinished() {
    static std::optional<SoundInTheMaking> making;
    return making;
}

// Goes on with the sound at `index` (or starts it) while the slice has room; true once it is made.
bool MakeSome(std::size_t index, std::size_t budget, std::size_t& done) {
    auto& making = Unfinished();
    if (!making || making->index() != index) making.emplace(index, Recipes()[index]);
    making->Make(budget, done);
    if (!making->made()) return false;
    Cached(index) = making->Finish();
    making.reset();
    return true;
}

SoundSource& Source() {
    static SoundSource source = SoundSource::Baked;
    return source;
}

bool& BakedTried() {
    static bool tried = false;
    return tried;
}

// The baked sounds fill the cache the first time any sound is asked for; a lost or damaged
// file is logged and the sounds are made instead.
void LoadBakedOnce() {
    if (Source() != SoundSource::Baked || std::exchange(BakedTried(), true)) return;
    const auto file = engine::AssetPaths::Resolve(kSoundAsset);
    const auto bytes = engine::ReadTextFile(file);
    std::string why;
    const auto clips = bytes ? engine::DecodeSoundBank(*bytes, &why) : std::nullopt;
    if (!clips) {
        const std::string error = bytes ? file.string() + ": " + why : "cannot read " + file.string();
        engine::Log::Write("sound: ", error, "; making the sounds instead");
        return;
    }
    const auto& recipes = Recipes();
    for (const AudioClipPtr& clip : *clips)
        for (std::size_t i = 0; i < recipes.size(); ++i)
            if (clip->name() == recipes[i].name && !Cached(i)) Cached(i) = clip;
}

}  // namespace

std::string BakeSounds() {
    std::vector<AudioClipPtr> clips;
    const auto& recipes = Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        SoundInTheMaking making(i, recipes[i]);
        std::size_t done = 0;
        making.Make(std::numeric_limits<std::size_t>::max(), done);
        clips.push_back(making.Finish());
    }
    auto bytes = engine::EncodeSoundBank(clips);
    // Only a recipe name with a space in it gets here: a mistake in the recipes.
    if (!bytes) throw std::logic_error("a game sound has a name a sound bank cannot hold");
    return *bytes;
}

AudioClipPtr GameSound(std::string_view name) {
    LoadBakedOnce();
    const auto& recipes = Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (name != recipes[i].name) continue;
        std::size_t done = 0;
        if (!Cached(i)) MakeSome(i, std::numeric_limits<std::size_t>::max(), done);
        return Cached(i);
    }
    return nullptr;
}

// The total to hold PreparedSounds against, for instance to show progress. Asking for it makes no
// clips.
std::size_t SoundCount() { return Recipes().size(); }

std::size_t PreparedSounds() {
    std::size_t made = 0;
    // Looks at the slots without filling them, so it is cheap enough to ask between two
    // PrepareNextSound calls.
    for (std::size_t i = 0; i < Recipes().size(); ++i) made += Cached(i) ? 1 : 0;
    return made;
}

void ForgetSounds(SoundSource next) {
    for (std::size_t i = 0; i < Recipes().size(); ++i) Cached(i).reset();
    Unfinished().reset();
    Source() = next;
    BakedTried() = false;
}

std::size_t PrepareSounds(std::size_t samples) {
    LoadBakedOnce();
    std::size_t done = 0;
    for (std::size_t i = 0; i < Recipes().size() && done < samples; ++i) {
        if (!Cached(i) && !MakeSome(i, samples, done)) break;  // the slice is spent
    }
    return done;
}

std::size_t SynthesisWork() { return WorkCount(); }

}  // namespace sound

// Makes whatever is still missing among the sounds that have a field, so calling PrepareNextSound
// until it returns false beforehand leaves only the copying to do here.
void InstallGameSounds() {
    for (const auto& recipe : sound::Recipes()) {
        // A recipe without a field, the train horn, is skipped and not made here; whoever plays it
        // asks GameSound by name.
        if (recipe.field) *recipe.field = sound::GameSound(recipe.name);
    }
}
