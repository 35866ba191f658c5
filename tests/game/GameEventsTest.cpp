// The event queue: what the game posts reaches every reader once, in order, and a reader that
// falls too far behind is told how much it missed.
#include "GameStateFixture.h"

#include "game/core/GameEvents.h"

namespace {

// Take hands over what this reader has not yet read, so a second call returns just the names
// posted since the first. The tests below use that to show nothing arrives twice.
std::vector<std::string> Scenes(GameEventReader& reader) {
    std::vector<std::string> names;
    for (const auto& started : reader.Take<event::SceneStarted>()) names.push_back(started.scene);
    return names;
}

}  // namespace

TEST_F(GameStateTest, EveryReaderSeesEachEventOnceInOrder) {
    GameEventReader early;
    GameEvents::Post(event::SceneStarted{"a"});
    // Built with true, a reader starts at the end of the queue: "a" is already posted, so this one
    // sees only "b", while the default-built reader sees both.
    GameEventReader late(true);
    GameEvents::Post(event::SceneStarted{"b"});
    GameEvents::Post(event::StatusChanged{StatusGame::menu, StatusGame::play});
    EXPECT_EQ(Scenes(early), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Scenes(late), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(Scenes(early).empty());  // already read
    GameEvents::Post(event::SceneStarted{"c"});
    EXPECT_EQ(Scenes(early), (std::vector<std::string>{"c"}));
}

TEST_F(GameStateTest, AReaderTooFarBehindMissesOnlyTheOldest) {
    GameEventReader reader(true);
    // Ten more than the queue holds: events 0 to 9 are pushed out, and the oldest one still
    // readable is "10".
    const std::size_t posted = GameEvents::kCapacity + 10;
    for (std::size_t i = 0; i < posted; ++i) GameEvents::Post(event::SceneStarted{std::to_string(i)});
    std::vector<std::string> seen;
    // Read returns the number of lost events and passes the rest to the callback. std::get throws
    // on another kind of event, so nothing else may be posted in this case.
    const std::uint64_t missed = reader.Read([&](const GameEvent& e) {
        seen.push_back(std::get<event::SceneStarted>(e.data).scene);
    });
    EXPECT_EQ(missed, 10u);
    ASSERT_EQ(seen.size(), GameEvents::kCapacity);
    EXPECT_EQ(seen.front(), "10");
    EXPECT_EQ(seen.back(), std::to_string(posted - 1));
}

// The page that follows is told by the main page, which sees every page change, not by the flow.
TEST_F(GameStateTest, TheFlowPostsStatusRevivesAndRunEnds) {
    GameEventReader reader(true);
    Modules::pages.AddPage("results", *engine::GameObject::Create("ContainAchievement"), nullptr);
    Modules::pages.RouteRunEnd(RunEnd::any, "results");
    // The revive costs this one key, which gives "revive 1" below.
    Modules::totalKey = 1;
    Modules::SetStatusGame(StatusGame::play);
    Modules::SetStatusGame(StatusGame::play);  // no change, no event
    Modules::SetStatusGame(StatusGame::over);
    // Reviving puts the status back to play, hence the second "status play" right after the
    // revive.
    ASSERT_TRUE(Modules::HandleReborn());
    Modules::coinPlayer = 12;
    Modules::HandleGameOver();

    std::vector<std::string> kinds;
    // Kinds without a branch are dropped. PageOpened has one so that a page event posted by the
    // flow would break the comparison below.
    reader.Read([&](const GameEvent& e) {
        std::visit([&](const auto& data) {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, event::StatusChanged>)
                kinds.push_back("status " + std::string(ToString(data.to)));
            else if constexpr (std::is_same_v<T, event::Revived>)
                kinds.push_back("revive " + std::to_string(data.keysPaid));
            else if constexpr (std::is_same_v<T, event::RunEnded>)
                kinds.push_back("end " + std::to_string(data.coins));
            else if constexpr (std::is_same_v<T, event::PageOpened>)
                kinds.push_back("page " + data.page);
        }, e.data);
    });
    EXPECT_EQ(kinds, (std::vector<std::string>{"status play", "status over", "revive 1", "status play", "end 12"}));
    EXPECT_TRUE(Modules::pages.Shown("results"));
}
