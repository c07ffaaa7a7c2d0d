// A file-system shim, loaded with LD_PRELOAD, for the tests of work cut short:
//     CUT_DIR=<directory> CUT_LOG=<file> [CUT_AT=<N>] LD_PRELOAD=libcut_shim.so <program>
// writes one line to CUT_LOG for every change that succeeded in CUT_DIR or below it (a
// creation, write, truncation, sync, rename, link or removal), and ends the process at once
// (exit code 42) right after the N-th. A rename of a file written since its last sync is
// logged with "unsynced" at the end of its line: a power cut could leave it short.
//
// It holds no object that needs constructing, since other libraries' start-up code may
// call it first.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int KilledExitCode = 42;
// Limits the table of names. An open that returns a higher number is still logged, but later
// writes and syncs through that descriptor are not.
constexpr int MaxFd = 4096;
constexpr int MaxDirty = 256;

bool ready = false;
const char* watched = nullptr;
size_t watchedLength = 0;
int logFd = -1;
long cutAt = 0;
long changes = 0;
// Both tables own their strings, which come from strdup. Being plain zeroed arrays, they can be
// used before any constructor has run.
char* fdNames[MaxFd];     // watched name of an open descriptor, or null
char* dirty[MaxDirty];    // watched files written since their last sync

template <typename F>
F next(const char* name)
{
    // RTLD_NEXT finds the definition that follows this library in the search order, which is the
    // real function. A plain call by name would come back into the shim.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void setUp()
{
    if (ready)
        return;
    // Set before the work below, so a call that comes back here during the setup returns at once.
    ready = true;
    watched = std::getenv("CUT_DIR");
    watchedLength = watched ? std::strlen(watched) : 0;
    if (const char* at = std::getenv("CUT_AT"))
        cutAt = std::atol(at);
    // Opened with the real function, so the log is neither tracked nor counted as a change.
    // O_APPEND lets several processes add lines to one log, and O_CLOEXEC keeps the descriptor
    // from programs started later.
    if (const char* log = std::getenv("CUT_LOG"))
        logFd = next<int (*)(const char*, int, ...)>("open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

// The full name of path as seen from dirfd, when it lies in the watched directory.
char* watchedName(int dirfd, const char* path)
{
    // Setup happens here because a name has to pass through this function before anything can be
    // logged about it.
    setUp();
    if (!watched || !path)
        return nullptr;
    char full[PATH_MAX];
    const char* base = nullptr;
    char cwd[PATH_MAX];
    // An absolute path needs no base. A relative one starts at the current directory or at the
    // name remembered for dirfd, so a path below a directory that is not watched yields null.
    if (path[0] == '/')
        base = "";
    else if (dirfd == AT_FDCWD)
        base = getcwd(cwd, sizeof cwd);
    else if (dirfd >= 0 && dirfd < MaxFd)
        base = fdNames[dirfd];
    if (!base)
        return nullptr;
    const int length = std::snprintf(full, sizeof full, "%s%s%s", base, *base ? "/" : "", path);
    if (length < 0 || size_t(length) >= sizeof full)
        return nullptr;
    // The character after the prefix has to end a path part. With CUT_DIR=/tmp/w, /tmp/w and
    // /tmp/w/a match, but /tmp/wide does not. CUT_DIR therefore has to be absolute and without a
    // slash at its end.
    if (std::strncmp(full, watched, watchedLength) != 0 || (full[watchedLength] != '/' && full[watchedLength] != '\0'))
        return nullptr;
    // The caller owns the copy and has to free it or hand it on.
    return strdup(full);
}

const char* fdName(int fd) { return fd >= 0 && fd < MaxFd ? fdNames[fd] : nullptr; }

// Each name is held at most once: marking it again changes nothing, and clearing it frees its
// slot. A new name is not recorded when every slot is taken.
void markDirty(const char* name, bool on)
{
    for (char*& slot : dirty)
        if (slot && std::strcmp(slot, name) == 0) {
            if (!on) {
                std::free(slot);
                slot = nullptr;
            }
            return;
        }
    if (on)
        for (char*& slot : dirty)
            if (!slot) {
                slot = strdup(name);
                return;
            }
}

bool isDirty(const char* name)
{
    for (const char* slot : dirty)
        if (slot && std::strcmp(slot, name) == 0)
            return true;
    return false;
}

// A watched name as the log writes it: below the watched directory, or "." for it.
const char* relative(const char* name) { return name[watchedLength] ? name + watchedLength + 1 : "."; }

// Logs a change that succeeded and ends the process when it was the one to cut after.
void changed(const char* what, const char* name, const char* other = nullptr, bool unsynced = false)
{
    // Written straight to the descriptor, with no buffer that _exit would lose. A full line looks
    // like "rename a.tmp a.db unsynced".
    if (logFd >= 0)
        dprintf(logFd, "%s %s%s%s%s\n", what, relative(name), other ? " " : "", other ? relative(other) : "",
                unsynced ? " unsynced" : "");
    // Changes are counted only when a cut is asked for. With CUT_AT=3 the third change is made and
    // logged, and then _exit ends the process without flushing stdio buffers or running exit
    // handlers.
    if (cutAt > 0 && ++changes == cutAt)
        _exit(KilledExitCode);
}

// Takes over name: it is stored for the descriptor or freed, so the caller must not use it
// afterwards.
int opened(int fd, char* name, int flags)
{
    if (fd < 0 || !name) {
        std::free(name);
        return fd;
    }
    if (fd < MaxFd) {
        std::free(fdNames[fd]);
        // Kept for read-only opens too, since a directory opened that way can be the base of later
        // openat calls or be synced itself.
        fdNames[fd] = name;
    }
    if (flags & (O_CREAT | O_TRUNC)) {
        if (flags & O_TRUNC)
            markDirty(name, true);
        // With both flags set the log says "truncate". An open with neither changes nothing and
        // writes no line.
        changed(flags & O_TRUNC ? "truncate" : "create", name);
    }
    // Freed only now, because the calls above still read the name.
    if (fd >= MaxFd)
        std::free(name);
    return fd;
}

int openAt(int dirfd, const char* path, int flags, mode_t mode)
{
    char* name = watchedName(dirfd, path);
    // The static keeps the address, so the lookup is done once. The open variants all come through
    // here, as openat with AT_FDCWD does what open does.
    static auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return opened(real(dirfd, path, flags, mode), name, flags);
}

mode_t modeArg(int flags, va_list args)
{
    // The mode argument may be read only if the caller passed one. O_TMPFILE shares a bit with
    // O_DIRECTORY, so it is compared as a whole; otherwise opening a directory would look like
    // creating a file.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

// The real call has already run when its result arrives here, so a cut comes after the change.
// ftruncate shares this path, since its success value 0 passes the same test.
template <typename R>
R wrote(int fd, R result, const char* what = "write")
{
    if (result >= 0)
        if (const char* name = fdName(fd)) {
            markDirty(name, true);
            changed(what, name);
        }
    return result;
}

int synced(int fd, int result)
{
    if (result == 0)
        if (const char* name = fdName(fd)) {
            markDirty(name, false);
            changed("sync", name);
        }
    return result;
}

int renamed(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int result)
{
    char* from = watchedName(olddirfd, oldpath);
    char* to = watchedName(newdirfd, newpath);
    if (result == 0 && (from || to)) {
        // Read before the mark is dropped from the old name. If only one side is watched, its name
        // stands in for the other, as in "rename a.db a.db".
        const bool unsynced = from && isDirty(from);
        if (from)
            markDirty(from, false);
        changed("rename", from ? from : to, to ? to : from, unsynced);
    }
    std::free(from);
    std::free(to);
    return result;
}

int pathChanged(int dirfd, const char* path, int result, const char* what)
{
    if (char* name = watchedName(dirfd, path)) {
        if (result == 0) {
            // A new link or a truncation by path counts as unsynced, until a descriptor opened
            // under that name is synced.
            if (std::strcmp(what, "remove") != 0)
                markDirty(name, true);
            changed(what, name);
        }
        std::free(name);
    }
    return result;
}

}  // namespace

extern "C" {

// With C linkage and the C library's own names, calls from the program bind to these functions
// first.
int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    return openAt(AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    return openAt(dirfd, path, flags, mode);
}
// glibc's fortified headers call the _2 forms where open has no mode argument, hence the 0.
int __open_2(const char* path, int flags) { return openAt(AT_FDCWD, path, flags, 0); }
int __openat_2(int dirfd, const char* path, int flags) { return openAt(dirfd, path, flags, 0); }
int creat(const char* path, mode_t mode) { return openAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode); }
// On 64-bit systems the large-file names take the same arguments.
static_assert(sizeof(off_t) == 8);
// Without these aliases, programs built for large files would call the 64 names and pass the shim
// unseen.
int open64(const char*, int, ...) __attribute__((alias("open")));
int openat64(int, const char*, int, ...) __attribute__((alias("openat")));
int __open64_2(const char*, int) __attribute__((alias("__open_2")));
int __openat64_2(int, const char*, int) __attribute__((alias("__openat_2")));
int creat64(const char*, mode_t) __attribute__((alias("creat")));

int close(int fd)
{
    static auto real = next<int (*)(int)>("close");
    if (fd >= 0 && fd < MaxFd) {
        // The name goes before the real close: once the number is free, another thread could open
        // a file under it, and clearing afterwards would wipe the new name.
        std::free(fdNames[fd]);
        fdNames[fd] = nullptr;
    }
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t size)
{
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return wrote(fd, real(fd, data, size));
}
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return wrote(fd, real(fd, data, size, offset));
}
ssize_t pwrite64(int, const void*, size_t, off_t) __attribute__((alias("pwrite")));
ssize_t writev(int fd, const struct iovec* parts, int count)
{
    static auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return wrote(fd, real(fd, parts, count));
}
int ftruncate(int fd, off_t size)
{
    static auto real = next<int (*)(int, off_t)>("ftruncate");
    return wrote(fd, real(fd, size), "truncate");
}
int ftruncate64(int, off_t) __attribute__((alias("ftruncate")));
// Works for directories as well: a sync of the watched directory itself is logged as "sync .".
int fsync(int fd)
{
    static auto real = next<int (*)(int)>("fsync");
    return synced(fd, real(fd));
}
int fdatasync(int fd)
{
    static auto real = next<int (*)(int)>("fdatasync");
    return synced(fd, real(fd));
}

int rename(const char* from, const char* to)
{
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return renamed(AT_FDCWD, from, AT_FDCWD, to, real(from, to));
}
int renameat(int fromfd, const char* from, int tofd, const char* to)
{
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return renamed(fromfd, from, tofd, to, real(fromfd, from, tofd, to));
}
int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags)
{
    static auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return renamed(fromfd, from, tofd, to, real(fromfd, from, tofd, to, flags));
}
int link(const char* from, const char* to)
{
    static auto real = next<int (*)(const char*, const char*)>("link");
    // Only the new name is tracked, as the old one is left unchanged by a link.
    return pathChanged(AT_FDCWD, to, real(from, to), "link");
}
int linkat(int fromfd, const char* from, int tofd, const char* to, int flags)
{
    static auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return pathChanged(tofd, to, real(fromfd, from, tofd, to, flags), "link");
}
int unlink(const char* path)
{
    static auto real = next<int (*)(const char*)>("unlink");
    return pathChanged(AT_FDCWD, path, real(path), "remove");
}
int unlinkat(int dirfd, const char* path, int flags)
{
    static auto real = next<int (*)(int, const char*, int)>("unlinkat");
    // Removing a directory through the flags is logged as "remove" too.
    return pathChanged(dirfd, path, real(dirfd, path, flags), "remove");
}
int truncate(const char* path, off_t size)
{
    static auto real = next<int (*)(const char*, off_t)>("truncate");
    return pathChanged(AT_FDCWD, path, real(path, size), "truncate");
}

}  // extern "C"
