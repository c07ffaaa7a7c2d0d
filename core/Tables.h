#pragma once

#include "platform/db/DataSet.h"

#include <QString>
#include <vector>

class TQuery;
class TTable;

// The program's tables: fields in table order, sizes and keys.
struct TTableDef {
    QString Name;  // table name as the program names it ("ZLUC")
    QString File;  // file in the database directory ("Zluc.db")
    std::vector<TFieldDef> Fields;
    bool Keyed = true;  // IDX is the primary key
    QStringList Indexes;  // secondary indexes for the queries' WHERE fields
    bool Written = true;  // the program writes it; the categories ship and are only read
};

namespace tables {

const TTableDef& Zluc();
const TTableDef& Katg();
const TTableDef& Test();
const TTableDef& TestObs();
const TTableDef& Ziaci();
const TTableDef& TestLog();
const TTableDef& Vysl();
const TTableDef& WorkTable();  // the test editor's "TOTmp"
// The seven tables that the database directory holds.
const std::vector<const TTableDef*>& All();
// Their files, as a connection attaches them.
QStringList Files();

// Creates the directory when missing and writes each of the seven tables into it, empty.
void CreateEmptyDatabase(const QString& directory);
// Creates one table in a connected database, replacing its file.
void CreateTable(const QString& alias, const TTableDef& def);

}  // namespace tables

// Numbering of new records.
// Maximum-query numbering: reopens the query, reads "MAX of IDX" (null as 0) and returns it + 1.
int NextIdxByMaximum(TQuery& maxQuery);
// The same for students: a query that yields no row at all gives 0.
int NextStudentIdxByMaximum(TQuery& maxQuery);
// The same for compounds, in 16 bits: 1 to 32767; raises EDatabaseError once 32767 is taken.
int NextCompoundIdx(TQuery& maxQuery);
// Last-record numbering: moves the table to its last record, keeps its IDX (0 when empty) in the
// table's Tag and returns it; the next record takes Tag + 1.
int ReadLastIdx(TTable& table);
