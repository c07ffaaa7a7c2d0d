#pragma once

#include <functional>

// A VFS over SQLite's default one, made the default: it passes every call through, and tells
// a hook first of each call that changes a file or makes it durable. The tests' fault
// injection and the benchmarks' network folder are built on it.
namespace vfs_shim {

enum class Call { Write, Truncate, Sync, Delete };

// `before` runs before each such call, with the file's full name (for Delete, the name being
// deleted). Register once per process; the name is the VFS's own.
void Register(const char* name, std::function<void(Call call, const char* file)> before);

}  // namespace vfs_shim
