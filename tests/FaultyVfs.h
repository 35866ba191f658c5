/*
 * Puts a thin layer between SQLite and the real VFS: Open lets the real VFS open the file, then
 * gives SQLite a method table whose entries forward to that real file. Only WriteTo and ShmMap can
 * fail by script; the other calls pass straight through. The faults are set at construction, and
 * the write budget and refusal count are shared by all files opened through the object.
 */
#pragma once
// A VFS over SQLite's default one that refuses writes the way a full or failing disk does.
// While it lives it is the default VFS, so every connection opened meanwhile goes through it;
// close them before it goes.
#include <sqlite3.h>

#include <cstring>
#include <optional>

class FaultyVfs {
public:
    struct Faults {
        // Every shared-memory map fails with this code (0: none), as when the -shm file
        // cannot be made or grown.
        int shm = 0;
        // Bytes that may still be written to any file; past them, writeError.
        std::optional<sqlite3_int64> writeBudget;
        // Matters only when writeBudget is set; without a budget, writes pass unlimited.
        int writeError = SQLITE_FULL;
    };

    explicit FaultyVfs(Faults faults) : faults_(faults) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        // SQLite allocates szOsFile bytes for each open file, so this must hold our header plus
        // whatever the real VFS needs behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "zv-faulty";
        // Lets the static Open find its way back to this object.
        vfs_.pAppData = this;
        vfs_.xOpen = Open;
        vfs_.pNext = nullptr;
        // The 1 makes it the default; SQLite keeps the address of vfs_, not a copy, which is why
        // this object must not be copied or moved.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Writes that were refused so far.
    int refused() const { return refused_; }

private:
    // Header at the start of SQLite's allocation. `base` must stay first, because SQLite's file
    // pointer is cast to File; the real VFS's own file begins right after the header.
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    // Keeps the real file that follows the header on an 8-byte boundary.
    static_assert(sizeof(File) % 8 == 0);

    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file)->real(); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        File* f = Of(file);
        f->owner = self;
        f->base.pMethods = nullptr;
        // The real VFS gets its own struct, since the pAppData in vfs_ points at this object.
        const int rc = self->real_->xOpen(self->real_, name, f->real(), flags, outFlags);
        // Tests pMethods rather than rc: SQLite closes a file whose pMethods is set even if its
        // open failed, and leaves it alone when pMethods is null.
        if (f->real()->pMethods) {
            // Version 2: no memory-mapped reads, so every byte goes through xRead and xWrite.
            self->methods_ = *f->real()->pMethods;
            if (self->methods_.iVersion > 2) self->methods_.iVersion = 2;
            self->methods_.xClose = Close;
            self->methods_.xRead = Read;
            self->methods_.xWrite = WriteTo;
            self->methods_.xTruncate = Truncate;
            self->methods_.xSync = Sync;
            self->methods_.xFileSize = FileSize;
            self->methods_.xLock = Lock;
            self->methods_.xUnlock = Unlock;
            self->methods_.xCheckReservedLock = CheckReservedLock;
            self->methods_.xFileControl = FileControl;
            self->methods_.xSectorSize = SectorSize;
            self->methods_.xDeviceCharacteristics = DeviceCharacteristics;
            self->methods_.xShmMap = ShmMap;
            self->methods_.xShmLock = ShmLock;
            self->methods_.xShmBarrier = ShmBarrier;
            self->methods_.xShmUnmap = ShmUnmap;
            f->base.pMethods = &self->methods_;
        }
        return rc;
    }

    static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    }
    static int WriteTo(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        FaultyVfs* self = Of(file)->owner;
        // A write that doesn't fit is refused whole and costs nothing, so a smaller one may still
        // pass. With a budget of 5000, a 4096-byte write leaves 904, the next 4096 is refused, and
        // 100 bytes then succeed. Rewriting the same offset is charged again.
        if (self->faults_.writeBudget) {
            if (*self->faults_.writeBudget < amount) {
                ++self->refused_;
                return self->faults_.writeError;
            }
            *self->faults_.writeBudget -= amount;
        }
        return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }
    static int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
    static int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        return Real(file)->pMethods->xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }
    // Needed by WAL mode for its index. Writes made through a mapped region don't reach WriteTo,
    // so they use no budget.
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        FaultyVfs* self = Of(file)->owner;
        if (self->faults_.shm) {
            ++self->refused_;
            *out = nullptr;
            return self->faults_.shm;
        }
        return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
    }

    // A private copy whose writeBudget is counted down; the caller's struct stays unchanged.
    Faults faults_;
    int refused_ = 0;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    // Open files point at this table, and each open fills it again; the forwarders take the real
    // methods from the file itself, not from here.
    sqlite3_io_methods methods_{};
};
