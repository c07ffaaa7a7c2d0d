#pragma once

#include "platform/db/DataSet.h"

#include <QString>
#include <vector>

namespace SQLite { class Database; class Exception; }

// A table file looked at from outside the connection, before the program opens it.

// The text of a fault in a table file: it names the table, the file and what is wrong.
QString TableFault(const QString& tableName, const QString& file, const QString& what);

// What a table file holds.
struct TTableShape {
    std::vector<TFieldDef> Fields;  // in table order, kinds as the layer reads their declarations
    QString Key;                    // the field that is the table's row key, empty when none is
};

// Reads the shape of the table in its file without writing to the file: an unfinished write
// left beside it (a hot journal) is not rolled back. Raises EDatabaseError (TableFault) when
// the file is missing, is no file, holds no SQLite database or is damaged, holds no table of
// that name (or a view in its place), is locked by another program, or has an unfinished
// write that cannot be rolled back because the file or its directory is read-only.
TTableShape ReadTableShape(const QString& file, const QString& tableName);

// The same through a connection to which the file is attached under `schema`; `attachFault`,
// when not empty, is why attaching it failed (TableFileFault).
TTableShape ReadAttachedTableShape(SQLite::Database& connection, const QString& schema, const QString& file,
                                   const QString& tableName, const QString& attachFault);
// What is wrong with a table file, from SQLite's error on it.
QString TableFileFault(const SQLite::Exception& e);

// Whether the program can write the file and create its journal beside it.
bool CanWriteFile(const QString& file);
bool CanWriteDirectory(const QString& directory);
