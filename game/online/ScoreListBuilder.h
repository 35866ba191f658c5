#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where one leaderboard of a page is shown: a template panel with "Content"/"Item" rows, the
// panel made from it for the current answer, where it goes, the loading text it replaces and
// the page's pictures of its rows.
struct ScoreListView {
    engine::Ref<engine::GameObject> listTemp;
    engine::Ref<engine::GameObject> panelTop;  // made here; none until a list has arrived
    engine::Vector3 pointList{0.0f};
    engine::Ref<engine::GameObject> parentList;
    engine::Ref<engine::GameObject> panelLoading;
    std::vector<engine::TexturePtr> listAvatar;
    // On no data: show the loading panel again (the country and world lists) or leave all as
    // it is (the online-race lists).
    bool loadingOnNoData = true;
    // The server sends at most the limit asked for; a longer answer is cut there.
    std::size_t maxRows = 30;
    // The background of the player's own row (their name and best); none when clear.
    engine::Color ownRowColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// Starts the download of a row's picture: (address, slot in the view's avatar list, image).
using AvatarLoader = std::function<void(const std::string& url, int slot, engine::Image* avatar)>;

// Turns a list answer into rows: the previous panel is replaced by a copy of the template
// with one row per entry (name shown safely, score, rank = line index + 1, every other row
// tinted Modules::colorListLine, the player's own row in its colour) attached to the parent at
// the list position; the loading panel hides. An answer with no entry to show counts as no data.
// Pictures are requested through `loadAvatar` only when it is set. Returns the number of rows.
int BuildScoreList(ScoreListView& view, std::string_view body, const AvatarLoader& loadAvatar);
