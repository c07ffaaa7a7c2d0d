/*
 * Slows down and counts the file work SQLite does below one directory. Install swaps the system
 * calls of SQLite's unix VFS for shims, which check whether a path or descriptor belongs to the
 * directory, charge the call if so and pass it on to the real function. Descriptors are recognised
 * through a set that shimOpen fills and shimClose empties. Syncs are charged by a VFS laid over
 * the default one. Everything shares one State behind a mutex, which is released before a thread
 * waits.
 */
#include "support/NetworkFolder.h"

#include "support/VfsShim.h"

#include <QDir>
#include <QFileInfo>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace network_folder {
namespace {

// SQLite's own file calls are replaced through its VFS (xSetSystemCall); fsync is not among
// them, so a shim over the default VFS delays each sync.
struct State {
    // Guards all the fields below. It is not recursive, and charge, remotePath, isDirectory and
    // remoteFd lock it themselves, so none of them may be called with it held.
    std::mutex mutex;
    std::string directory;  // absolute, without a trailing slash
    Latency latency;
    bool delaying = true;
    Counts counts;
    // Descriptors now open on paths below the directory; calls that get only a descriptor are
    // recognised by it.
    std::unordered_set<int> remoteFds;
    bool installed = false;
};

State& state()
{
    // Never deleted, so SQLite calls made while the process exits still find it.
    static auto* s = new State;
    return *s;
}

void wait(double ms)
{
    if (ms <= 0)
        return;
    // The wait runs to an absolute time, so a signal that interrupts the sleep only repeats the
    // call and does not lengthen the wait.
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const long ns = long(ms * 1e6);
    until.tv_nsec += ns % 1000000000L;
    // The carry is added before the nanoseconds are reduced: 2 ms from 999,000,000 ns gives
    // 1,001,000,000, so one second is carried and 1,000,000 ns remain.
    until.tv_sec += ns / 1000000000L + until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

enum class Kind { Sync, Lock, Open, Other, Read, Write };

void charge(Kind kind)
{
    double ms = 0;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        switch (kind) {
        case Kind::Sync: ++s.counts.syncs; ms = s.latency.syncMs; break;
        case Kind::Lock: ++s.counts.locks; ms = s.latency.callMs; break;
        case Kind::Open: ++s.counts.opens; ms = s.latency.callMs; break;
        case Kind::Other: ++s.counts.others; ms = s.latency.callMs; break;
        case Kind::Read: ++s.counts.reads; ms = s.latency.ioMs; break;
        case Kind::Write: ++s.counts.writes; ms = s.latency.ioMs; break;
        }
        // With the delay off the call has still been counted, but it adds nothing to delayMs.
        if (!s.delaying)
            ms = 0;
        s.counts.delayMs += ms;
    }
    // Outside the locked block, so that other threads can go on while this one waits.
    wait(ms);
}

bool remotePath(const char* path)
{
    if (!path)
        return false;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const size_t n = s.directory.size();
    // The character after the prefix must end the path or be a slash: for /tmp/a, /tmp/a/x.db
    // matches and /tmp/ab/x.db does not. This compares text only, so links are not resolved, and
    // an empty directory matches nothing.
    return n > 0 && std::strncmp(path, s.directory.c_str(), n) == 0 && (path[n] == '\0' || path[n] == '/');
}

// The path must not be null; shimOpen asks remotePath first, which rejects null.
bool isDirectory(const char* path)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.directory == path;
}

bool remoteFd(int fd)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.remoteFds.count(fd) > 0;
}

// --- SQLite's system calls ----------------------------------------------------------------

sqlite3_syscall_ptr realOf(const char* name);

// Fn must be the exact signature of the named call, and the name must be in the saved table, since
// the result is called without a check.
template <class Fn>
Fn real(const char* name)
{
    return reinterpret_cast<Fn>(realOf(name));
}

struct Saved {
    const char* name;
    sqlite3_syscall_ptr real = nullptr;
};

// The calls to replace. Each name needs its entry in shimFor too; real stays null for a call that
// this SQLite does not offer.
Saved saved[] = {{"open"}, {"close"}, {"access"}, {"stat"}, {"fstat"}, {"lstat"}, {"ftruncate"}, {"fcntl"},
                 {"read"}, {"pread"}, {"pread64"}, {"write"}, {"pwrite"}, {"pwrite64"}, {"unlink"}};

sqlite3_syscall_ptr realOf(const char* name)
{
    for (const Saved& entry : saved)
        if (std::strcmp(entry.name, name) == 0)
            return entry.real;
    return nullptr;
}

int shimOpen(const char* path, int flags, int mode)
{
    const int fd = real<int (*)(const char*, int, int)>("open")(path, flags, mode);
    if (remotePath(path)) {
        charge(Kind::Open);
        // SQLite opens the directory itself only to sync it.
        if (isDirectory(path))
            charge(Kind::Sync);
        // A failed open has cost its round trip too, but leaves no descriptor to remember.
        if (fd >= 0) {
            State& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            s.remoteFds.insert(fd);
        }
    }
    return fd;
}

int shimClose(int fd)
{
    if (remoteFd(fd)) {
        charge(Kind::Other);
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Forgotten before the real close: afterwards another thread's open may get the same
        // number, and a late erase would drop that file from the set.
        s.remoteFds.erase(fd);
    }
    return real<int (*)(int)>("close")(fd);
}

int shimAccess(const char* path, int mode)
{
    if (remotePath(path))
        charge(Kind::Other);
    return real<int (*)(const char*, int)>("access")(path, mode);
}

int shimStat(const char* path, struct stat* buf)
{
    if (remotePath(path))
        charge(Kind::Other);
    return real<int (*)(const char*, struct stat*)>("stat")(path, buf);
}

int shimLstat(const char* path, struct stat* buf)
{
    if (remotePath(path))
        charge(Kind::Other);
    return real<int (*)(const char*, struct stat*)>("lstat")(path, buf);
}

int shimFstat(int fd, struct stat* buf)
{
    if (remoteFd(fd))
        charge(Kind::Other);
    return real<int (*)(int, struct stat*)>("fstat")(fd, buf);
}

int shimFtruncate(int fd, off_t size)
{
    if (remoteFd(fd))
        charge(Kind::Other);
    return real<int (*)(int, off_t)>("ftruncate")(fd, size);
}

int shimFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    // Only the locking commands are charged; others, such as F_GETFD, pass without delay or count.
    if (remoteFd(fd) && (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK))
        charge(Kind::Lock);
    return real<int (*)(int, int, ...)>("fcntl")(fd, cmd, arg);
}

ssize_t shimRead(int fd, void* buf, size_t count)
{
    if (remoteFd(fd))
        charge(Kind::Read);
    return real<ssize_t (*)(int, void*, size_t)>("read")(fd, buf, count);
}

// SQLite calls the shim with the plain pread arguments, so the name comes in as a template
// argument and each instance finds its own real function.
template <const char* Name>
ssize_t shimPread(int fd, void* buf, size_t count, off_t offset)
{
    if (remoteFd(fd))
        charge(Kind::Read);
    return real<ssize_t (*)(int, void*, size_t, off_t)>(Name)(fd, buf, count, offset);
}

ssize_t shimWrite(int fd, const void* buf, size_t count)
{
    if (remoteFd(fd))
        charge(Kind::Write);
    return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, buf, count);
}

template <const char* Name>
ssize_t shimPwrite(int fd, const void* buf, size_t count, off_t offset)
{
    if (remoteFd(fd))
        charge(Kind::Write);
    return real<ssize_t (*)(int, const void*, size_t, off_t)>(Name)(fd, buf, count, offset);
}

int shimUnlink(const char* path)
{
    if (remotePath(path))
        charge(Kind::Other);
    return real<int (*)(const char*)>("unlink")(path);
}

// Named arrays because a string literal cannot be a template argument.
constexpr char preadName[] = "pread";
constexpr char pread64Name[] = "pread64";
constexpr char pwriteName[] = "pwrite";
constexpr char pwrite64Name[] = "pwrite64";

// A name without a shim gives null, which xSetSystemCall takes as a request for the default call.
sqlite3_syscall_ptr shimFor(const char* name)
{
    const struct {
        const char* name;
        sqlite3_syscall_ptr shim;
    } shims[] = {
        {"open", reinterpret_cast<sqlite3_syscall_ptr>(&shimOpen)},
        {"close", reinterpret_cast<sqlite3_syscall_ptr>(&shimClose)},
        {"access", reinterpret_cast<sqlite3_syscall_ptr>(&shimAccess)},
        {"stat", reinterpret_cast<sqlite3_syscall_ptr>(&shimStat)},
        {"fstat", reinterpret_cast<sqlite3_syscall_ptr>(&shimFstat)},
        {"lstat", reinterpret_cast<sqlite3_syscall_ptr>(&shimLstat)},
        {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&shimFtruncate)},
        {"fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&shimFcntl)},
        {"read", reinterpret_cast<sqlite3_syscall_ptr>(&shimRead)},
        {"pread", reinterpret_cast<sqlite3_syscall_ptr>(&shimPread<preadName>)},
        {"pread64", reinterpret_cast<sqlite3_syscall_ptr>(&shimPread<pread64Name>)},
        {"write", reinterpret_cast<sqlite3_syscall_ptr>(&shimWrite)},
        {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&shimPwrite<pwriteName>)},
        {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&shimPwrite<pwrite64Name>)},
        {"unlink", reinterpret_cast<sqlite3_syscall_ptr>(&shimUnlink)},
    };
    for (const auto& entry : shims)
        if (std::strcmp(entry.name, name) == 0)
            return entry.shim;
    return nullptr;
}

}  // namespace

void Install(const QString& directory, Latency latency)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Cleaned of a trailing slash, since remotePath looks for the slash itself.
        s.directory = QDir::cleanPath(QFileInfo(directory).absoluteFilePath()).toStdString();
        s.latency = latency;
        // A later call changes only the directory and the latency. Swapping again would save the
        // shims as the real functions, and they would then call themselves without end.
        if (s.installed)
            return;
        s.installed = true;
    }
    // Short sleeps stay short.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    for (Saved& entry : saved) {
        // Saved before the shim goes in, because the shim needs it from its first call.
        entry.real = unix->xGetSystemCall(unix, entry.name);
        if (entry.real)
            unix->xSetSystemCall(unix, entry.name, shimFor(entry.name));
    }
    // This VFS becomes the default, so only connections opened afterwards have their syncs
    // charged. Files without a name arrive as an empty string, which remotePath rejects.
    vfs_shim::Register("torva_network_folder", [](vfs_shim::Call call, const char* file) {
        if (call == vfs_shim::Call::Sync && remotePath(file))
            charge(Kind::Sync);
    });
}

void SetDelaying(bool delaying)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.delaying = delaying;
}

bool Delaying()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.delaying;
}

// A copy taken under the lock, so its figures belong to the same moment.
Counts Read()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.counts;
}

void Reset()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only the counts go; latency, the delay switch and the known descriptors stay.
    s.counts = Counts();
}

bool InstallFromEnvironment()
{
    const QString folder = qEnvironmentVariable("TORVA_NETWORK_FOLDER");
    if (folder.isEmpty())
        return false;
    // Uses the default latency.
    Install(folder);
    return true;
}

}  // namespace network_folder
