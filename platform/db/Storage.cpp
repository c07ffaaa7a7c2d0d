/*
 * Translates between field definitions and values on one side and SQLite's declarations, bindings,
 * columns and errors on the other. Declaration and DefFromDeclaration form one pair and Bind and
 * Read another: what one writes, the other must recognise, so a change to a type belongs in both
 * halves. Nothing here keeps state between calls.
 */
#include "platform/db/Storage.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

namespace storage {

// Makes a name usable inside SQL text, where it cannot be bound as a parameter. An inner quote is
// doubled: a"b becomes "a""b".
QString Quote(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

QString Declaration(const TFieldDef& def, bool key)
{
    QString type;
    switch (def.DataType) {
    // SQLite makes a column the rowid itself when it is declared exactly INTEGER PRIMARY KEY, and
    // TTable's key order rests on that. The key flag has no effect on the other types.
    case TFieldType::ftInteger: type = key ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("INTEGER"); break;
    case TFieldType::ftSmallint: type = QStringLiteral("SMALLINT"); break;
    case TFieldType::ftString: type = QStringLiteral("VARCHAR(%1)").arg(def.Size); break;
    case TFieldType::ftBoolean: type = QStringLiteral("BOOLEAN"); break;
    case TFieldType::ftDateTime: type = QStringLiteral("DATETIME"); break;
    }
    return Quote(def.Name) + QLatin1Char(' ') + type;
}

TFieldDef DefFromDeclaration(const QString& name, const QString& declaration, int sqliteType)
{
    const QString decl = declaration.trimmed().toUpper();
    // The length is taken from the declaration: VARCHAR(30) gives a string of 30. Text declared
    // without such a length falls to 255 below.
    static const QRegularExpression sized(QStringLiteral("^(VAR)?CHAR\\s*\\((\\d+)\\)"));
    if (const auto match = sized.match(decl); match.hasMatch())
        return {name, TFieldType::ftString, match.captured(2).toInt()};
    if (decl.startsWith(QLatin1String("SMALLINT")))
        return {name, TFieldType::ftSmallint, 0};
    if (decl.startsWith(QLatin1String("INT")))
        return {name, TFieldType::ftInteger, 0};
    if (decl.startsWith(QLatin1String("BOOL")))
        return {name, TFieldType::ftBoolean, 0};
    if (decl.startsWith(QLatin1String("DATETIME")))
        return {name, TFieldType::ftDateTime, 0};
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("TEXT")))
        return {name, TFieldType::ftString, 255};
    // The declaration did not decide, so the held value does. A caller without a value passes
    // SQLITE_NULL and ends with an integer.
    if (sqliteType == SQLITE_TEXT)
        return {name, TFieldType::ftString, 255};
    return {name, TFieldType::ftInteger, 0};
}

void Bind(SQLite::Statement& statement, int position, const QVariant& value, TFieldType type)
{
    if (value.isNull()) {
        statement.bind(position);
        return;
    }
    switch (type) {
    case TFieldType::ftInteger:
    case TFieldType::ftSmallint: statement.bind(position, static_cast<int64_t>(value.toLongLong())); return;
    case TFieldType::ftString: statement.bind(position, value.toString().toStdString()); return;
    case TFieldType::ftBoolean: statement.bind(position, value.toBool() ? 1 : 0); return;
    case TFieldType::ftDateTime:
        // Dates are kept as ISO text with milliseconds, such as 2024-01-31T08:05:00.000, the
        // format Read parses.
        statement.bind(position, value.toDateTime().toString(Qt::ISODateWithMs).toStdString());
        return;
    }
}

QVariant Read(const SQLite::Column& column, TFieldType type)
{
    if (column.isNull())
        return QVariant();
    switch (type) {
    case TFieldType::ftInteger:
    case TFieldType::ftSmallint:
        // SQLite lets an integer column hold text, so " 12 " is read as 12, and text that is no
        // number as 0.
        if (column.isText())
            return QString::fromUtf8(column.getText()).trimmed().toInt();
        return static_cast<int>(column.getInt64());
    case TFieldType::ftString: return QString::fromUtf8(column.getText());
    case TFieldType::ftBoolean: return column.getInt() != 0;
    case TFieldType::ftDateTime: return QDateTime::fromString(QString::fromUtf8(column.getText()), Qt::ISODateWithMs);
    }
    return QVariant();
}

QString Describe(const SQLite::Exception& e)
{
    // SQLite refuses to write a file that is no longer where it was opened.
    if (e.getExtendedErrorCode() == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("súbor bol medzitým zmazaný alebo nahradený iným (%1)").arg(e.what());
    // The low byte is the primary code: a duplicate primary key is 1555, and 1555 & 0xff is 19,
    // SQLITE_CONSTRAINT. The moved-file case needs the extended code, so it is tested before this
    // cut.
    switch (e.getErrorCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("tabuľku používa iný program (%1)").arg(e.what());
    case SQLITE_READONLY: return QStringLiteral("súbor je len na čítanie (%1)").arg(e.what());
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return QStringLiteral("súbor nie je tabuľka alebo je poškodený (%1)").arg(e.what());
    case SQLITE_CONSTRAINT: return QStringLiteral("záznam s týmto kľúčom už existuje (%1)").arg(e.what());
    case SQLITE_FULL: return QStringLiteral("disk je plný (%1)").arg(e.what());
    case SQLITE_CANTOPEN: return QStringLiteral("súbor nemožno otvoriť (%1)").arg(e.what());
    default: return QString::fromUtf8(e.what());
    }
}

}  // namespace storage
