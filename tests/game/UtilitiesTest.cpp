/*
 * Checks the shared helpers in Modules: effect and music playback, number parsing, child search,
 * layers, power-up models on a body and the share text, together with the debug label. Each test
 * builds the few objects it needs and calls the helper directly. Modules keeps its state in static
 * members, such as the pool of sound sources, the volumes and the language, so a test sets what it
 * depends on first. The sound tests run a frame before they look at what was played.
 */
#include "GameStateFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/DebugController.h"
#include "game/core/ItemAddHero.h"
#include "game/localisation/AllLanguages.h"

#include <cmath>

using engine::GameObject;

namespace {

// A mono clip of constant samples at 8000 a second, so its length follows from the sample count:
// 0.05 s makes 400 samples.
AudioClipPtr Tone(const std::string& name, float seconds = 1.0f) {
    return engine::AudioClip::Create(name, std::vector<std::int16_t>(static_cast<size_t>(seconds * 8000), 100), 1,
                                     8000);
}

// Children are added in the order of the calls, which the search test relies on.
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->transform().SetParent(&parent->transform(), false);
    return child;
}

}  // namespace

class EffectSoundTest : public GameStateTest {
protected:
    // Three sources, so that a fourth sound finds them all busy.
    EffectSoundTest() {
        for (int i = 0; i < 3; ++i)
            Modules::audioSource.push_back(
                GameObject::Create("Effect" + std::to_string(i))->AddComponent<engine::AudioSource>());
    }
    // Rounded to two decimals, so that pitches built up in float steps can be compared with plain
    // literals.
    std::vector<float> PitchesPlayed() {
        std::vector<float> pitches;
        for (const auto& play : sound().plays()) pitches.push_back(std::round(play.pitch * 100.0f) / 100.0f);
        return pitches;
    }
    // Short enough to be over before the next coin of a streak, 0.2 s later.
    AudioClipPtr coin = Tone("coin", 0.05f);
};

// Each coin of a streak adds 0.04 to the pitch, from 0.75 up to 0.95 at the sixth, and the seventh
// stays there. The longer pause before the eighth ends the streak, so it starts at 0.75 again.
TEST_F(EffectSoundTest, CoinStreakRaisesThePitchUntilAPause) {
    Advance(1.0f);
    for (int i = 0; i < 7; ++i) {
        Modules::PlayAudioClipFree(coin, true);
        Advance(0.2f);
        Frame();
    }
    Advance(0.6f);
    Modules::PlayAudioClipFree(coin, true);
    Frame();
    EXPECT_EQ(PitchesPlayed(), (std::vector<float>{0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.75f}));
}

// The second coin comes 0.05 s after the first and is dropped. The third comes 0.15 s after the
// first and plays.
TEST_F(EffectSoundTest, CoinsCloserThanATenthOfASecondPlayOnce) {
    Advance(1.0f);
    Modules::PlayAudioClipFree(coin, true);
    Advance(0.05f);
    Modules::PlayAudioClipFree(coin, true);
    Frame();
    EXPECT_EQ(sound().plays().size(), 1u);
    Advance(0.1f);
    Modules::PlayAudioClipFree(coin, true);
    Frame();
    EXPECT_EQ(sound().plays().size(), 2u);
}

TEST_F(EffectSoundTest, EffectsOffSilencesEffectsButNotMusic) {
    Modules::volumeAction = 0;
    Modules::volumeBackground = 1;
    Modules::PlayAudioClipFree(Tone("button"), false);
    Modules::PlayAudioClipFree(coin, true);
    GameObject* camera = GameObject::Create("Camera");
    Modules::PlayAudioClipLoop(Tone("music", 3.0f), camera);
    Frame();
    ASSERT_EQ(sound().plays().size(), 1u);
    EXPECT_EQ(sound().plays()[0].clipName(), "music");
    EXPECT_TRUE(sound().plays()[0].loop);

    Modules::volumeBackground = 0;  // music follows its own setting
    Modules::PlayAudioClipLoop(Tone("music", 3.0f), camera);
    Frame();
    // Playing music again on the same object reuses its source. A second one would leave two loops
    // running over each other.
    EXPECT_EQ(camera->GetComponents<engine::AudioSource>().size(), 1u);
    // Muted music is still started, with volume 0, whereas effects that are off are not played at
    // all.
    EXPECT_EQ(sound().plays().back().volume, 0.0f);
}

// With all three sources busy, the fourth sound takes the first source and cuts off "a". Four
// plays are recorded but three are sounding.
TEST_F(EffectSoundTest, BusySourcesAreTakenInOrderThenTheFirstIsCutOff) {
    for (const char* name : {"a", "b", "c", "d"}) Modules::PlayAudioClipFree(Tone(name), false);
    Frame();
    EXPECT_EQ(Modules::audioSource[0]->clip->name(), "d");
    EXPECT_EQ(Modules::audioSource[1]->clip->name(), "b");
    EXPECT_EQ(Modules::audioSource[2]->clip->name(), "c");
    EXPECT_EQ(sound().playingCount(), 3);

    Modules::audioSource.clear();  // no pool: nothing plays and nothing breaks
    Modules::PlayAudioClipFree(Tone("e"), false);
    Frame();
    // The count is still that of "a" to "d".
    EXPECT_EQ(sound().plays().size(), 4u);
}

TEST(Utilities, IntParseFast) {
    // One past the largest int wraps round to the smallest. That value is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const std::pair<const char*, int> cases[] = {
        {"0045", 45}, {"", 0}, {"7", 7}, {"2147483647", 2147483647}, {"2147483648", -2147483647 - 1}};
    for (auto [text, value] : cases) EXPECT_EQ(Modules::IntParseFast(text), value) << '"' << text << '"';
}

TEST(Utilities, SecondsToFixedSteps) {
    // Fifty steps make a second. Half steps go up: 0.01 s is 0.5 and gives 1, and 5.01 s is 250.5
    // and gives 251.
    const std::pair<float, int> cases[] = {{10.0f, 500}, {3.0f, 150}, {0.01f, 1}, {0.0f, 0}, {0.5f, 25}, {5.01f, 251}};
    for (auto [seconds, steps] : cases) EXPECT_EQ(Modules::SecondsToTimePerFrame(seconds), steps) << seconds;
}

// The "Hand" under the first child's "Spine" is found before the one directly under the root,
// because a whole branch is searched before the next child.
TEST_F(GameStateTest, ChildSearchIsDepthFirstInOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* first = Child(root, "Body");
    GameObject* deep = Child(Child(first, "Spine"), "Hand");
    GameObject* shallow = Child(root, "Hand");
    EXPECT_EQ(Modules::GetChildGameObject(root, "Hand"), deep);
    EXPECT_EQ(Modules::GetChildGameObject(root, "Body"), first);
    EXPECT_EQ(Modules::GetChildGameObject(shallow, "Hand"), nullptr);  // itself is not a child
    EXPECT_EQ(Modules::GetChildGameObject(root, "Tail"), nullptr);
    EXPECT_EQ(Modules::GetChildGameObject(nullptr, "Hand"), nullptr);
}

TEST_F(GameStateTest, SetLayerReachesDescendantsOnlyWhenAsked) {
    GameObject* root = GameObject::Create("Root");
    GameObject* grandchild = Child(Child(root, "A"), "B");
    Modules::SetLayer(root, "KVL-Hero", false);
    EXPECT_EQ(root->layer, 10);
    EXPECT_EQ(grandchild->layer, 0);
    Modules::SetLayer(root, "KVL-Night", true);
    EXPECT_EQ(grandchild->layer, 11);
}

// Each setup entry ties a body code to a bone, with the position, rotation and scale to use there.
// A body without an entry gets no model.
TEST_F(GameStateTest, PowerUpModelsAttachToTheBoneOfTheirBody) {
    GameObject* hero = GameObject::Create("Hero");
    GameObject* foot = Child(Child(hero, "Leg"), "FootL");
    GameObject* shoe = GameObject::Create("ShoeTemplate");
    shoe->transform().localScale = {2.0f, 2.0f, 2.0f};
    shoe->AddComponent<ItemAddHero>()->setupItem = {
        {"002", "FootL", {0.0f, 0.1f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.5f, 1.0f, 2.0f}}};

    EXPECT_EQ(Modules::SetModelUseItem(&hero->transform().gameObject(), "001", shoe, "ShoeLeft", true), nullptr);

    GameObject* worn = Modules::SetModelUseItem(hero, "002", shoe, "ShoeLeft", true);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->transform().parent(), &foot->transform());
    EXPECT_EQ(worn->name, "ShoeLeft");
    EXPECT_EQ(worn->transform().localPosition, engine::Vector3(0.0f, 0.1f, 0.0f));
    // The entry's scale multiplies the template's: 2 times 0.5, 1 and 2 gives 1, 2 and 4.
    EXPECT_EQ(worn->transform().localScale, engine::Vector3(1.0f, 2.0f, 4.0f));

    EXPECT_EQ(Modules::WornModelUseItem(hero, "ShoeLeft"), worn);

    EXPECT_EQ(Modules::HideModelUseItem(hero, "ShoeLeft"), worn);
    EXPECT_FALSE(worn->activeSelf());
    // Hiding returns the model it hid, so a second call has nothing to return.
    EXPECT_EQ(Modules::HideModelUseItem(hero, "ShoeLeft"), nullptr) << "nothing worn to hide";
    EXPECT_EQ(Modules::WornModelUseItem(hero, "ShoeLeft"), nullptr);

    // Worn again: the same copy, nothing new made; taken off, it stays on its bone unseen.
    const std::uint64_t made = engine.objectsCreated();
    EXPECT_EQ(Modules::SetModelUseItem(hero, "002", shoe, "ShoeLeft", true), worn);
    EXPECT_TRUE(worn->activeSelf());
    // Still 1, 2, 4: wearing the copy again must not multiply the scale a second time.
    EXPECT_EQ(worn->transform().localScale, engine::Vector3(1.0f, 2.0f, 4.0f));
    Modules::RemoveModelUseItem(hero, "ShoeLeft");
    Frame();
    EXPECT_EQ(Modules::WornModelUseItem(hero, "ShoeLeft"), nullptr);
    EXPECT_EQ(foot->transform().childCount(), 1);
    EXPECT_EQ(engine.objectsCreated(), made);
}

TEST_F(GameStateTest, DebugLabelKeepsTheLastThirtyLines) {
    GameObject* label = GameObject::Create("Debug");
    auto* text = label->AddComponent<engine::Text>();
    auto* debug = label->AddComponent<DebugController>();
    debug->textDebug = text;
    // Forty lines numbered 0 to 39. Keeping the last thirty leaves 10 to 39, with 29 line breaks
    // between them.
    for (int i = 0; i < 40; ++i) text->text += (i ? "\n" : "") + std::to_string(i);
    debug->ClearText();
    EXPECT_EQ(text->text.substr(0, 3), "10\n");
    EXPECT_EQ(std::count(text->text.begin(), text->text.end(), '\n'), 29);

    text->text = "a\nb";
    debug->ClearText();
    EXPECT_EQ(text->text, "a\nb");
}

TEST_F(GameStateTest, DebugLabelShowsTheFrameRateOnItsOwn) {
    GameObject* label = GameObject::Create("Debug");
    label->SetActive(false);  // wired before it wakes, as a scene builds it
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<DebugController>()->textDebug = text;
    label->SetActive(true);
    // Just over a second, enough for the label to write its first frame rate.
    Advance(1.05f);
    EXPECT_NE(text->text.find("\nFPS:"), std::string::npos);
    EXPECT_EQ(Modules::textDebug.get(), text);
}

TEST_F(GameStateTest, ShareTextCarriesTheBestScore) {
    Modules::totalScore = 1234.0f;
    EXPECT_EQ(Modules::ClickShareFB(),
              "Zorbavel is a fun, addicting, endless running game.. I scored 1234 points, in Zorbavel, what about you?");
    // Language 10 has its own sentence, with the score set into the middle of it.
    Modules::indexLanguage = 10;
    EXPECT_EQ(Modules::ClickShareFB(), "Zorbavel rat vui. hap dan, mot the loai tro choi chay vo han.. Toi dat duoc 1234 "
                                       "diem, trong tro choi Zorbavel, con ban thi sao?");
    // Back to the first language, since the loop below looks for the English words around the
    // score.
    Modules::indexLanguage = 0;
    // Round scores are whole numbers, never exponents.
    for (const auto& [score, text] : {std::pair{2000000.0f, "2000000"}, std::pair{100.0f, "100"},
                                      std::pair{30000000.0f, "30000000"}, std::pair{0.0f, "0"}}) {
        Modules::totalScore = score;
        EXPECT_NE(Modules::ClickShareFB().find(std::string("I scored ") + text + " points"), std::string::npos) << text;
    }
}
