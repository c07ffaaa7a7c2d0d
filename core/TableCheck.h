#pragma once

#include <QString>

namespace tables {

// Checks the database directory before any form opens a table: each of the program's tables is
// in its file, a table with its fields, kinds and key (further fields and indexes do no harm),
// and whatever the program writes can be written. Every file is only read, and an unfinished
// write beside one is not rolled back, so a start that fails here leaves every file as it was.
// Raises EDatabaseError naming the first file at fault and what is wrong with it.
void CheckDatabase(const QString& directory);

}  // namespace tables
