#include "engine/core/TextFile.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// The unfilled buffer holds exactly the file's bytes, whatever they are, and what cannot be read
// gives none, as the text read does.
TEST(FileBytes, HoldTheWholeFileAndNothingElse) {
    TempFolder folder{"zv-file-bytes"};
    std::string large(3 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) % 251);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"zeros and high bytes", std::string("a\0b\xff\x80", 5)},
        {"megabytes", large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.path() / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const auto read = engine::ReadFileBytes(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->view().size(), c.bytes.size());
        EXPECT_TRUE(read->view() == c.bytes);
    }
    EXPECT_FALSE(engine::ReadFileBytes(folder.path()).has_value());
    EXPECT_FALSE(engine::ReadFileBytes(folder.path() / "missing").has_value());
}
