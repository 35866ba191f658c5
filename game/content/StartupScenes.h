#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <string>

constexpr const char* kSplashScene = "Splash";
constexpr const char* kLoadingScene = "Loading";

// Moves on to the next scene once the splash has been shown.
class SplashTimer : public engine::Behaviour<SplashTimer> {
public:
    float seconds = 1.0f;
    std::string nextScene = kLoadingScene;
    void Start() override { Invoke("Next", seconds); }
    void Next();
    ZV_METHODS(SplashTimer, engine::Component, ZV_METHOD(Next))
};

void BuildSplashScene(engine::Engine& engine);
void BuildLoadingScene(engine::Engine& engine);
