#pragma once

class TDatabase;

namespace tables {

// Checks the connected database directory before any form opens a table: each of the
// program's tables is in its file, a table with its fields, kinds and key (further fields and
// indexes do no harm), and whatever the program writes can be written. Every file is only
// read, and an unfinished write beside one is not rolled back, so a start that fails here
// leaves every file as it was; once all is well, such a write is rolled back as its table is
// attached. Raises EDatabaseError naming the first file at fault and what is wrong with it.
void CheckDatabase(TDatabase& database);

}  // namespace tables
