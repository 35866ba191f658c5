#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    ~DataFolderTest() override { engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable); }
    TempFolder temp{"zv-device"};
    const std::filesystem::path& folder = temp.path();
};

bool IsHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TEST_F(DataFolderTest, IdentifierIsMadeOnceAndKept) {
    const std::string first = engine::DeviceId::LoadOrCreate(folder / "sub");
    EXPECT_TRUE(IsHex32(first)) << first;
    EXPECT_EQ(engine::DeviceId::Current(), first);
    EXPECT_EQ(engine::DeviceId::LoadOrCreate(folder / "sub"), first);

    const std::string other = engine::DeviceId::LoadOrCreate(folder / "other");
    EXPECT_NE(other, first);

    std::ofstream(folder / "sub" / "device-id") << "garbage\n";  // a damaged file is replaced
    const std::string replaced = engine::DeviceId::LoadOrCreate(folder / "sub");
    EXPECT_TRUE(IsHex32(replaced));
    EXPECT_NE(replaced, first);
}

TEST_F(DataFolderTest, UnusableFolderGivesNull) {
    std::ofstream(folder / "plain-file") << "not a folder\n";  // no folder can be made under a file
    EXPECT_EQ(engine::DeviceId::LoadOrCreate(folder / "plain-file" / "data"), "Null");
    EXPECT_EQ(engine::DeviceId::Current(), "Null");
}

TEST(DeviceLanguage, LocaleCodesMapToLanguageNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "English"},      {"en", "English"},
        {"ru-RU", "Russian"},      {"pt_BR.UTF-8", "Portuguese"},
        {"zh_CN", "Chinese (simplified)"}, {"zh-Hant", "Chinese (traditional)"},
        {"zh_TW", "Chinese (traditional)"}, {"nb_NO", "Norwegian"},
        {"vi", "Vietnamese"},      {"JA_jp", "Japanese"},
        {"C", "Unknown"},          {"", "Unknown"},
        {"tlh", "Unknown"},
    };
    for (auto [code, language] : cases) EXPECT_EQ(engine::DeviceLanguage::FromLocaleCode(code), language) << code;
}

TEST(DeviceLanguage, OverrideWins) {
    engine::DeviceLanguage::Override("Korean");
    EXPECT_EQ(engine::DeviceLanguage::Current(), "Korean");
    engine::DeviceLanguage::Override("");
    EXPECT_FALSE(engine::DeviceLanguage::Current().empty());
}
