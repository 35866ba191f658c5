/*
 * Publishes the on-screen log label to Modules in Awake, then Start sets two repeating calls by
 * name: ShowFPS appends a line each second and ClearText trims the text every three seconds. Both
 * share textDebug's text and do nothing without a label.
 */
#include "game/core/DebugController.h"

#include "engine/core/Time.h"
#include "game/core/Modules.h"

#include <sstream>
#include <vector>

void DebugController::Awake() { Modules::textDebug = textDebug; }

void DebugController::Start() {
    if (checkFPS) InvokeRepeating("ShowFPS", 1.0f, 1.0f);
    InvokeRepeating("ClearText", 3.0f, 3.0f);
}

void DebugController::ShowFPS() {
    if (!textDebug) return;
    float frame = engine::Time::smoothDeltaTime();
    std::ostringstream line;
    line << "\nFPS:" << (frame > 0.0f ? 1.0f / frame : 0.0f);
    textDebug->text += line.str();
}

void DebugController::ClearText() {
    if (!textDebug) return;
    constexpr std::size_t kMaxLines = 30;
    std::vector<std::string_view> lines;
    std::string_view all = textDebug->text;
    std::size_t start = 0;
    while (true) {
        std::size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (lines.size() <= kMaxLines) return;
    const std::size_t first = lines.size() - kMaxLines;
    std::string kept;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) kept += '\n';
        kept += lines[i];
    }
    textDebug->text = std::move(kept);
}
