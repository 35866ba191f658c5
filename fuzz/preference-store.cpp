// The preference file as the game finds it in the data folder, with or without its WAL.
//
// Input: a 4-byte little-endian length N, then N bytes of the store file, then the WAL file
// (none when nothing is left). make-seeds writes inputs of this shape from real stores.
#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::Check(static_cast<bool>(out), "the scratch folder takes the input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return -1;  // not an input of this shape; keep it out of the corpus
    std::size_t storeSize = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    data += 4;
    size -= 4;
    storeSize = std::min(storeSize, size);

    fuzz::ClearScratch();
    const std::filesystem::path file = fuzz::ScratchFolder() / "preferences.db";
    Write(file, data, storeSize);
    if (size > storeSize) Write(file.string() + "-wal", data + storeSize, size - storeSize);

    auto store = engine::PreferenceStore::Open(file);
    // A damaged file is moved aside and the store starts empty; the game always gets one.
    fuzz::Check(store != nullptr, "a store opens whatever the file holds");
    const std::vector<std::string> keys = store->Keys();
    for (const std::string& key : keys) {
        fuzz::Check(store->HasKey(key), "a listed key is there");
        auto text = store->GetString(key);
        const int number = store->GetInt(key, -7);
        const int other = store->GetInt(key, 11);
        // An entry is a string or an integer: an integer read does not depend on the fallback,
        // and a string entry reads as the fallback.
        if (number != -7 || other != 11) fuzz::Check(number == other && !text, "an integer entry is not a string");
        (void)store->GetString(key, "fallback");
    }
    // A damaged file is kept beside the fresh one, which holds what could still be read.
    if (!store->movedAside().empty())
        fuzz::Check(std::filesystem::exists(store->movedAside()), "a file moved aside is still there");

    // The game writes at once after reading; a file that opened takes writes.
    store->SetInt("fuzz.probe", 42);
    store->SetString("fuzz.text", "written");
    // A file the disk refuses (read-only, full, a newer format) leaves the store in memory.
    const bool flushed = store->Flush();
    fuzz::Check(flushed || store->inMemory(), "a write reaches the file unless the store went on in memory");
    fuzz::Check(store->GetInt("fuzz.probe") == 42, "an integer written reads back");
    fuzz::Check(store->GetString("fuzz.text") == "written", "a string written reads back");
    const bool kept = !store->inMemory();
    store.reset();
    if (!kept) return 0;  // nothing was promised past this launch

    // And the next launch finds it there.
    auto again = engine::PreferenceStore::Open(file);
    fuzz::Check(again && again->movedAside().empty(), "a store the game wrote opens cleanly");
    fuzz::Check(again->GetInt("fuzz.probe") == 42, "a written integer survives closing");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    fuzz::ScratchFolder();
    return 0;
}
