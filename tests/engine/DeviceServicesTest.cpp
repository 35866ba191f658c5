/*
 * Checks how a device id is chosen, kept and replaced, and how locale codes become language names.
 * LoadOrCreate asks a platform source first, here machine-id files in a temporary folder, and
 * otherwise keeps a random id in the data folder's device-id file. Its result also becomes
 * Current, while a stored id that a platform id has superseded is offered as Previous until
 * ForgetPrevious. The fsync defined here records what is synced, so that a test can check the
 * order of the disk writes.
 */
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "tests/TempFolder.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// Every fsync of this test binary passes through here; while a test listens, each one is noted
// with the file it made durable. The real call is always made.
namespace {
// Null means nobody is listening. It points at a test's local vector, so it must be set back to
// null before that vector goes away.
std::vector<std::string>* gSynced = nullptr;
}

// A definition in the executable is found before the C library's. RTLD_NEXT looks up the one
// behind it; calling fsync by name here would only recurse.
extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (gSynced) {
        std::error_code ec;
        // The link gives the file's name at this moment, so a file synced before its rename is
        // noted under its temporary name. If the link cannot be read, "?" is noted and the sync
        // still goes ahead.
        const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        gSynced->push_back(ec ? "?" : target.string());
    }
    return real(fd);
}

namespace {

namespace fs = std::filesystem;
using engine::DeviceId;

// Two different well-formed ids, so that a result tells which of the two files it came from.
constexpr const char* kMachine = "3d1f0a9c7b2e4d6f8a1b3c5d7e9f0a2b";
constexpr const char* kDbusMachine = "77aa11bb22cc33dd44ee55ff66009988";

// Accepts lower case only, so an id in upper case fails.
bool IsHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The temporary stream closes at the end of the statement, so the text can be read back as soon as
// this returns. It does not create missing folders.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

std::optional<std::string> NoPlatformId() { return std::nullopt; }

// Stand-ins for /etc/machine-id and /var/lib/dbus/machine-id, and a data folder.
class DeviceIdTest : public ::testing::Test {
protected:
    // The current id is shared by the whole process; resetting it keeps one test's id out of the
    // next.
    ~DeviceIdTest() override { DeviceId::SetCurrent(DeviceId::kUnavailable); }

    std::string Launch(const fs::path& dataDir) { return DeviceId::LoadOrCreate(dataDir, machine); }
    // The id a machine with this one valid machine-id file gets.
    std::string IdOf(const std::string& machineId) {
        // Uses a file and data folder of its own, so working out an expected id leaves the files
        // under test alone.
        WriteFile(folder / "single", machineId);
        return DeviceId::LoadOrCreate(folder / "scratch", DeviceId::MachineIdFiles({folder / "single"}));
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    TempFolder temp{"zv-device"};
    const fs::path& folder = temp.path();
    const fs::path etcFile = folder / "etc-machine-id";
    const fs::path dbusFile = folder / "dbus-machine-id";
    const fs::path data = folder / "data";
    const DeviceId::PlatformSource machine = DeviceId::MachineIdFiles({etcFile, dbusFile});
};

}  // namespace

TEST_F(DeviceIdTest, SameMachineKeepsItsIdAcrossLaunchesAndDataFolders) {
    WriteFile(etcFile, std::string(kMachine) + "\n");
    zvtest::LogCapture log;
    const std::string id = Launch(data);
    EXPECT_TRUE(IsHex32(id)) << id;
    // The id is derived from the machine id and must not expose it; the last loop checks the same
    // for the log.
    EXPECT_NE(id, kMachine);
    EXPECT_EQ(DeviceId::Current(), id);
    EXPECT_EQ(Launch(data), id);
    EXPECT_EQ(Launch(folder / "elsewhere"), id);
    EXPECT_FALSE(fs::exists(data / "device-id"));  // the folder holds nothing that makes the id
    EXPECT_EQ(DeviceId::Previous(), "");

    std::ofstream(folder / "plain-file") << "x";
    EXPECT_EQ(Launch(folder / "plain-file" / "data"), id);  // an unusable folder does not matter

    WriteFile(etcFile, std::string(kDbusMachine) + "\n");  // another machine
    EXPECT_NE(Launch(data), id);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kMachine), std::string::npos) << line;
}

TEST_F(DeviceIdTest, MachineIdFilesAreCheckedBeforeUse) {
    const std::string etcId = IdOf(kMachine);
    const std::string dbusId = IdOf(kDbusMachine);
    std::string upper = kMachine;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        std::optional<std::string> etc;  // none: no such file
        // A reference to etcId or dbusId above, both of which outlive the table.
        const std::string& expected;
    };
    // The first three rows differ only in blanks or case and give the same id; the rest are
    // refused, so the second file decides. "Not hexadecimal" swaps one digit for a "g" and keeps
    // the length at 32, so only the character check can refuse it.
    const Case cases[] = {
        {"plain", std::string(kMachine), etcId},
        {"blanks around", " \t" + std::string(kMachine) + "\r\n\n", etcId},
        {"upper case", upper, etcId},
        {"missing", std::nullopt, dbusId},
        {"empty", "", dbusId},
        {"before first boot", "uninitialized\n", dbusId},
        {"too short", std::string(kMachine).substr(1), dbusId},
        {"too long", std::string(kMachine) + "0", dbusId},
        {"not hexadecimal", "g" + std::string(kMachine).substr(1), dbusId},
        {"two ids", std::string(kMachine) + " " + kMachine, dbusId},
        {"all zeros", std::string(32, '0'), dbusId},
    };
    WriteFile(dbusFile, kDbusMachine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's file, without which "missing" would still find one.
        fs::remove(etcFile);
        if (c.etc) WriteFile(etcFile, *c.etc);
        EXPECT_EQ(Launch(data), c.expected);
    }
    // Neither file usable: the data folder's random id, as without a machine id.
    WriteFile(dbusFile, "uninitialized\n");
    // The first file still holds the zeros of the last row, so both are now refused.
    const std::string fallback = Launch(data);
    EXPECT_TRUE(IsHex32(fallback));
    EXPECT_NE(fallback, etcId);
    EXPECT_NE(fallback, dbusId);
    std::ifstream in(data / "device-id");
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, fallback);
}

TEST_F(DeviceIdTest, WithoutAPlatformIdTheDataFolderKeepsARandomOne) {
    const std::string first = DeviceId::LoadOrCreate(folder / "sub", NoPlatformId);
    EXPECT_TRUE(IsHex32(first)) << first;
    EXPECT_EQ(DeviceId::Current(), first);
    EXPECT_EQ(DeviceId::LoadOrCreate(folder / "sub", NoPlatformId), first);
    EXPECT_EQ(DeviceId::Previous(), "");

    const std::string other = DeviceId::LoadOrCreate(folder / "other", NoPlatformId);
    EXPECT_NE(other, first);

    // A damaged file is replaced, and said so: every protected value is lost with it.
    for (const char* damaged : {"garbage\n", "", "   \n", "0123456789abcdef"}) {
        SCOPED_TRACE(damaged);
        // The last of the damaged texts is valid hexadecimal but only 16 digits long, so the
        // length has to be checked too.
        WriteFile(folder / "sub" / "device-id", damaged);
        zvtest::LogCapture log;
        const std::string replaced = DeviceId::LoadOrCreate(folder / "sub", NoPlatformId);
        EXPECT_TRUE(IsHex32(replaced));
        EXPECT_NE(replaced, first);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains((folder / "sub" / "device-id").string())) << log.lines()[0];
        // The replacement was stored, so loading again returns it and logs nothing more.
        EXPECT_EQ(DeviceId::LoadOrCreate(folder / "sub", NoPlatformId), replaced);
        EXPECT_EQ(log.lines().size(), 1u);
    }

    std::ofstream(folder / "plain-file") << "not a folder\n";  // no folder can be made under a file
    // With nowhere to store a random id, none is handed out as if it would last.
    EXPECT_EQ(DeviceId::LoadOrCreate(folder / "plain-file" / "data", NoPlatformId), "Null");
    EXPECT_EQ(DeviceId::Current(), "Null");
}

// The id keys every protected value: a power cut after the launch must not leave an empty file.
TEST_F(DeviceIdTest, TheDataFolderIdReachesTheDiskBeforeItIsUsed) {
    const fs::path file = data / "device-id";
    std::vector<std::string> synced;
    // Listening covers this one launch only, so syncs from elsewhere in the test do not mix in.
    gSynced = &synced;
    const std::string id = DeviceId::LoadOrCreate(data, NoPlatformId);
    gSynced = nullptr;
    ASSERT_TRUE(IsHex32(id));

    // The links under /proc hold resolved paths, so the folder must be resolved as well, in case
    // the temporary folder lies behind a symbolic link.
    const std::string canonical = fs::canonical(data).string();
    // Gives the position of the first matching sync, or the list's size if there is none, which
    // the checks against size() below catch.
    auto at = [&](const std::string& path) {
        return std::find(synced.begin(), synced.end(), path) - synced.begin();
    };
    const auto fileSync = at(canonical + "/device-id.new");
    const auto folderSync = at(canonical);
    EXPECT_LT(fileSync, static_cast<long>(synced.size())) << "the new file was never synced";
    EXPECT_LT(folderSync, static_cast<long>(synced.size())) << "the folder was never synced after the rename";
    // The content must be durable before the rename makes it visible, and the folder sync then
    // makes the rename itself durable.
    EXPECT_LT(fileSync, folderSync);
    EXPECT_FALSE(fs::exists(data / "device-id.new"));
    std::ifstream in(file);
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, id);
}

TEST_F(DeviceIdTest, TheDataFolderIdStaysPreviousUntilForgotten) {
    const std::string legacy = DeviceId::LoadOrCreate(data, NoPlatformId);
    // The machine id turns up only after a random id was stored, so the launch switches to the new
    // id and keeps the stored one as Previous.
    WriteFile(etcFile, kMachine);
    const std::string id = Launch(data);
    EXPECT_NE(id, legacy);
    EXPECT_EQ(DeviceId::Previous(), legacy);
    EXPECT_EQ(Launch(data), id);
    EXPECT_EQ(DeviceId::Previous(), legacy);  // still there until the progress has moved

    DeviceId::ForgetPrevious();
    EXPECT_EQ(DeviceId::Previous(), "");
    EXPECT_FALSE(fs::exists(data / "device-id"));
    EXPECT_EQ(Launch(data), id);
    EXPECT_EQ(DeviceId::Previous(), "");

    // A file replaced after the launch is not the one that was read; it stays.
    DeviceId::LoadOrCreate(data, NoPlatformId);
    Launch(data);
    WriteFile(data / "device-id", std::string(32, 'c'));
    // The file now holds another id than the one the launch read, so forgetting must not delete
    // it.
    DeviceId::ForgetPrevious();
    EXPECT_TRUE(fs::exists(data / "device-id"));
}

TEST(DeviceLanguage, LocaleCodesMapToLanguageNames) {
    // Case, either separator and an encoding suffix make no difference to the result. Chinese is
    // split by script or region, so "zh-Hant" and "zh_TW" give the same name; a code without a
    // match gives "Unknown".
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
    // Makes the first check independent of the language of the machine running the test.
    engine::DeviceLanguage::Override("Korean");
    EXPECT_EQ(engine::DeviceLanguage::Current(), "Korean");
    engine::DeviceLanguage::Override("");
    EXPECT_FALSE(engine::DeviceLanguage::Current().empty());
}
