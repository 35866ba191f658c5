/*
 * Checks the table that finds a page or dialog by name, shows one page at a time and picks the
 * page to open after a run. Helpers in the fixture create hidden roots and enter them in a table
 * held by the fixture, the tests add routes from a run's end to a page, and the checks read back
 * what is shown and how often a controller was started. Mistakes in the set-up are expected to
 * surface as PageTableError.
 */
#include "GameStateFixture.h"

#include "engine/core/GameObject.h"
#include "game/core/PageTable.h"

#include <functional>

using engine::GameObject;

namespace {

// The count tells opening a page, which starts its controller, from showing it, which does not.
class CountingPage : public engine::Behaviour<CountingPage>, public IPage {
public:
    void CallStart() override { ++started; }
    int started = 0;
};

// Lacks IPage, so the table has to refuse it as a page's controller.
class NoPage : public engine::Behaviour<NoPage> {};

class PageTableTest : public GameStateTest {
public:
    // A page of that name, hidden, with a counting controller.
    CountingPage* AddPage(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        // Hidden first, so a page seen showing later was shown by the table.
        root->SetActive(false);
        auto* page = root->AddComponent<CountingPage>();
        table.AddPage(name, *root, page);
        return page;
    }
    GameObject* AddDialog(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        // A dialog is entered without a controller but shares the names of the pages, so a page's
        // name is refused here.
        table.AddDialog(name, *root);
        return root;
    }
    PageTable table;
};

}  // namespace

TEST_F(PageTableTest, AStartUpWithAPageTheFlowCannotOpenStopsNamingIt) {
    struct Case {
        const char* what;
        std::function<void(PageTableTest&)> build;
        const char* error;  // the one line start-up stops with
    };
    const Case cases[] = {
        {"a routed page the scene does not build",
         [](PageTableTest& t) {
             // With a sound route for any end, the unbuilt new-best page is the one thing left to
             // complain about.
             t.AddPage("home");
             t.table.RouteRunEnd(RunEnd::newBest, "newBest");
             t.table.RouteRunEnd(RunEnd::any, "home");
         },
         "the game-over flow opens the page 'newBest' after a new best, which the scene does not build"},
        {"a dialog where a page is routed",
         [](PageTableTest& t) {
             t.AddDialog("rateBox");
             t.table.RouteRunEnd(RunEnd::any, "rateBox");
         },
         "the game-over flow opens the page 'rateBox' after any run's end, which the scene does not build"},
        {"no page after an ordinary run",
         [](PageTableTest& t) {
             t.AddPage("newBest");
             t.table.RouteRunEnd(RunEnd::newBest, "newBest");
         },
         "no page follows a run's end: the game-over flow has nowhere to go"},
        {"an empty table", [](PageTableTest&) {}, "no page follows a run's end: the game-over flow has nowhere to go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one table: without this, the route for any end left by the first case
        // would make the second case's route throw.
        table.Clear();
        c.build(*this);
        // The exact wording is compared, which EXPECT_THROW alone cannot do.
        try {
            table.RequireRunEndRoutes();
            ADD_FAILURE() << "start-up went on";
        } catch (const PageTableError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    table.Clear();
    AddPage("home");
    table.RouteRunEnd(RunEnd::any, "home");
    EXPECT_NO_THROW(table.RequireRunEndRoutes());
}

TEST_F(PageTableTest, ATableThatCannotSayWhichPageIsMeantIsRefused) {
    AddPage("home");
    table.RouteRunEnd(RunEnd::any, "home");
    GameObject* other = GameObject::Create("Other");
    EXPECT_THROW(table.AddPage("home", *other, nullptr), PageTableError);
    EXPECT_THROW(table.AddDialog("home", *other), PageTableError);
    EXPECT_THROW(table.AddPage("", *other, nullptr), PageTableError);
    // A route to an unbuilt page is accepted until start-up checks it, so this throws because any
    // end already leads to home.
    EXPECT_THROW(table.RouteRunEnd(RunEnd::any, "results"), PageTableError);
    EXPECT_THROW(table.AddPage("shop", *other, other->AddComponent<NoPage>()), PageTableError);
    EXPECT_EQ(table.Root("home")->name, "home");  // the first stays
    // The refused controller must leave no half-made entry behind.
    EXPECT_FALSE(table.Has("shop"));
}

TEST_F(PageTableTest, OpeningAPageShowsOnlyItAndStartsItOnce) {
    CountingPage* home = AddPage("home");
    CountingPage* shop = AddPage("shop");
    GameObject* dialog = AddDialog("rateBox");
    dialog->SetActive(true);
    ASSERT_TRUE(table.Open("home"));
    EXPECT_EQ(table.ShownPage(), "home");
    ASSERT_TRUE(table.Open("shop"));
    EXPECT_EQ(table.ShownPage(), "shop");
    EXPECT_FALSE(table.Shown("home"));
    EXPECT_TRUE(dialog->activeSelf());  // a dialog is no page: opening one leaves it be
    EXPECT_EQ(home->started, 1);
    EXPECT_EQ(shop->started, 1);
    // Showing does not start: the home page's own reset shows it.
    ASSERT_TRUE(table.Show("home"));
    EXPECT_EQ(home->started, 1);
    EXPECT_EQ(table.ShownPage(), "home");
    // What the table lacks, or a dialog, opens nothing and changes nothing.
    for (const char* name : {"results", "rateBox"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(table.Open(name));
        EXPECT_EQ(table.ShownPage(), "home");
    }
    EXPECT_EQ(table.Names(PageTable::Kind::page), (std::vector<std::string>{"home", "shop"}));
    EXPECT_EQ(table.Names(PageTable::Kind::dialog), (std::vector<std::string>{"rateBox"}));
}

TEST_F(PageTableTest, ARunEndWithNoPageOfItsOwnGoesToTheOrdinaryOne) {
    // Today's table: home follows every run, whatever the run found.
    CountingPage* home = AddPage("home");
    table.RouteRunEnd(RunEnd::any, "home");
    const std::pair<bool, int> ends[] = {{false, 0}, {true, 0}, {false, 2}, {true, 1}};
    for (auto [newBest, boxes] : ends) {
        ASSERT_TRUE(table.OpenAfterRun(newBest, boxes));
        EXPECT_EQ(table.ShownPage(), "home");
    }
    // Home is already showing from the second end on, yet opening starts it again each time: four
    // ends, four starts.
    EXPECT_EQ(home->started, 4);
    // A later page joins by being added and routed: the new-best page, then boxes still go home.
    CountingPage* best = AddPage("newBest");
    table.RouteRunEnd(RunEnd::newBest, "newBest");
    // Both a new best and three boxes: the new-best route wins.
    ASSERT_TRUE(table.OpenAfterRun(true, 3));
    EXPECT_EQ(table.ShownPage(), "newBest");
    ASSERT_TRUE(table.OpenAfterRun(false, 3));
    EXPECT_EQ(table.ShownPage(), "home");
    EXPECT_EQ(best->started, 1);
}
