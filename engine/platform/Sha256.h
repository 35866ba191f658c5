#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4), enough to derive identifiers; none of our libraries offers it.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void Update(std::string_view bytes);
    // The digest of everything given so far; the object starts afresh afterwards.
    Digest Finish();

    static Digest Of(std::string_view bytes);
    // 64 lowercase hexadecimal characters.
    static std::string Hex(const Digest& digest);

private:
    void Reset();
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_{};
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes
};

}  // namespace engine
