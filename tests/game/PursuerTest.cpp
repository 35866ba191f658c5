// The pursuer in the real main scene: it copies the runner late, closes in on stumbles, falls
// back, catches, stays hidden on the bonus road and restarts on a revive.
#include "MainSceneRunFixture.h"

#include "engine/core/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/chase/EnemyController.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"
#include "game/track/TerrainCatalogue.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"

#include "engine/animation/Animation.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/bot/RunnerBot.h"

#include <functional>

// Tests step the scene by hand and read results from the pursuer's public fields and from the
// statics in Modules. Those statics belong to the program, not to a scene object, so a value a
// test writes there takes effect without going through the component under test.
class PursuerTest : public MainSceneRunTest {
protected:
    EnemyController* Pursuer() const { return engine.FindObjectOfType<EnemyController>(); }
    HeroController* Hero() const { return OnMainCharacter<HeroController>(); }
    // One physics step per frame.
    bool Until(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds runs no frame. With a condition that stays false this is a plain wait: 1.0
        // second at 0.02 is about 50 frames.
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (done()) return true;
            Frame(kStep);
        }
        return done();
    }
    // Searches every play logged since the last ClearPlays, so a test that wants a new sound must
    // clear the log first.
    bool Played(const AudioClipPtr& clip) {
        for (const auto& play : sound().plays())
            if (play.clip == clip) return true;
        return false;
    }
    // Compares by clip name, so two clips that share a name would count as the same one.
    bool Playing(const engine::AnimationClipPtr& clip) const {
        return Pursuer()->aniEnemy->IsPlaying(clip->name);
    }
    // Keeps the runner out of trouble while the pursuer comes and goes.
    engine::GameObject* Steer() {
        // The bot is returned so that a test can destroy it before causing stumbles itself; a
        // caller that ignores the result leaves it steering.
        engine::GameObject* bot = engine.CreateGameObject("Bot");
        bot->AddComponent<RunnerBot>();
        return bot;
    }

    // One physics step per frame lets the delay test use timeDelayFollow, a count of steps,
    // directly as an index into its per-frame samples.
    static constexpr float kStep = 0.02f;

    // As a fixture member it exists before the test body runs, so it also catches the placing
    // event sent during StartRun.
    GameEventReader events{true};
};

// Records runner and pursuer side by side for each frame of a move, then compares the two series
// shifted by the delay.
TEST_F(PursuerTest, ItReplaysTheRunnersMovesTimeDelayFollowStepsLate) {
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EnemyController* pursuer = Pursuer();
    ASSERT_TRUE(pursuer);
    EXPECT_EQ(pursuer->pointNewEnemy.x, pursuer->pointX);  // nothing replayed before the queue fills
    // detalPoint is the runner's offset from pointX. Adding it to a replayed point gives back the
    // runner's own coordinates, which the comparison below relies on.
    EXPECT_FLOAT_EQ(pursuer->detalPoint.x, Hero()->transform().position().x - pursuer->pointX);
    const int delay = pursuer->timeDelayFollow;
    // Twice the delay fills the queue and gets the replay going before sampling starts. With a
    // delay of 10 steps this waits 10 * 0.02 * 2 = 0.4 s, about 20 frames.
    Until([] { return false; }, delay * kStep * 2);

    struct Move {
        const char* name;
        void (HeroController::*act)(bool);
        StatusHero during;  // run: no state of its own
    };
    for (const Move& move : {Move{"right", &HeroController::MoveRight, StatusHero::run},
                             Move{"jump", &HeroController::MoveUp, StatusHero::jump}}) {
        SCOPED_TRACE(move.name);
        std::vector<engine::Vector3> runner, copy;
        std::vector<StatusHero> runnerState, copyState;
        (Hero()->*move.act)(false);
        // The 45 samples must outnumber the delay, or the comparison loop below would have nothing
        // to check.
        for (int k = 0; k < 45; ++k) {
            Frame(kStep);
            ASSERT_EQ(Modules::statusGame, StatusGame::play);
            runner.push_back(Hero()->transform().position());
            runnerState.push_back(Hero()->statusHero);
            copy.push_back(pursuer->pointNewEnemy + pursuer->detalPoint);
            copyState.push_back(pursuer->mesRunAniNow);
        }
        EXPECT_NE(std::find(runnerState.begin(), runnerState.end(), move.during), runnerState.end());
        // A jump may be back on the ground by the last sample, so the height at sample 10, 0.2 s
        // after the first, is added to the distance between first and last. A lane change passes
        // on that distance alone.
        EXPECT_GT(glm::length(runner.back() - runner.front()) + std::abs(runner[10].y - runner.front().y), 0.5f)
            << "the runner did not move";
        // What the runner did after one frame, the pursuer shows `delay` frames later.
        for (std::size_t k = static_cast<std::size_t>(delay); k < runner.size(); ++k) {
            // With a delay of 10, copy[10] is held against runner[0] and copy[44] against
            // runner[34]. Earlier copies show moves from before the recording and are not
            // compared.
            EXPECT_NEAR(copy[k].x, runner[k - delay].x, 1e-3f) << k;
            EXPECT_NEAR(copy[k].y, runner[k - delay].y, 1e-3f) << k;
            EXPECT_EQ(copyState[k], runnerState[k - delay]) << k;
        }
        // Lets the jump end, so that the next move would start from plain running.
        Until([&] { return Hero()->statusHero == StatusHero::run; }, 2.0f);
    }
    // The figure itself catches up with its target, lagging the runner's lane by the restart offset.
    Until([] { return false; }, 1.0f);
    EXPECT_NEAR(pursuer->transform().position().x, Hero()->transform().position().x - pursuer->detalPoint.x, 0.05f);
}

// Round 0 uses the near position every run starts with; round 1 starts far and hidden, where round
// 0 ended, and needs a stumble to bring the pursuer near. Both then check the same retreat.
TEST_F(PursuerTest, AStumbleBringsItNearThenItFallsBackAndHidesOnArrival) {
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Steer();
    EnemyController* pursuer = Pursuer();
    auto z = [&] { return pursuer->transform().position().z; };
    // A run starts with it near, placed and shown at once by the page's start sequence.
    const auto placed = events.Take<event::PursuerDistance>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(placed[0].atOnce);
    // Distances are steps, not lengths: 1 is near at pointZNear, 2 is far at pointZFar, and 0 is
    // the catch.
    EXPECT_EQ(placed[0].to, 1);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_TRUE(pursuer->meshShown());
    EXPECT_FLOAT_EQ(z(), pursuer->pointZNear);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Without this, the far sound of round 0 would satisfy the check in round 1.
        sound().ClearPlays();
        if (round == 1) {
            Hero()->ColliderObjectSlowSpeed();
            ASSERT_EQ(Modules::distanceEnemy, 1);
            Frame(kStep);
            EXPECT_TRUE(pursuer->meshShown()) << "shown as soon as it comes near";
            EXPECT_TRUE(Played(Modules::audioPoNear));
            ASSERT_TRUE(Until([&] { return z() >= pursuer->pointZNear; }, 5.0f));
            EXPECT_FLOAT_EQ(z(), pursuer->pointZNear);
            EXPECT_TRUE(pursuer->meshShown());
        }
        // timeFarEnemy seconds without a stumble: back to far, shown until it gets there.
        ASSERT_TRUE(Until([] { return Modules::distanceEnemy == 2; }, Modules::timeFarEnemy + 0.5f));
        // The distance changed during the last frame; one more gives the pursuer time to react
        // before its sound and position are read.
        Frame(kStep);
        EXPECT_TRUE(Played(Modules::audioPoFar));
        const float from = z();
        // The retreat should last the remaining way divided by this speed: 6 units at 3 per second
        // would take 2 s. The check below allows 0.1 s, or five frames, either way.
        const float speed = Modules::speedGame * static_cast<float>(pursuer->speedMoveNearFar);
        float seconds = 0.0f;
        // The 10 s cap ends the loop if the mesh never hides; the check after it then fails
        // instead of the test hanging.
        while (pursuer->meshShown() && seconds < 10.0f) {
            const float before = z();
            Frame(kStep);
            seconds += kStep;
            ASSERT_LE(z(), before);
        }
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_FALSE(pursuer->meshShown());
        EXPECT_FLOAT_EQ(z(), pursuer->pointZFar);
        EXPECT_NEAR(seconds, (from - pursuer->pointZFar) / speed, 0.1f);
    }
}

TEST_F(PursuerTest, ShowMeshDoesNothingOnTheBonusRoad) {
    StartRun();
    EnemyController* pursuer = Pursuer();
    Modules::useBonus = true;
    // A run starts with the mesh shown, so it is hidden first to give ShowMesh something to
    // change.
    pursuer->HideMesh();
    pursuer->ShowMesh();
    EXPECT_FALSE(pursuer->meshShown());
    // Coming near does not show it either.
    Modules::distanceEnemy = 2;
    Frame(kStep);
    // Waits for the move to far to end, so that the flag seen after the next change can only come
    // from the new approach.
    ASSERT_TRUE(Until([&] { return !pursuer->mesMoveNearFar; }, 5.0f));
    Modules::distanceEnemy = 1;
    Frame(kStep);
    // The approach itself still runs on the bonus road; only the showing is held back.
    EXPECT_TRUE(pursuer->mesMoveNearFar);
    EXPECT_FALSE(pursuer->meshShown());
    // With the flag cleared the same call works, which proves that the flag alone blocked it.
    Modules::useBonus = false;
    pursuer->ShowMesh();
    EXPECT_TRUE(pursuer->meshShown());
}

// Each end of a run, then back to the home screen, where it waits idle for the next run.
TEST_F(PursuerTest, TheRunsEndShowsItsCatchOrItsStopAndTheHomeScreenPutsItBack) {
    struct End {
        const char* name;
        // When this is true the crash field is not read; the run ends through the two stumbles
        // instead.
        bool caught;  // by two stumbles from far, else a crash of this kind
        TypeFalling crash;
        bool attacks;
    };
    for (const End& end : {End{"caught", true, TypeFalling::policeCatch, true},
                           End{"front", false, TypeFalling::front, false},
                           End{"backScene", false, TypeFalling::backScene, false}}) {
        SCOPED_TRACE(end.name);
        Modules::totalSkis = 0;  // no board for the steering bot to ride: a catch must end the run
        StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        EnemyController* pursuer = Pursuer();
        ASSERT_TRUE(pursuer->meshShown());
        EXPECT_TRUE(Playing(pursuer->aniRun));
        if (end.caught) {
            engine::GameObject* bot = Steer();
            // Set directly to skip the timeFarEnemy wait. The bot steers only until the pursuer
            // has withdrawn and hidden.
            Modules::distanceEnemy = 2;
            ASSERT_TRUE(Until([&] { return !pursuer->meshShown(); }, 5.0f));
            engine::Destroy(bot);
            ASSERT_EQ(Modules::statusGame, StatusGame::play);
            const float x = pursuer->transform().position().x;
            // The first stumble takes the distance from 2 to 1 and the second from 1 to 0. The
            // frame between them lets the approach begin, so the second has to cut a move short.
            Hero()->ColliderObjectSlowSpeed();
            Frame(kStep);
            Hero()->ColliderObjectSlowSpeed();
            EXPECT_EQ(Modules::distanceEnemy, 0);
            // Placed at once, not moved there; x stays where it was.
            EXPECT_FLOAT_EQ(pursuer->transform().position().z, pursuer->pointZNear);
            EXPECT_NEAR(pursuer->transform().position().x, x, 0.2f);
            EXPECT_FALSE(pursuer->mesMoveNearFar);
            EXPECT_TRUE(pursuer->meshShown());
        } else {
            Hero()->ColliderWithBarrier(end.crash);
        }
        ASSERT_EQ(Modules::statusGame, StatusGame::over);
        Frame(kStep);
        EXPECT_TRUE(pursuer->overGame);
        EXPECT_TRUE(Playing(end.attacks ? pursuer->aniAttack : pursuer->aniStun));
        Until([] { return false; }, 1.0f);
        EXPECT_FALSE(Playing(pursuer->aniRun)) << "the end clip is not replaced by the run";

        PageMainGame* page = FindPart<PageMainGame>();
        // Brings the game back to the menu, from where the next row's StartRun begins.
        page->ResetGame();
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_TRUE(pursuer->meshShown());
        EXPECT_TRUE(Playing(pursuer->aniIdleStart));
        const engine::Vector3 home = page->pointStartEnemyLeft + engine::Vector3(0.0f, Modules::pointHeroTerrain, 0.0f);
        EXPECT_NEAR(glm::length(pursuer->transform().position() - home), 0.0f, 1e-4f);
        // Half a second of frames shows that the following code does not pull it away while no run
        // is on.
        Until([] { return false; }, 0.5f);
        EXPECT_NEAR(glm::length(pursuer->transform().position() - home), 0.0f, 1e-4f) << "it waits on the home screen";
    }
}

TEST_F(PursuerTest, ARevivePutsItFarAndStartsItFollowingAgain) {
    StartRun();
    EnemyController* pursuer = Pursuer();
    Until([] { return false; }, 1.0f);
    Hero()->ColliderWithBarrier(TypeFalling::front);
    Until([] { return false; }, 0.5f);
    ASSERT_TRUE(pursuer->overGame);
    Modules::totalKey = 10;
    // Reads away the events from before the revive, so that the ones taken below belong to it.
    events.Take<event::PursuerDistance>();
    ASSERT_TRUE(Modules::HandleReborn());
    EXPECT_FALSE(pursuer->overGame);
    // Steps recorded before the crash must go, or the pursuer would replay the old run after the
    // revive. All of this has to be done when HandleReborn returns, as no frame runs in between.
    EXPECT_TRUE(pursuer->stepHero.empty());
    EXPECT_FLOAT_EQ(pursuer->transform().position().z, pursuer->pointZFar);
    EXPECT_FLOAT_EQ(pursuer->transform().position().x, pursuer->pointX);
    EXPECT_FALSE(pursuer->meshShown());
    EXPECT_TRUE(Playing(pursuer->aniRun));
    const auto placed = events.Take<event::PursuerDistance>();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.back().to, 2);
    EXPECT_TRUE(placed.back().atOnce);

    // Following again: the runner's next lane change reaches it.
    Until([] { return false; }, 0.5f);
    Hero()->MoveLeft(false);
    // The sum is the runner's x as the pursuer replays it, so it drops below -4 only once the lane
    // change has come through the refilled queue.
    ASSERT_TRUE(Until([&] { return pursuer->pointNewEnemy.x + pursuer->detalPoint.x < -4.0f; }, 2.0f));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}
