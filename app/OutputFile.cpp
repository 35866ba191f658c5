/*
 * Tests output paths ahead of the real writing: whether a file can be opened, and whether two
 * spellings lead to the same one.
 */
#include "app/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> WhyNotWritable(const std::string& path) {
    if (path.empty()) return "no file named";
    struct stat status {};
    const bool existed = ::stat(path.c_str(), &status) == 0;
    if (existed && S_ISDIR(status.st_mode)) return "it is a folder";
    // Opening for writing without truncating asks the file system itself: missing folders,
    // permissions, read-only mounts.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    // The probe itself created this file, so it is removed again; one that existed keeps its
    // contents.
    if (!existed) ::unlink(path.c_str());
    return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Works for files not yet made; on an error the two spellings are compared as they stand.
    const std::filesystem::path first = std::filesystem::weakly_canonical(a, ec);
    if (ec) return a == b;
    const std::filesystem::path second = std::filesystem::weakly_canonical(b, ec);
    return ec ? a == b : first == second;
}
