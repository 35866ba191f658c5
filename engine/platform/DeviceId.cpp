#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sys/random.h>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kLength = 32;

std::string& CurrentId() {
    static std::string id = DeviceId::kUnavailable;
    return id;
}

bool IsValid(const std::string& id) {
    if (id.size() != kLength) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> Generate() {
    std::array<std::uint8_t, kLength / 2> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n <= 0) return std::nullopt;
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (std::uint8_t b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

}  // namespace

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir) {
    const auto file = dataDir / "device-id";
    {
        std::ifstream in(file);
        std::string id;
        if (in >> id && IsValid(id)) {
            SetCurrent(id);
            return id;
        }
    }
    auto id = Generate();
    if (!id) {
        Log::Line("Device id: no random source; using \"Null\"");
        SetCurrent(kUnavailable);
        return kUnavailable;
    }
    // Write beside, then rename, so a crash never leaves half an identifier.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto temporary = dataDir / "device-id.new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << *id << '\n';
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Write("Device id: cannot store it in ", dataDir.string(), "; using \"Null\"");
        SetCurrent(kUnavailable);
        return kUnavailable;
    }
    SetCurrent(*id);
    return *id;
}

const std::string& DeviceId::Current() { return CurrentId(); }
void DeviceId::SetCurrent(std::string id) { CurrentId() = std::move(id); }

}  // namespace engine
