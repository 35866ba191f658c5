#pragma once
#include "engine/core/Engine.h"

#include <functional>

class ListResourcesGame;

// Loads the interface's fonts (the manifest beside them) and reads its baked atlas, once per
// process; a failure is logged and the interface shows without text. Then puts the scene's
// resource list (flags, fonts per language, overlay icons) into the scene; `addMore` puts a
// scene's own entries into the list before it hands them over.
void InstallInterfaceResources(engine::Engine& engine, const std::function<void(ListResourcesGame&)>& addMore = {});

// True once the fonts loaded (tests of text need them).
bool InterfaceFontsLoaded();
