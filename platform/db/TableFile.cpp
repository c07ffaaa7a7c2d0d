#include "platform/db/TableFile.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// A look at start-up waits this long for another program's write to end.
constexpr int WaitForOtherProgramMs = 2000;

[[noreturn]] void fail(const QString& table, const QString& file, const QString& what)
{
    throw EDatabaseError(TableFault(table, file, what));
}

QString describe(const SQLite::Exception& e)
{
    const QString detail = QString::fromUtf8(e.what());
    switch (e.getErrorCode() & 0xff) {
    case SQLITE_NOTADB: return QStringLiteral("súbor nie je databáza SQLite, tabuľku neobsahuje (%1).").arg(detail);
    case SQLITE_CORRUPT: return QStringLiteral("súbor je poškodený (%1).").arg(detail);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("súbor je zamknutý, zapisuje doň iný program (%1).").arg(detail);
    case SQLITE_IOERR: return QStringLiteral("súbor nemožno čítať (%1).").arg(detail);
    default: return storage::Describe(e) + QLatin1Char('.');
    }
}

bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Reads the table's shape through a connection on which `prefix` ("" or "\"SCHEMA\".")
// names the file's database.
TTableShape readShapeFrom(SQLite::Database& db, const std::string& prefix, const QString& file, const QString& table)
{
    SQLite::Statement master(db, "SELECT type, name FROM " + prefix + "sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table', 'view')");
    master.bind(1, table.toStdString());
    if (!master.executeStep())
        fail(table, file, QStringLiteral("súbor neobsahuje tabuľku %1.").arg(table));
    if (master.getColumn(0).getString() == "view")
        fail(table, file, QStringLiteral("%1 je v súbore pohľad, nie tabuľka.").arg(table));
    const QString name = QString::fromUtf8(master.getColumn(1).getText());
    master.reset();

    TTableShape shape;
    QStringList keyParts;
    QString keyDeclaration;
    SQLite::Statement info(db, ("PRAGMA " + QString::fromStdString(prefix) + "table_info(" + storage::Quote(name) + ")").toStdString());
    while (info.executeStep()) {
        const QString field = QString::fromUtf8(info.getColumn(1).getText());
        const QString declaration = QString::fromUtf8(info.getColumn(2).getText());
        shape.Fields.push_back(storage::DefFromDeclaration(field, declaration, SQLITE_NULL));
        if (info.getColumn(5).getInt() > 0) {
            keyParts << field;
            keyDeclaration = declaration;
        }
    }
    // The row key is a single INTEGER PRIMARY KEY: then it is the rowid, and no index of
    // its own (origin "pk") stands beside the table.
    bool keyIndex = false;
    SQLite::Statement indexes(db, ("PRAGMA " + QString::fromStdString(prefix) + "index_list(" + storage::Quote(name) + ")").toStdString());
    while (indexes.executeStep())
        keyIndex = keyIndex || indexes.getColumn(3).getString() == "pk";
    if (keyParts.size() == 1 && !keyIndex && keyDeclaration.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
        shape.Key = keyParts.first();
        // The first and the last row: a file cut short fails here, as the program would fail.
        // Each end on its own is one look-up; both in one aggregate would read the whole table.
        const std::string qualified = prefix + storage::Quote(name).toStdString();
        SQLite::Statement ends(db, "SELECT (SELECT MIN(rowid) FROM " + qualified + "), (SELECT MAX(rowid) FROM " + qualified + ")");
        ends.executeStep();
    }
    return shape;
}

// Opens the file through a URI whose query keeps SQLite from writing: "mode=ro" reads under
// the usual locks and reports a hot journal instead of rolling it back; "immutable=1" reads
// the file as it stands.
TTableShape readShape(const QString& file, const QString& table, const char* query)
{
    const std::string uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toStdString() + query;
    SQLite::Database db(uri, SQLite::OPEN_READONLY | SQLite::OPEN_URI, WaitForOtherProgramMs);
    return readShapeFrom(db, std::string(), file, table);
}

// What a file that is no table file looks like from outside.
void checkFileItself(const QString& file, const QString& tableName)
{
    const QFileInfo info(file);
    if (info.isDir())
        fail(tableName, file, QStringLiteral("na mieste súboru je adresár."));
    if (!info.exists())
        fail(tableName, file, QStringLiteral("súbor chýba."));
    if (!info.isFile())
        fail(tableName, file, QStringLiteral("nie je to súbor s tabuľkou."));
    if (info.size() == 0)
        fail(tableName, file, QStringLiteral("súbor je prázdny, tabuľku neobsahuje."));
}

}  // namespace

QString TableFault(const QString& tableName, const QString& file, const QString& what)
{
    return QStringLiteral("Tabuľka %1 (%2): %3").arg(tableName, QDir::toNativeSeparators(file), what);
}

TTableShape ReadTableShape(const QString& file, const QString& tableName)
{
    checkFileItself(file, tableName);
    const QFileInfo info(file);
    try {
        try {
            return readShape(file, tableName, "?mode=ro");
        } catch (const SQLite::Exception& e) {
            if (e.getExtendedErrorCode() != SQLITE_READONLY_ROLLBACK)
                throw;
        }
        // An unfinished write is left beside the file. The program's own opening rolls it
        // back, which needs the file and its directory writable.
        if (!CanWriteFile(file) || !CanWriteDirectory(info.absolutePath()))
            fail(tableName, file,
                 QStringLiteral("pri súbore zostal nedokončený zápis (%1), ktorý treba vrátiť späť, ale súbor "
                                "alebo jeho adresár je len na čítanie.")
                     .arg(info.fileName() + QStringLiteral("-journal")));
        return readShape(file, tableName, "?immutable=1");
    } catch (const SQLite::Exception& e) {
        fail(tableName, file, describe(e));
    }
}

TTableShape ReadAttachedTableShape(SQLite::Database& connection, const QString& schema, const QString& file,
                                   const QString& tableName, const QString& attachFault)
{
    checkFileItself(file, tableName);
    if (!attachFault.isEmpty())
        fail(tableName, file, attachFault);
    try {
        return readShapeFrom(connection, storage::Quote(schema).toStdString() + ".", file, tableName);
    } catch (const SQLite::Exception& e) {
        fail(tableName, file, describe(e));
    }
}

QString TableFileFault(const SQLite::Exception& e) { return describe(e); }

bool CanWriteFile(const QString& file) { return writable(file); }

bool CanWriteDirectory(const QString& directory) { return writable(directory); }
