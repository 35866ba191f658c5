#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The shared libraries the executable names itself; empty where readelf is missing.
std::vector<std::string> NeededLibraries() {
    FILE* pipe = popen("readelf -d " ZV_EXECUTABLE " 2>/dev/null", "r");
    if (!pipe) return {};
    std::string output;
    std::array<char, 512> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    pclose(pipe);
    std::vector<std::string> needed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find("(NEEDED)");
        const auto from = line.find('[', open), to = line.find(']', from);
        if (open != std::string::npos && from != std::string::npos && to != std::string::npos)
            needed.push_back(line.substr(from + 1, to - from - 1));
    }
    return needed;
}

}  // namespace

// Every shared library is mapped and its symbols bound before main() runs: that was half of the
// instructions before the first frame. The libraries linked from their archives stay out, and a
// new one is let in knowingly, by raising the count here.
TEST(Executable, NeedsOnlyTheSharedLibrariesItWasMeantTo) {
    const std::vector<std::string> needed = NeededLibraries();
    if (needed.empty()) GTEST_SKIP() << "readelf cannot read " ZV_EXECUTABLE;
    std::string all;
    for (const std::string& library : needed) all += library + " ";
    constexpr std::size_t kMostLibraries = 16;
    EXPECT_LE(needed.size(), kMostLibraries) << all;
    std::istringstream archived(ZV_LIBRARIES_FROM_ARCHIVES);
    for (std::string name; std::getline(archived, name, ',');)
        for (const std::string& library : needed) EXPECT_NE(library.rfind(name, 0), 0u) << name << " is linked from its archive";
}
