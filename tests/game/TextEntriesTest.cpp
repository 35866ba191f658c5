// Lists kept as one text: the saved unlocks and counts, the track's queued codes and the score
// server's records are all read by one splitter, so they agree on the edges.
#include "game/core/TextEntries.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string_view>;

TEST(TextEntriesTest, SplitsAtEverySeparatorAndAnEmptyTextIsNoEntries) {
    struct Case {
        std::string_view text;
        char separator;
        Entries expected;
    };
    const Case cases[] = {
        {"", ';', {}},
        {"001", ';', {"001"}},
        {"001;004", ';', {"001", "004"}},
        {"001;", ';', {"001", ""}},  // a blank last field still counts
        {"a;;b", ';', {"a", "", "b"}},
        {";", ';', {"", ""}},
        {";a", ';', {"", "a"}},
        {"1,5", ',', {"1", "5"}},
        {"1;5", ',', {"1;5"}},  // another list's separator is part of the entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(SplitEntries(c.text, c.separator), c.expected);
    }
}

TEST(TextEntriesTest, AnEntryPastTheEndIsEmpty) {
    EXPECT_EQ(EntryAt("m;1;2;3", 2), "2");
    EXPECT_EQ(EntryAt("m;1;2;3", 3), "3");
    EXPECT_EQ(EntryAt("m;1;2;3", 4), "");
    EXPECT_EQ(EntryAt("", 0), "");
    EXPECT_EQ(EntryAt("10,20", 1, ','), "20");
}

TEST(TextEntriesTest, JoinedListsSplitBackToThemselves) {
    const std::vector<std::vector<std::string>> lists = {{}, {"001"}, {"001", "004", "012"}, {"a", "", "b"}};
    for (const std::vector<std::string>& list : lists) {
        const std::string text = JoinEntries(list);
        SCOPED_TRACE(text);
        const Entries back = SplitEntries(text);
        EXPECT_EQ(std::vector<std::string>(back.begin(), back.end()), list);
    }
}

}  // namespace
