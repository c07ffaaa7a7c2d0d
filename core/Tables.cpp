/*
 * Defines each table once, as a constant built on first use, and derives the file list and new
 * databases from these definitions. Files() and CreateEmptyDatabase() both loop over All(), so a
 * definition left out of that list is neither listed nor created. The functions at the end choose
 * numbers for new records by reading what is stored; they reserve nothing, so two calls with no
 * insert between them return the same number.
 */
#include "core/Tables.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QUuid>
#include <SQLiteCpp/Database.h>

namespace {

constexpr auto I = TFieldType::ftInteger;
constexpr auto S = TFieldType::ftSmallint;
constexpr auto A = TFieldType::ftString;
constexpr auto L = TFieldType::ftBoolean;
constexpr auto D = TFieldType::ftDateTime;

}  // namespace

namespace tables {

const TTableDef& Zluc()
{
    static const TTableDef def{"ZLUC", "Zluc.db",
                               {{"IDX", I}, {"KIDX", I}, {"VZOREC", A, 32}, {"NAZOV", A, 255}, {"X1", S}, {"X2", S}, {"X3", S}},
                               true, {"KIDX"}};
    return def;
}

const TTableDef& Katg()
{
    // The closing false is Written: the check at start then accepts this table's file even when it
    // is read-only.
    static const TTableDef def{"KATG", "Katg.db", {{"IDX", I}, {"MENO", A, 64}}, true, {}, false};
    return def;
}

const TTableDef& Test()
{
    static const TTableDef def{"TEST", "Test.db", {{"IDX", I}, {"NAZOV", A, 255}}, true, {}};
    return def;
}

const TTableDef& TestObs()
{
    static const TTableDef def{"TESTOBS", "TestObs.db",
                               {{"IDX", I}, {"TIDX", I}, {"ZIDX", I}, {"SMERODP", L}, {"BODY", I}}, true, {"TIDX"}};
    return def;
}

const TTableDef& Ziaci()
{
    static const TTableDef def{"ZIACI", "Ziaci.db",
                               {{"IDX", I}, {"MENO", A, 16}, {"PRIEZV", A, 16}, {"TRIEDA", A, 10}, {"HESLO", A, 16}},
                               true, {}};
    return def;
}

const TTableDef& TestLog()
{
    static const TTableDef def{"TESTLOG", "TestLog.db",
                               {{"IDX", I}, {"TIDX", I}, {"QUEST", A, 128}, {"ODP", A, 128}, {"HODN", S}, {"DIR", L}, {"ZIDX", I}},
                               true, {"TIDX"}};
    return def;
}

const TTableDef& Vysl()
{
    static const TTableDef def{"VYSL", "Vysl.db",
                               {{"IDX", I}, {"TEST", I}, {"ZIAK", I}, {"CAS_START", D}, {"CAS_STOP", D}, {"BODY", I},
                                {"POCSPR", I}, {"BODY_ALL", I}},
                               true, {"ZIAK"}};
    return def;
}

const TTableDef& WorkTable()
{
    // Has no key and is absent from All(), so an empty database is made without it.
    static const TTableDef def{"TOTMP", "TOTmp.db",
                               {{"IDX", I}, {"TIDX", I}, {"ZIDX", I}, {"SMERODP", L}, {"BODY", I}}, false, {}};
    return def;
}

QStringList Files()
{
    QStringList files;
    for (const TTableDef* def : All())
        files << def->File;
    return files;
}

const std::vector<const TTableDef*>& All()
{
    // The order here is also the order in which the files are checked and created. The pointers
    // stay valid because each definition is a static.
    static const std::vector<const TTableDef*> all{&Zluc(), &Katg(), &Test(), &TestObs(), &Ziaci(), &TestLog(), &Vysl()};
    return all;
}

void CreateTable(const QString& alias, const TTableDef& def)
{
    TTable table;
    table.DatabaseName = alias;
    table.TableName = def.File;
    table.CreateTable(def.Fields, def.Keyed);
    TDatabase& database = TDatabase::Require(alias);
    const QString schema = TDatabase::SchemaName(def.File);
    // Runs after the table exists, in the schema of the table's own file; field KIDX of ZLUC gives
    // the index ZLUC_KIDX.
    for (const QString& field : def.Indexes)
        database.Connection().exec(QStringLiteral("CREATE INDEX \"%1\".\"%2_%3\" ON \"%2\" (\"%3\")")
                                       .arg(schema, def.Name, field)
                                       .toStdString());
}

void CreateEmptyDatabase(const QString& directory)
{
    if (!QDir().mkpath(directory))
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 nemožno vytvoriť.").arg(QDir::toNativeSeparators(directory)));
    TDatabase database;
    // CreateTable looks the connection up by this name; the random part keeps it from colliding
    // with an alias already in use.
    database.DatabaseName = QStringLiteral("CREATE_") + QUuid::createUuid().toString(QUuid::Id128);
    database.Params << QStringLiteral("PATH=") + directory;
    database.Open();
    for (const TTableDef* def : All())
        CreateTable(database.DatabaseName, *def);
}

}  // namespace tables

int NextIdxByMaximum(TQuery& maxQuery)
{
    // Closing first makes Open run the query again, so that records added since the last call
    // count.
    maxQuery.Close();
    maxQuery.Open();
    return maxQuery.FieldByName(QStringLiteral("MAX of IDX")).AsInteger() + 1;
}

int NextStudentIdxByMaximum(TQuery& maxQuery)
{
    maxQuery.Close();
    maxQuery.Open();
    // No row gives 0, the first student number, whereas a row holding null gives 1.
    if (maxQuery.IsEmpty())
        return 0;
    return maxQuery.FieldByName(QStringLiteral("MAX OF IDX")).AsInteger() + 1;
}

int NextCompoundIdx(TQuery& maxQuery)
{
    maxQuery.Close();
    maxQuery.Open();
    const int maximum = maxQuery.FieldByName(QStringLiteral("MAX of IDX")).AsInteger();
    // Tested before the cast to 16 bits: 32766 passes and yields 32767, while 32767 is refused.
    if (maximum >= 32767)
        throw EDatabaseError(QStringLiteral("Tabuľka ZLUC: katalóg je plný, číslo 32767 je už obsadené."));
    return static_cast<qint16>(maximum) + 1;
}

int ReadLastIdx(TTable& table)
{
    // Takes the IDX of whichever record comes last, so the result is the highest number only while
    // the table is ordered by IDX.
    table.Last();
    table.Tag = table.FieldByName(QStringLiteral("IDX")).AsInteger();
    return table.Tag;
}
