#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The device's identifier: 32 lowercase hexadecimal characters. Where the platform has an
// identifier of its own (the machine id on Linux, the secure Android id on Android) it is that,
// hashed with an application salt, so it stays with the machine rather than the data folder.
// Only where there is none is it a random value kept in "<dataDir>/device-id".
class DeviceId {
public:
    static constexpr const char* kUnavailable = "Null";
    // Keeps our identifier unrelated to other programs' use of the same platform id. Not a secret.
    static constexpr std::string_view kSalt = "zorbavel-device-key-v1";

    // The platform's raw identifier, already checked, or none.
    using PlatformSource = std::function<std::optional<std::string>()>;
    // This build's source: the secure Android id, or the machine-id files elsewhere.
    static PlatformSource SystemSource();
    // The first file that holds a machine id (32 hexadecimal characters, surrounding blanks
    // allowed); "uninitialized" and anything else count as none.
    static PlatformSource MachineIdFiles(std::vector<std::filesystem::path> files);

    // The identifier of this device, from `source` or else from "<dataDir>/device-id"
    // (created when missing; an unreadable one is logged, then replaced, written durably). Gives
    // "Null" only when neither works.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir);
    static std::string LoadOrCreate(const std::filesystem::path& dataDir, const PlatformSource& source);

    // For a run that keeps nothing on disk: the platform's identifier, or else a random one that
    // lasts for this run only. Nothing is written.
    static std::string ForThisRun();
    static std::string ForThisRun(const PlatformSource& source);

    // The identifier of this launch (set by LoadOrCreate; "Null" before).
    static const std::string& Current();
    static void SetCurrent(std::string id);

    // The identifier an earlier version kept in the data folder, when the platform's one has
    // taken its place in this launch; empty otherwise. Progress saved under it still needs it.
    static const std::string& Previous();
    // Removes the data folder's file once nothing depends on Previous() any more.
    static void ForgetPrevious();
};

}  // namespace engine
