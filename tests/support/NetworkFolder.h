#pragma once

#include <QString>

// A network folder in place of a local directory, for the benchmarks and the tests of several
// programs: every call that SQLite makes on a file below the folder waits as a round trip to a
// file server would, and is counted. Local files (the program's own, temporary files) are not
// delayed.
namespace network_folder {

struct Latency {
    double syncMs = 2.0;  // fsync, fdatasync, and the sync of the directory
    double callMs = 0.3;  // open, close, stat, access, unlink, truncate, lock
    double ioMs = 0.1;    // read, write
};

struct Counts {
    long syncs = 0;
    long locks = 0;  // fcntl lock calls
    long opens = 0;
    long others = 0;  // close, stat, access, unlink, truncate
    long reads = 0;
    long writes = 0;
    double delayMs = 0;  // the latency added
    long Calls() const { return syncs + locks + opens + others + reads + writes; }
};

// Puts the folder on the network: from now on SQLite's files below `directory` take the
// latency. Call before the first connection is opened; a later call moves it to another folder.
void Install(const QString& directory, Latency latency = {});
// Latency on or off (counting goes on either way).
void SetDelaying(bool delaying);
bool Delaying();
Counts Read();
void Reset();

// Install on the folder named by TORVA_NETWORK_FOLDER when that is set; true when it did.
bool InstallFromEnvironment();

}  // namespace network_folder
