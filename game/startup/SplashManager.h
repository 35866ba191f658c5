#pragma once
#include "engine/core/Component.h"

// Marks the splash scene; the scene itself moves on to the loading screen.
class SplashManager : public engine::Behaviour<SplashManager> {};
