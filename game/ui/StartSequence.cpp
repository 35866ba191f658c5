/*
 * Times and moves the walk before a run. Begin comes first, as it sets the goals and the duration
 * that Step works with. Step leaves running_ as it is, even when time is up; Stop clears it.
 */
#include "game/ui/StartSequence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/chase/EnemyController.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

#include <glm/geometric.hpp>

void StartSequence::Begin(HeroController& hero, EnemyController* pursuer) {
    // Saved before the runner is moved to the show point, or the walk would have no way to go.
    heroPlace_ = hero.transform().position();
    if (hero.pointShowHero) {
        const engine::Vector3 show = hero.pointShowHero->transform().position();
        hero.transform().SetPosition({show.x, Modules::pointHeroTerrain, show.z});
    }
    duration_ = hero.CallAniMenu(hero.aniOhNoMenu, 1.0f, false);
    // A length of zero would make the first Step report the end at once.
    if (duration_ <= 0.0f) duration_ = 0.5f;
    elapsed_ = 0.0f;
    running_ = true;
    if (pursuer) {
        pursuer->CallAniMenu(pursuer->aniRun, 1.0f);
        pursuerPlace_ = {pursuer->pointX, pursuer->transform().position().y, pursuer->pointZNear};
    }
}

bool StartSequence::Step(HeroController* hero, engine::GameObject* pursuer, float deltaTime) {
    if (elapsed_ >= duration_) return true;
    const float step = kWalkSpeed * deltaTime;
    if (hero) {
        const engine::Vector3 p = hero->transform().position();
        const engine::Vector3 to = heroPlace_ - p;
        const float d = glm::length(to);
        // Snaps to the goal once it is within one step: at 7.5 units a second, a 0.02 s frame
        // covers 0.15, so a runner 0.1 away lands exactly and never overshoots.
        hero->transform().SetPosition(d <= step || d == 0.0f ? heroPlace_ : p + to / d * step);
    }
    if (pursuer) {
        engine::Transform& t = pursuer->transform();
        t.SetPosition(engine::Vec3::MoveTowards(t.position(), pursuerPlace_, step));
    }
    elapsed_ += deltaTime;
    return false;
}
