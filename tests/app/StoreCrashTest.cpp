// The saved progress against what players' devices do to it: launches killed at any moment,
// several instances started at once, a damaged index and a full or read-only disk. The game's
// own executable runs; its progress is read back through the real start-up.
//
// Longer runs: ZV_KILL_TRIALS (default 30) and ZV_LAUNCH_ROUNDS (default 5).
#include "game/core/Modules.h"
#include "game/core/StockLedger.h"
#include "game/economy/Ledger.h"
#include "tests/StoreFiles.h"
#include "tests/TempFolder.h"
#include "tests/app/RunGame.h"
#include "tests/app/SavedProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Starts the game headless on a data folder with `args` without waiting for it; its output is
// dropped.
pid_t SpawnGame(const fs::path& dataDir, std::vector<std::string> args = {"--frames", "360"}) {
    args.insert(args.begin(), {ZV_EXECUTABLE, "--headless", "--data-dir", dataDir.string()});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(ZV_EXECUTABLE, argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

struct Progress {
    int coins = -1;
    int skis = -1;
    std::string hero;
    int launches = -1;
    bool onFile = false;
    fs::path movedAside;
};

// What the next launch of the game will see, read through its own start-up.
Progress ReadProgress(const fs::path& dataDir) {
    Progress progress;
    WithSavedProgress(dataDir, [&] {
        const engine::PreferenceStore* store = engine::PreferenceStore::Current();
        progress.onFile = !store->inMemory();
        progress.movedAside = store->movedAside();
        progress.launches = store->GetInt("SaveTotalUseGame", 0);
        progress.coins = Modules::totalCoin;
        progress.skis = Modules::totalSkis;
        progress.hero = Modules::codeHeroUse;
    });
    return progress;
}

// The store files moved aside, without their WAL companions.
std::vector<fs::path> MovedAside(const fs::path& dataDir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

class StoreUnderStress : public ::testing::Test {
protected:
    // One real launch, then progress saved the way the game saves it.
    void Seed(const fs::path& dataDir) {
        ASSERT_EQ(RunGame("--headless --frames 360 --data-dir " + dataDir.string()).exitCode, 0);
        WithSavedProgress(dataDir, [] {
            Modules::totalCoin = 1500;
            Modules::totalSkis = 9;
            Modules::codeHeroUse = "004";
            Ledger::Save(&Modules::totalCoin);
            Ledger::Save(&Modules::totalSkis);
            Modules::SaveBodyHero();
        });
    }
    static void ExpectSeeded(const Progress& progress) {
        EXPECT_EQ(progress.coins, 1500);
        EXPECT_EQ(progress.skis, 9);
        EXPECT_EQ(progress.hero, "004");
    }
    static bool Seeded(const Progress& progress) {
        return progress.coins == 1500 && progress.skis == 9 && progress.hero == "004";
    }

    TempFolder folder{"zv-stress"};
    const fs::path dataDir = folder.path() / "data";
};

}  // namespace

TEST_F(StoreUnderStress, LaunchesKilledAtAnyMomentLoseNothingAndMoveNothingAside) {
    Seed(dataDir);
    const int trials = FromEnvironment("ZV_KILL_TRIALS", 30);
    // Kill moments spread over a whole launch as long as one takes on this machine now (a
    // loaded machine runs it slower), so that some land before and some after it counts itself.
    const auto started = std::chrono::steady_clock::now();
    Wait(SpawnGame(dataDir));
    const auto launchUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(20260611);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(launchUs.count(), 1000));
    int losses = 0;
    int wrongMoves = 0;
    int counted = 0;  // kills that came after the launch had counted itself
    int last = ReadProgress(dataDir).launches;
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t pid = SpawnGame(dataDir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(pid, SIGKILL);
        Wait(pid);

        const Progress progress = ReadProgress(dataDir);
        if (!Seeded(progress) || progress.launches < last || !progress.onFile) {
            ++losses;
            ADD_FAILURE() << "trial " << trial << ": coins " << progress.coins << ", skis " << progress.skis
                          << ", hero " << progress.hero << ", launches " << progress.launches << " after " << last;
        }
        if (!progress.movedAside.empty() || !MovedAside(dataDir).empty()) {
            ++wrongMoves;
            ADD_FAILURE() << "trial " << trial << ": a healthy store was moved aside";
            for (const fs::path& aside : MovedAside(dataDir)) {
                fs::remove(aside);
                fs::remove(aside.string() + "-wal");
                fs::remove(aside.string() + "-shm");
            }
        }
        // Reading counts no launch; only the killed game's own count moves it.
        if (progress.launches > last) ++counted;
        last = std::max(last, progress.launches);
    }
    std::printf("kill trials: %d, losses: %d, moved aside: %d, killed after counting: %d\n", trials, losses,
                wrongMoves, counted);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(wrongMoves, 0);
    // Otherwise every kill landed before the store was touched, or after: nothing was tested.
    EXPECT_GE(counted, 1);
    EXPECT_LT(counted, trials);
}

// Launches that buy jetpack levels, one after the other as fast as the shop takes the presses,
// killed at any moment: the coins gone are always what the levels kept cost, never more.
TEST_F(StoreUnderStress, PurchasesKilledAtAnyMomentLoseNoCoinWithoutWhatItBought) {
    constexpr int kCoins = 600000;  // more than all ten levels cost (511500)
    Seed(dataDir);
    // A level every 2 s of game time, so that the purchases span most of a launch (with no ads,
    // whose countdowns would push them to the launch's end).
    std::string script = "at 6 click ButtonShop\nat 6.5 click ButtonUpgrades\n";
    for (int k = 0; k < 10; ++k) script += "at " + std::to_string(7 + 2 * k) + " click ButBuy\n";
    const fs::path scriptFile = folder.path() / "buy.txt";
    std::ofstream(scriptFile) << script;
    const auto spawn = [&] { return SpawnGame(dataDir, {"--seconds", "27", "--ads", "none", "--script", scriptFile.string()}); };
    // What the levels from 0 to `level` cost: 500, doubling.
    const auto spentOn = [](int level) { return 500 * ((1 << level) - 1); };
    const auto read = [&](int& coins, int& level) {
        WithSavedProgress(dataDir, [&] {
            coins = StockLedger::Held(Stock::coins);
            level = Modules::levelUpgradeRocket;
        });
    };
    // Every trial starts at level 0 with the coins for all ten.
    const auto reset = [&] {
        WithSavedProgress(dataDir, [&] {
            StockLedger::Grant(Stock::coins, kCoins - StockLedger::Held(Stock::coins), "test");
            Modules::levelUpgradeRocket = 0;
            Modules::SaveLevelRocket();
        });
    };
    reset();
    const auto started = std::chrono::steady_clock::now();
    Wait(spawn());
    const auto launchUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    int coins = 0, level = 0;
    read(coins, level);
    ASSERT_EQ(level, 10) << "the script bought no level: the shop's buttons are not where it presses";
    ASSERT_EQ(coins, kCoins - spentOn(10));

    const int trials = FromEnvironment("ZV_KILL_TRIALS", 30);
    std::mt19937 random(20270103);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(launchUs.count(), 1000));
    int losses = 0, midway = 0;  // midway: killed after some levels and before the last
    for (int trial = 0; trial < trials; ++trial) {
        reset();
        const pid_t pid = spawn();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(pid, SIGKILL);
        Wait(pid);
        read(coins, level);
        if (coins != kCoins - spentOn(level)) {
            ++losses;
            ADD_FAILURE() << "trial " << trial << ": level " << level << " with " << coins << " coins, not "
                          << kCoins - spentOn(level);
        }
        midway += level > 0 && level < 10;
    }
    std::printf("purchase kill trials: %d, losses: %d, killed between the first and last level: %d\n", trials,
                losses, midway);
    EXPECT_EQ(losses, 0);
    // Otherwise no kill landed among the purchases: nothing was tested.
    EXPECT_GE(midway, 1);
}

TEST_F(StoreUnderStress, InstancesStartedTogetherEachCountTheirLaunch) {
    constexpr int kInstances = 3;
    const int rounds = FromEnvironment("ZV_LAUNCH_ROUNDS", 5);
    Seed(dataDir);
    const int before = ReadProgress(dataDir).launches;
    for (int round = 0; round < rounds; ++round) {
        pid_t pids[kInstances];
        for (pid_t& pid : pids) pid = SpawnGame(dataDir);
        for (pid_t pid : pids) {
            const int status = Wait(pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
    }
    const Progress progress = ReadProgress(dataDir);
    std::printf("launches: %d instances x %d rounds, counted %d\n", kInstances, rounds, progress.launches - before);
    EXPECT_EQ(progress.launches - before, kInstances * rounds);
    ExpectSeeded(progress);
    EXPECT_TRUE(MovedAside(dataDir).empty());
}

// quick_check passes such a file; the launch counter then read as missing on every launch.
TEST_F(StoreUnderStress, ALaunchOnADamagedIndexKeepsTheProgressAndCountsOn) {
    Seed(dataDir);
    zvtest::MisspellIndexedKey(dataDir / "preferences.db", "SaveTotalUseGame");
    const Outcome out = RunGame("--headless --frames 360 --data-dir " + dataDir.string());
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_NE(out.output.find("damaged"), std::string::npos) << out.output;
    EXPECT_EQ(MovedAside(dataDir).size(), 1u);

    ASSERT_EQ(RunGame("--headless --frames 360 --data-dir " + dataDir.string()).exitCode, 0);
    const Progress progress = ReadProgress(dataDir);
    EXPECT_TRUE(progress.onFile);
    EXPECT_TRUE(progress.movedAside.empty());
    EXPECT_EQ(progress.launches, 3);
    ExpectSeeded(progress);
    EXPECT_EQ(MovedAside(dataDir).size(), 1u);
}

// A small file system of its own, filled up to a few bytes; needs the right to mount.
class FullDisk : public StoreUnderStress {
protected:
    void SetUp() override {
        fs::create_directories(mountPoint);
        if (mount("zv-full", mountPoint.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "); the full disk is covered through the faulty VFS of the engine tests";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount2(mountPoint.c_str(), MNT_DETACH);
    }

    // Leaves `free` bytes of the file system unused.
    void Fill(std::size_t free) {
        const int fd = open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        off_t size = 0;
        while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) size += 4096;
        ASSERT_EQ(ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(free))), 0);
        close(fd);
    }

    const fs::path mountPoint = folder.path() / "mnt";
    const fs::path data = mountPoint / "data";
    bool mounted = false;
};

TEST_F(FullDisk, TheGameRunsInMemoryAndTheProgressIsThereWhenSpaceReturns) {
    struct Level {
        const char* name;
        std::size_t freeBytes;  // none: the file system is made read-only instead
        bool readOnly;
    };
    const Level levels[] = {
        {"no byte free", 0, false}, {"4 KiB free", 4096, false},   {"16 KiB free", 16384, false},
        {"32 KiB free", 32768, false}, {"64 KiB free", 65536, false}, {"read-only", 0, true},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        fs::remove_all(data);
        fs::remove(mountPoint / "filler");
        Seed(data);
        const int before = ReadProgress(data).launches;
        if (level.readOnly) {
            ASSERT_EQ(mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
        } else {
            Fill(level.freeBytes);
        }
        for (int launch = 0; launch < 2; ++launch) {
            const Outcome out = RunGame("--headless --frames 360 --data-dir " + data.string());
            EXPECT_EQ(out.exitCode, 0) << out.output;
            EXPECT_TRUE(MovedAside(data).empty()) << out.output;
            if (level.freeBytes == 0) {
                EXPECT_NE(out.output.find("in memory"), std::string::npos) << out.output;
            }
        }
        // Space is back.
        if (level.readOnly) {
            ASSERT_EQ(mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT, nullptr), 0) << std::strerror(errno);
        }
        fs::remove(mountPoint / "filler");
        const Progress progress = ReadProgress(data);
        EXPECT_TRUE(progress.onFile);
        EXPECT_TRUE(progress.movedAside.empty());
        ExpectSeeded(progress);
        EXPECT_GE(progress.launches, before);
        EXPECT_TRUE(MovedAside(data).empty());
    }
}
