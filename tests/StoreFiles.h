#pragma once
// Damage done to a real preference store file, as a failing flash chip or a bad copy does it.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zvtest {

// The bytes of the key index's root page; a small store's whole index is that one page.
struct IndexPage {
    std::streamoff offset = 0;
    int size = 0;
};

inline IndexPage FindIndexPage(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    IndexPage page;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM sqlite_master "
                           "WHERE type = 'index' AND tbl_name = 'entries'",
                           -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        page.size = sqlite3_column_int(statement, 0);
        page.offset = static_cast<std::streamoff>(sqlite3_column_int64(statement, 1) - 1) * page.size;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (page.size == 0) throw std::runtime_error("no key index in " + file.string());
    return page;
}

inline std::string ReadPage(const std::filesystem::path& file, IndexPage page) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(page.offset);
    std::string bytes(static_cast<std::size_t>(page.size), '\0');
    in.read(bytes.data(), page.size);
    return bytes;
}

inline void WritePage(const std::filesystem::path& file, IndexPage page, const std::string& bytes) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(page.offset);
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Changes one letter of `key` in the index only: the page stays well formed, so quick_check
// passes, but looking the key up finds nothing. The file must have been checkpointed (closed).
inline void MisspellIndexedKey(const std::filesystem::path& file, const std::string& key) {
    const IndexPage page = FindIndexPage(file);
    std::string bytes = ReadPage(file, page);
    const std::size_t at = bytes.find(key);
    if (at == std::string::npos) throw std::runtime_error(key + " is not in the index page");
    bytes[at + key.size() / 2] ^= 0x20;
    WritePage(file, page, bytes);
}

// Garbles the index page's header: every use of the index then fails as malformed.
inline void BreakIndexPage(const std::filesystem::path& file) {
    const IndexPage page = FindIndexPage(file);
    std::string bytes = ReadPage(file, page);
    for (std::size_t i = 0; i < 12; ++i) bytes[i] = '\xff';
    WritePage(file, page, bytes);
}

}  // namespace zvtest
