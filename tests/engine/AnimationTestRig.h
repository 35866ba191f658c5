#pragma once
// A small jointed model, clips that say where they are, and a component that writes down the
// events it receives: shared by the animation suites.
#include "engine/animation/AnimationClip.h"
#include "engine/core/Engine.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zvtest {

// Hero / Hips / ArmL.
struct Model {
    engine::GameObject* root;
    engine::GameObject* hips;
    engine::GameObject* arm;
};

inline Model MakeModel(engine::Engine& engine, const std::string& name = "Hero") {
    Model m{};
    m.root = engine.CreateGameObject(name);
    m.hips = engine.CreateGameObject("Hips", m.root);
    m.arm = engine.CreateGameObject("ArmL", m.hips);
    return m;
}

// Moves Hips along x with clip time (x = t at keys every 1/8 s), so a pose tells the time it
// was sampled at, and scales ArmL to the clip's length.
inline std::shared_ptr<engine::AnimationClip> RampClip(const std::string& name, float length, engine::WrapMode mode) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = mode;
    for (float t = 0.0f; t <= length + 1e-6f; t += 0.125f)
        clip->Key("Hips", engine::CurveProperty::LocalPosition, t, engine::Vector3(t, 0.0f, 0.0f));
    clip->Key("Hips/ArmL", engine::CurveProperty::LocalScale, 0.0f, engine::Vector3(length));
    return clip;
}

// Holds Hips at x = `x` (for blending: poses that differ by a known amount).
inline std::shared_ptr<engine::AnimationClip> PoseClip(const std::string& name, float x, float length = 1.0f) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = engine::WrapMode::Loop;
    clip->Key("Hips", engine::CurveProperty::LocalPosition, 0.0f, engine::Vector3(x, 0.0f, 0.0f));
    return clip;
}

// What the clip's Hips curve says for clip time `t`.
inline float RampAt(const engine::AnimationClip& clip, float t) { return clip.curves.front().Evaluate(t).x; }

// Writes "Name(parameter)" for the events it is sent.
class EventLog : public engine::Behaviour<EventLog> {
public:
    explicit EventLog(Journal& journal) : journal_(&journal) {}
    void Step(float value) { Note("Step", value); }
    void Other(float value) { Note("Other", value); }
    void Done(float value) { Note("Done", value); }
    ZV_METHODS(EventLog, engine::Component, ZV_METHOD(Step), ZV_METHOD(Other), ZV_METHOD(Done))

private:
    void Note(const char* name, float value) {
        std::ostringstream out;
        out << name << '(' << value << ')';
        journal_->Add(out.str());
    }
    Journal* journal_;
};

}  // namespace zvtest
