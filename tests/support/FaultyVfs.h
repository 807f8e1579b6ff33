/*
 * Gives SQLite, for each file it opens, a File with this class's method table in front and the
 * default VFS's own file behind it. Open sets up the pair, and from then on the table's entries
 * pass each call to the real file; the write and sync entries look at the armed flag first. That
 * flag is shared by the files opened through this VFS, so arming also reaches connections that are
 * already open. Get has to run once before a store is opened by the name.
 */
#pragma once
// A SQLite VFS named "faulty" over the default one: while armed, every write and sync fails as on a
// full disk. Tests open a store through it to see what the server does when a commit cannot land.
#include <sqlite3.h>

#include <atomic>

namespace tumbleroo::test {

class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";

    // Registers the VFS on first use; later calls return the same one.
    static FaultyVfs& Get() {
        static FaultyVfs vfs;
        return vfs;
    }
    void Arm(bool failing) { mFailing = failing; }

private:
    struct File {
        // Has to come first: SQLite holds a pointer to this member, and Real casts it back to the
        // File around it.
        sqlite3_file base;
        sqlite3_file* real;  // the default VFS's file, allocated right behind this one
    };

    static FaultyVfs* Self() { return &Get(); }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    FaultyVfs() {
        mReal = sqlite3_vfs_find(nullptr);
        // The copy keeps the default's functions for deleting, finding and naming files, so only
        // opening is replaced.
        mVfs = *mReal;
        mVfs.zName = kName;
        mVfs.pNext = nullptr;
        // SQLite allocates this many bytes per file, so they must hold both parts: on a 64-bit
        // platform, 16 for File plus what the default asks for.
        mVfs.szOsFile = static_cast<int>(sizeof(File)) + mReal->szOsFile;
        mVfs.xOpen = &Open;
        // Version 3 tells SQLite that the shared-memory and fetch entries below may be called, so
        // the default VFS's files must have them too.
        mMethods.iVersion = 3;
        mMethods.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = Real(f);
            return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        };
        mMethods.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), out, n, at);
        };
        mMethods.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
            // Fails before the real file is touched, so nothing of the write lands. Reads,
            // truncation and locks go on working while armed.
            if (Self()->mFailing) return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), in, n, at);
        };
        mMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        mMethods.xSync = [](sqlite3_file* f, int flags) {
            if (Self()->mFailing) return SQLITE_IOERR_FSYNC;
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        mMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        mMethods.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
        mMethods.xUnlock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xUnlock(Real(f), level);
        };
        mMethods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        mMethods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        mMethods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        mMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        mMethods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        };
        mMethods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        mMethods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        mMethods.xShmUnmap = [](sqlite3_file* f, int drop) {
            return Real(f)->pMethods->xShmUnmap(Real(f), drop);
        };
        mMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, out);
        };
        mMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), at, p);
        };
        // 0 leaves the default VFS as it is: only a connection that names this one goes through
        // it.
        sqlite3_vfs_register(&mVfs, 0);
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = Get();
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // Cleared first, so that after xOpen it tells whether the default set it.
        f->real->pMethods = nullptr;
        const int rc = self.mReal->xOpen(self.mReal, name, f->real, flags, outFlags);
        // SQLite closes a file whose pMethods is set even when opening it failed, so this one is
        // set exactly when the real one is.
        f->base.pMethods = f->real->pMethods ? &self.mMethods : nullptr;
        return rc;
    }

    sqlite3_vfs* mReal = nullptr;
    sqlite3_vfs mVfs{};
    sqlite3_io_methods mMethods{};
    std::atomic<bool> mFailing{false};
};

}  // namespace tumbleroo::test
