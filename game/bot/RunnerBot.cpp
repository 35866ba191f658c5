#include "game/bot/RunnerBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/ads/HouseAdPanel.h"
#include "game/core/SceneLookup.h"
#include "game/economy/ButtonItemBuy.h"
#include "game/ui/MessageBonusFirst.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/ui/PageMainGame.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunnerCommands.h"
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/ItemInformation.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include <cmath>

namespace {

constexpr float kLaneX = 5.0f;
constexpr float kFeet = 0.5f, kBody = 2.1f, kHead = 3.0f;  // ray heights over the runner's feet: under a low barrier's top, over it, into a high one
constexpr float kWorldSpeedPerGameSpeed = 30.0f;
constexpr float kLaneChangeSeconds = 0.217f;  // measured on the runner

struct RayHit {
    float distance = 1e9f;
    bool runOn = false;  // a ramp or a roof: the way up, not in the way
    bool moving = false;
};

RayHit Cast(float x, float y, float z, float maxDistance) {
    RayHit out;
    engine::PhysicsQueries* queries = engine::PhysicsQueries::Current();
    if (!queries) return out;
    static const unsigned mask = engine::Layers::GetMask({"KVL-Barrier"});
    engine::RaycastHit hit;
    if (!queries->Raycast({x, y, z}, {0.0f, 0.0f, 1.0f}, maxDistance, mask, hit)) return out;
    out.distance = hit.distance;
    if (hit.object) {
        if (auto* info = hit.object->GetComponent<BarrierInformation>()) {
            out.runOn = info->typeBarrier == TypeBarrier::neverFall;
            if (engine::GameObject* parent = info->parentObstacle())
                if (auto* controller = parent->GetComponent<BarrierController>()) out.moving = controller->speedMove != 0.0f;
        }
    }
    return out;
}

// The height of what the runner stands on or is coming down to: what is ahead stands on the
// same level, so the lane view measures from there even in the air.
float SurfaceBelow(const engine::Vector3& p) {
    engine::PhysicsQueries* queries = engine::PhysicsQueries::Current();
    if (!queries) return p.y;
    static const unsigned mask = engine::Layers::GetMask({"KVL-Barrier", "KVL-Terrain"});
    engine::RaycastHit hit;
    if (!queries->Raycast({p.x, p.y + 0.5f, p.z}, {0.0f, -1.0f, 0.0f}, 20.0f, mask, hit)) return p.y;
    return hit.point.y;
}

bool IsPowerUp(TypeItems kind) {
    switch (kind) {
        case TypeItems::sneaker:
        case TypeItems::magnet:
        case TypeItems::jetpack:
        case TypeItems::trampoline:
        case TypeItems::xpoint:
        case TypeItems::hoverbike: return true;
        default: return false;
    }
}

// The nearest power-up box ahead in each lane (index lane + 1) at the level the runner is on.
std::array<float, 3> PowerUpsAhead(const engine::Vector3& p, float base, float maxDistance) {
    std::array<float, 3> nearest{1e9f, 1e9f, 1e9f};
    thread_local std::vector<ItemInformation*> items;
    items.clear();
    engine::Engine::Current()->FindObjectsOfType(items);
    for (const ItemInformation* item : items) {
        if (!item->startNow || !IsPowerUp(item->typeItem) || !item->isActiveAndEnabled()) continue;
        const engine::Vector3 at = item->transform().position();
        const float ahead = at.z - p.z;
        const float up = at.y - base;
        if (ahead < 1.0f || ahead > maxDistance || up > 2.5f || up < -1.0f) continue;
        const int lane = static_cast<int>(std::lround(at.x / kLaneX));
        if (lane < -1 || lane > 1) continue;
        float& slot = nearest[static_cast<std::size_t>(lane + 1)];
        slot = std::min(slot, ahead);
    }
    return nearest;
}

float WorldSpeed() { return kWorldSpeedPerGameSpeed * Modules::speedGame * Modules::speedAddMoreUse; }

}  // namespace

RunnerBot::LaneView RunnerBot::Look(int lane, float maxDistance) {
    LaneView view;
    HeroController* hero = OnMainCharacter<HeroController>();
    if (!hero) return view;
    const engine::Vector3 p = hero->transform().position();
    const float x = static_cast<float>(lane) * kLaneX;
    const float z = p.z - 0.5f;
    const float base = SurfaceBelow(p);
    const RayHit feet = Cast(x, base + kFeet, z, maxDistance);
    const RayHit body = Cast(x, base + kBody, z, maxDistance);
    const RayHit head = Cast(x, base + kHead, z, maxDistance);
    // A ramp seen first leads up onto what stands behind it.
    const float nearest = std::min({feet.distance, body.distance, head.distance});
    if (nearest >= 1e8f) return view;
    if ((feet.runOn && feet.distance <= nearest + 0.5f) || (body.runOn && body.distance <= nearest + 0.5f))
        return view;
    view.distance = nearest;
    const bool low = feet.distance < nearest + 1.5f;
    const bool mid = body.distance < nearest + 1.5f;
    const bool high = head.distance < nearest + 1.5f;
    if (low && !mid && !high)
        view.answer = Answer::jump;
    else if (!low && !mid && high)
        view.answer = Answer::roll;
    else
        view.answer = Answer::dodge;
    if ((feet.moving || body.moving) && view.answer == Answer::dodge) view.distance = -view.distance;  // marks a mover
    return view;
}

bool RunnerBot::LaneFreeBeside(int lane) const {
    HeroController* hero = OnMainCharacter<HeroController>();
    engine::PhysicsQueries* queries = engine::PhysicsQueries::Current();
    if (!hero || !queries) return false;
    const engine::Vector3 p = hero->transform().position();
    // Anything alongside would be brushed on the way over; a ray cast from inside a train
    // would not see it, so ask what overlaps the way.
    static const unsigned mask = engine::Layers::GetMask({"KVL-Barrier"});
    static thread_local std::vector<engine::GameObject*> hits;
    const float x = static_cast<float>(lane) * kLaneX;
    // Only what is alongside during the move: what lies further ahead is the lane view's. A
    // move that waits for a reaction starts that much further on.
    const float later = WorldSpeed() * ReactionLead();
    const float alongside = 2.0f + WorldSpeed() * 0.25f + later;
    for (float z = -2.5f + later; z <= alongside; z += 1.5f) {
        hits.clear();
        queries->OverlapSphere({x, p.y + kBody, p.z + z}, 1.6f, mask, hits);
        for (engine::GameObject* object : hits) {
            // A barrier ahead in the new lane is jumped or rolled once there: the lane view's.
            auto* info = object->GetComponent<BarrierInformation>();
            const bool barrierAhead = info && info->typeBarrier == TypeBarrier::alwaysFall &&
                                      object->transform().position().z > p.z + 1.0f;
            if (!barrierAhead) return false;
        }
    }
    return true;
}

// What of the run's end the player is looking at: the offer, a dialog of it, or a page that
// follows; empty on the home screen and in a run.
std::string RunnerBot::AfterRunShown() const {
    for (std::string_view dialog : {page_name::kNotEnoughKeys, page_name::kSaveMe, page_name::kBonusFirst})
        if (Modules::pages.Shown(dialog)) return std::string(dialog);
    const std::optional<std::string_view> page = Modules::pages.ShownPage();
    if (!page || *page == page_name::kHome) return {};
    return std::string(*page);
}

// Leaves what the run's end shows the way a player does, a moment after it opens: takes the
// offer to continue now and then when the keys pay for it, otherwise declines it or lets its
// countdown run out; closes the dialogs; taps the new-best page and each mystery box; and leaves any other page by its home button, which the
// back key stands for.
bool RunnerBot::AnswerAfterRun() {
    const std::string shown = AfterRunShown();
    if (shown != facing_) {
        facing_ = shown;
        pageWait_ = 0.0f;
        offer_ = OfferAnswer::decline;
        if (shown == page_name::kSaveMe) {
            const bool keysPay = Modules::totalKey >= static_cast<int>(std::pow(2.0, Modules::timeSaveMe));
            const float draw = engine::Random::Range(0.0f, 1.0f);
            if (keysPay && draw < acceptChance) offer_ = OfferAnswer::accept;
            else if (draw > 1.0f - waitOutChance) offer_ = OfferAnswer::waitOut;
        }
    }
    if (shown.empty()) return false;
    pageWait_ += engine::Time::deltaTime();
    if (pageWait_ < overWait) return true;
    pageWait_ = 0.0f;
    engine::GameObject* root = Modules::pages.Root(shown);
    if (shown == page_name::kSaveMe) {
        auto* offer = root->GetComponent<MessageSaveMe>();
        if (!offer || offer_ == OfferAnswer::waitOut) return true;  // the countdown ends the run
        if (offer_ == OfferAnswer::accept) {
            Hand([offer] { offer->ButtonSaveMeClick(); });
            ++continuesTaken;
        } else {
            Hand([offer] { offer->PanelOutsideClick(); });
        }
    } else if (shown == page_name::kNotEnoughKeys) {
        if (auto* dialog = root->GetComponent<MessageBuyKeys>()) Hand([dialog] { dialog->ButtonCancel(); });
    } else if (shown == page_name::kBonusFirst) {
        if (auto* dialog = root->GetComponent<MessageBonusFirst>()) Hand([dialog] { dialog->ButtonCloseBox(); });
    } else if (auto* best = root->GetComponent<PageHighScore>()) {
        Hand([best] { best->TapToContinue(); });
    } else if (auto* boxes = root->GetComponent<PageOpenMysteryBox>()) {
        Hand([boxes] { boxes->TapScene(); });  // opens the box, or takes its prize and goes on
    } else {
        engine::Input::Current().InjectBack();  // answered by the page in the next frame
    }
    return true;
}

// An ad covers the screen: pressed closed as a player does, once its close button shows, and
// a moment later, so a rewarded ad is watched to its end.
bool RunnerBot::CloseAd() {
    HouseAdPanel* ad = FindPart<HouseAdPanel>();
    if (!ad || !ad->open()) return false;
    if (!ad->closable() || ad->secondsLeft() > 0.0f || !ad->buttonClose) return true;
    auto* close = ad->buttonClose->GetComponent<engine::Button>();
    if (close) Hand([close] { close->Click(); });
    ++adsClosed;
    return true;
}

void RunnerBot::Update() {
    if (CloseAd()) return;
    if (AnswerAfterRun()) return;
    PageMainGame* home = FindPart<PageMainGame>();
    if (Modules::statusGame != StatusGame::menu) tapped_ = false;
    switch (Modules::statusGame) {
        case StatusGame::menu:
            if (tapped_) return;
            waited_ += engine::Time::deltaTime();
            if (waited_ >= menuWait && home) {
                tapped_ = true;
                waited_ = 0.0f;
                Modules::gameGuide = "NO";  // a bot has done the first-run guide
                Hand([home] { home->ClickPlayGame(true); });
                ++runsStarted;
            }
            return;
        case StatusGame::over:
            if (reaction_) reaction_->Clear();
            return;
        case StatusGame::play:
            if (reaction_) {
                reaction_->Update(engine::Time::deltaTime());
                Steer();
                return;
            }
            if (boardRun_ != runsStarted && Modules::totalSkis >= 1) {
                // A board from the start: the first hit costs it instead of the run.
                boardRun_ = runsStarted;
                RideBoard();
            }
            UseHeadStart();
            Steer();
            return;
        default: return;
    }
}

// A head start a few seconds into each run, once it is offered (not under a roof): the
// hoverbike's flight, pressed as a player presses its button.
void RunnerBot::UseHeadStart() {
    if (!useHeadStarts || headStartRun_ == runsStarted || Modules::totalHeadStart < 1 || !Modules::allowUseHoverbike) return;
    if (Modules::useRocket || Modules::useJumper || Modules::useCable || Modules::useBonus) return;
    playTime_ += engine::Time::deltaTime();
    if (playTime_ < headStartAfter || !Modules::containButtonBuy) return;
    for (engine::Transform* child : Modules::containButtonBuy->transform().children())
        if (auto* button = child->gameObject().GetComponent<ButtonItemBuy>();
            button && button->codeItem == "headStart" && child->gameObject().activeInHierarchy()) {
            headStartRun_ = runsStarted;
            playTime_ = 0.0f;
            Hand([button] { button->ClickButton(); });
            ++headStarts;
            return;
        }
}

void RunnerBot::Issue(RunnerCommand command, int& counter) {
    if (!reaction_) {
        Command(command);
        ++counter;
        return;
    }
    // Counted when given: a command still waiting when the run ends is never made.
    reaction_->Decide([this, command, &counter] {
        if (Modules::statusGame != StatusGame::play) return;
        Command(command);
        ++counter;
    });
}

void RunnerBot::Steer() {
    HeroController* hero = OnMainCharacter<HeroController>();
    if (!hero || !hero->doneMoveLeftRight) return;
    if (reaction_ && reaction_->waiting()) return;
    const int lane = hero->numberLaneOld;  // settled: the move is done
    const float speed = WorldSpeed();
    const float late = ReactionLead();  // a person starts a move this much before it is due
    LaneView here = Look(lane, lookAhead);
    const bool mover = here.distance < 0.0f;
    here.distance = std::abs(here.distance);
    const float dodgeAt =
        speed * (dodgeLead + late + (mover ? movingExtra : 0.0f)) + (mover ? 12.5f * Modules::speedGame : 0.0f);
    const engine::Vector3 at = hero->transform().position();
    const bool grounded = hero->doneJumpHero && !hero->isDown && at.y - SurfaceBelow(at) < 0.3f;

    if (here.answer == Answer::jump && here.distance <= speed * (jumpLead + late) && grounded) {
        Issue(RunnerCommand::up, jumps);
        return;
    }
    if (here.answer == Answer::roll && here.distance <= speed * (rollLead + late) + 1.0f && grounded) {
        Issue(RunnerCommand::down, rolls);
        return;
    }
    // A solid thing ahead: leave early for a lane with clearly more room, or at the last
    // moment for any lane with more.
    const float planAt = dodgeAt + speed * planLead;
    if (here.answer != Answer::dodge || here.distance > planAt) {
        if (!reaction_) SteerToPowerUp(lane, speed, planAt);
        return;
    }
    const bool urgent = here.distance <= dodgeAt;
    int best = lane;
    Answer bestAnswer = Answer::none;
    float bestAnswerAt = 0.0f;
    float bestClear = here.distance + (urgent ? 0.0f : speed * 0.5f);
    for (int side : {-1, 1}) {
        const int target = lane + side;
        if (target < -1 || target > 1 || !LaneFreeBeside(target)) continue;
        LaneView view = Look(target, lookAhead);
        // What is jumped or rolled does not shut a lane, unless it comes before the runner is
        // across and ready to answer it.
        float clear = lookAhead + 1.0f;
        if (view.answer == Answer::dodge || (view.answer != Answer::none && std::abs(view.distance) < speed * answerAfterMove))
            clear = std::abs(view.distance);
        // A person reacts to what is in the way only after the delay.
        if (late > 0.0f && view.answer != Answer::none && std::abs(view.distance) < speed * (answerAfterMove + late))
            clear = std::abs(view.distance);
        if (clear > bestClear) {
            best = target;
            bestClear = clear;
            bestAnswer = view.answer;
            bestAnswerAt = std::abs(view.distance);
        }
    }
    if (best == lane) {
        // Boxed in: a board takes the hit.
        if (urgent && !reaction_) RideBoard();
        return;
    }
    if (reaction_) {
        // One command at a time: an answer in the new lane is decided once the move is done.
        Issue(best < lane ? RunnerCommand::left : RunnerCommand::right, laneChanges);
        return;
    }
    Command(best < lane ? RunnerCommand::left : RunnerCommand::right);
    // An answer due right after the move is queued: the runner takes it as the move ends.
    const float due = speed * (kLaneChangeSeconds + (bestAnswer == Answer::jump ? jumpLead : rollLead) + 0.1f);
    if (bestAnswer == Answer::jump && bestAnswerAt <= due) {
        Command(RunnerCommand::up);
        ++jumps;
    } else if (bestAnswer == Answer::roll && bestAnswerAt <= due) {
        Command(RunnerCommand::down);
        ++rolls;
    }
    ++laneChanges;
}

bool RunnerBot::SteerToPowerUp(int lane, float speed, float planAt) {
    HeroController* hero = OnMainCharacter<HeroController>();
    if (!hero || Modules::useRocket || Modules::useCable || Modules::useJumper) return false;
    const engine::Vector3 p = hero->transform().position();
    const std::array<float, 3> boxes = PowerUpsAhead(p, SurfaceBelow(p), lookAhead * 0.6f);
    const float here = boxes[static_cast<std::size_t>(lane + 1)];
    // Too close to reach in time, or one already straight ahead: stay.
    const float reach = speed * (kLaneChangeSeconds + 0.15f);
    int goal = lane;
    float goalAt = here;
    for (int target = -1; target <= 1; ++target) {
        const float at = boxes[static_cast<std::size_t>(target + 1)];
        if (target != lane && at >= reach * static_cast<float>(std::abs(target - lane)) && at < goalAt) {
            goal = target;
            goalAt = at;
        }
    }
    if (goal == lane) return false;
    const int next = lane + (goal < lane ? -1 : 1);
    if (!LaneFreeBeside(next)) return false;
    // Nothing in the new lane before the box, nor anything to dodge right away.
    const LaneView view = Look(next, lookAhead);
    const float first = std::abs(view.distance);
    if (view.answer != Answer::none && (first < goalAt + 2.0f || first < planAt)) return false;
    Command(next < lane ? RunnerCommand::left : RunnerCommand::right);
    ++laneChanges;
    ++powerUpLaneChanges;
    return true;
}

void RunnerBot::RideBoard() {
    HeroController* hero = OnMainCharacter<HeroController>();
    if (!hero || Modules::totalSkis < 1 || !hero->CheckAniAllowSkis()) return;
    Command(RunnerCommand::hoverboard);
    if (Modules::useSkis) ++boardsRidden;
}
