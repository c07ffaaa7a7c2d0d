/*
 * Lays a thin VFS over SQLite's default one and tells a callback about each write, truncate, sync
 * and delete just before it happens. Register copies the default VFS, replaces its open and
 * delete, and makes the copy the default. vfsOpen gives every file a method table that forwards to
 * the base VFS's file, which shares its memory block.
 */
#include "support/VfsShim.h"

#include <sqlite3.h>

namespace vfs_shim {
namespace {

// One registration: shims may stand one over the other.
struct Shim {
    sqlite3_vfs vfs;  // first, so that SQLite's pointer to it is the shim's
    sqlite3_vfs* base;
    std::function<void(Call, const char*)> before;
};

Shim* shim(sqlite3_vfs* vfs) { return reinterpret_cast<Shim*>(vfs); }

// The base VFS's file lies right behind ours.
struct File {
    // Must come first: SQLite knows the file only by this part and reads pMethods from it.
    sqlite3_file base;
    Shim* shim;
    const char* name;  // valid until the file is closed
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return file(f)->real(); }

// A temporary file may have no name; the callback then gets an empty string instead of null.
void tell(Call call, sqlite3_file* f) { file(f)->shim->before(call, file(f)->name ? file(f)->name : ""); }

int fileClose(sqlite3_file* f)
{
    // Null methods mean the base has no open file, so there is nothing to close.
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int fileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    tell(Call::Write, f);
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    tell(Call::Truncate, f);
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    tell(Call::Sync, f);
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1: a rollback journal needs no shared memory and no memory mapping.
const sqlite3_io_methods fileMethods = {
    1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
    fileCheckReserved, fileControl, fileSectorSize, fileCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    sqlite3_vfs* base = shim(vfs)->base;
    file(f)->shim = shim(vfs);
    file(f)->name = name;
    const int rc = base->xOpen(base, name, real(f), flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set, so it is null in that case.
    f->pMethods = rc == SQLITE_OK ? &fileMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    shim(vfs)->before(Call::Delete, name);
    return shim(vfs)->base->xDelete(shim(vfs)->base, name, syncDir);
}

}  // namespace

void Register(const char* name, std::function<void(Call, const char*)> before)
{
    // Registered for the rest of the process.
    auto* made = new Shim{*sqlite3_vfs_find(nullptr), sqlite3_vfs_find(nullptr), std::move(before)};
    // SQLite keeps the pointer, so the name must last as long as the process, as a literal does.
    made->vfs.zName = name;
    // SQLite allocates this many bytes per file: room for our File and, behind it, the base's.
    made->vfs.szOsFile = int(sizeof(File)) + made->base->szOsFile;
    made->vfs.xOpen = vfsOpen;
    made->vfs.xDelete = vfsDelete;
    // The 1 makes it the default, so a second Register finds this shim as its base and stands on
    // top of it.
    sqlite3_vfs_register(&made->vfs, 1);
}

}  // namespace vfs_shim
