/*
 * Moves through and edits one table straight in its SQLite database, holding a single record in
 * m_buffer and its rowid as the cursor. DoOpen attaches the table, reads its columns and sets the
 * master's range; the fetch methods then each run a small look-up relative to the rowid. Those
 * look-ups share a store of prepared statements, which is emptied when the table is opened or
 * closed or when the range field comes or goes. The store methods write m_buffer inside a
 * transaction. ReadRows, KeyBounds and RecordCount answer questions about the table without moving
 * the cursor.
 */
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Storage.h"

#include <QDir>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <map>
#include <optional>
#include <sqlite3.h>

using storage::Quote;

// The cursor is the rowid of the current record; for a keyed table that is IDX, so rowid
// order is key order, and every move is one indexed look-up.
struct TTable::Impl {
    TDatabase* database = nullptr;
    // The name under which the table is attached, which is also the table's name inside it. Empty
    // until an open has attached it; DisplayName then works the name out from TableName.
    QString schema;
    QString qualified;  // "SCHEMA"."SCHEMA"
    std::vector<TFieldDef> defs;
    QString columnList;
    int64_t rowid = 0;
    QString rangeField;  // detail: the field that must equal the master's value
    QVariant rangeValue;
    // Found by a short role name and not by the SQL: for a known name the SQL passed in is
    // ignored. A name must therefore stand for one text until the map is cleared, which is why
    // Locate adds the field to its name.
    std::map<QString, std::unique_ptr<SQLite::Statement>> statements;

    SQLite::Statement& statement(const QString& key, const QString& sql)
    {
        auto it = statements.find(key);
        if (it == statements.end())
            it = statements.emplace(key, std::make_unique<SQLite::Statement>(database->Connection(), sql.toStdString())).first;
        SQLite::Statement& statement = *it->second;
        // Ignores the error of the statement's last run: that failure was reported then.
        statement.tryReset();
        statement.clearBindings();
        return statement;
    }

    // The joiner is " WHERE " or " AND ", depending on whether a condition stands before it.
    // Without a range the result is empty, so callers bind the range value under the same test, or
    // the positions would not match.
    QString rangeClause(const char* joiner) const
    {
        return rangeField.isEmpty() ? QString() : QLatin1String(joiner) + Quote(rangeField) + QStringLiteral(" = ?");
    }

    // Runs a one-row look-up and loads the row into the buffer; returns whether there was one.
    template <typename BindFn>
    bool fetch(QVector<QVariant>& buffer, const QString& key, const QString& sql, BindFn bind, const QString& table)
    {
        try {
            SQLite::Statement& s = statement(key, sql);
            bind(s);
            const bool found = s.executeStep();
            if (found) {
                // Column 0 is the rowid, so field i is column i + 1. When no row is found, the
                // cursor and the buffer keep what they had.
                rowid = s.getColumn(0).getInt64();
                for (size_t i = 0; i < defs.size(); ++i)
                    buffer[int(i)] = storage::Read(s.getColumn(int(i) + 1), defs[i].DataType);
            }
            // Ends the read at once; a statement left on its row would keep the read lock on the
            // table's file.
            s.reset();
            return found;
        } catch (const SQLite::Exception& e) {
            throw EDatabaseError(table + QStringLiteral(": ") + storage::Describe(e));
        }
    }

    // A move relative to the cursor (rowidTest "<", ">", "=") or to an end (nullptr).
    bool move(QVector<QVariant>& buffer, const char* key, const char* rowidTest, const char* order, const QString& table);
};

TTable::TTable(QString tableName) : TableName(std::move(tableName)), d(std::make_unique<Impl>()) {}

TTable::~TTable()
{
    // An exception that leaves a destructor ends the program, so whatever closing throws stops
    // here.
    try {
        if (Active())
            DoClose();
    } catch (...) {
    }
}

QString TTable::DisplayName() const
{
    return QStringLiteral("Tabuľka ") + (d->schema.isEmpty() ? TDatabase::SchemaName(TableName) : d->schema);
}

void TTable::DoOpen(std::vector<TFieldDef>& fields)
{
    d->database = &TDatabase::Require(DatabaseName);
    const QString file = d->database->TableFile(TableName);
    // A file of that name in the directory is another's, never this table.
    if (Temporary && !d->database->HoldsMemoryTable(TableName))
        throw EDatabaseError(DisplayName() + QStringLiteral(" neexistuje."));
    try {
        d->schema = d->database->Attach(TableName);
        d->qualified = Quote(d->schema) + QLatin1Char('.') + Quote(d->schema);
        SQLite::Statement info(d->database->Connection(),
                               ("PRAGMA " + Quote(d->schema) + ".table_info(" + Quote(d->schema) + ")").toStdString());
        d->defs.clear();
        while (info.executeStep())
            d->defs.push_back(storage::DefFromDeclaration(QString::fromUtf8(info.getColumn(1).getText()),
                                                          QString::fromUtf8(info.getColumn(2).getText()), SQLITE_NULL));
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(" (%1): ").arg(QDir::toNativeSeparators(file))
                             + storage::Describe(e));
    }
    // For a table that does not exist table_info returns no rows instead of an error, so a file
    // without the table shows itself here.
    if (d->defs.empty())
        throw EDatabaseError(DisplayName() + QStringLiteral(" (%1): súbor neobsahuje tabuľku.")
                                 .arg(QDir::toNativeSeparators(file)));
    QStringList names;
    for (const TFieldDef& def : d->defs)
        names << Quote(def.Name);
    // The same order as defs; the reads by position depend on it.
    d->columnList = names.join(QStringLiteral(", "));
    d->statements.clear();
    d->rowid = 0;
    // Sets the range before the first record is fetched, so a detail opens on its master's rows.
    MasterChanged();
    fields = d->defs;
}

void TTable::DoClose()
{
    d->statements.clear();
    d->rowid = 0;
}

void TTable::MasterChanged()
{
    // A closed master limits nothing: the detail then holds every row, as the class library's does.
    const TDataSet* master = MasterSource ? MasterSource->DataSet() : nullptr;
    const QString rangeField = HasMaster() && master && master->Active() ? IndexFieldNames : QString();
    // The prepared moves name the range field or not: prepared anew when that changes.
    if (rangeField != d->rangeField)
        d->statements.clear();
    d->rangeField = rangeField;
    // The value is bound anew at each run, so a master that moves to another record needs no new
    // statements. A null value matches no row, as nothing equals NULL in SQL, and the detail is
    // then empty.
    d->rangeValue = rangeField.isEmpty() ? QVariant() : MasterValue();
}


bool TTable::Impl::move(QVector<QVariant>& buffer, const char* key, const char* rowidTest, const char* order,
                        const QString& table)
{
    // For the next record of a detail linked by P this gives WHERE rowid > ? AND "P" = ?, for its
    // first record just WHERE "P" = ?. The range value is thus parameter 2 or 1, which the counter
    // below follows.
    QString where = rowidTest ? QStringLiteral(" WHERE rowid ") + QLatin1String(rowidTest) + QStringLiteral(" ?") : QString();
    where += rangeClause(rowidTest ? " AND " : " WHERE ");
    const QString sql = "SELECT rowid, " + columnList + " FROM " + qualified + where + (order ? QLatin1String(order) : QLatin1String(""));
    return fetch(buffer, QLatin1String(key), sql, [&](SQLite::Statement& s) {
        int position = 1;
        if (rowidTest)
            s.bind(position++, rowid);
        if (!rangeField.isEmpty())
            storage::Bind(s, position, rangeValue, TFieldType::ftInteger);
    }, table);
}

bool TTable::FetchFirst() { return d->move(m_buffer, "first", nullptr, " ORDER BY rowid LIMIT 1", DisplayName()); }
bool TTable::FetchLast() { return d->move(m_buffer, "last", nullptr, " ORDER BY rowid DESC LIMIT 1", DisplayName()); }
bool TTable::FetchNext() { return d->move(m_buffer, "next", ">", " ORDER BY rowid LIMIT 1", DisplayName()); }
bool TTable::FetchPrior() { return d->move(m_buffer, "prior", "<", " ORDER BY rowid DESC LIMIT 1", DisplayName()); }
bool TTable::FetchCurrent() { return d->move(m_buffer, "current", "=", nullptr, DisplayName()); }

bool TTable::FetchKey(qint64 key)
{
    // The look-up binds the cursor, so the key is put there for the call and the old one put back
    // when there is no such row. A row outside the master's range counts as missing too.
    const int64_t before = d->rowid;
    d->rowid = key;
    if (d->move(m_buffer, "current", "=", nullptr, DisplayName()))
        return true;
    d->rowid = before;
    return false;
}

qint64 TTable::CurrentKey() const { return d->rowid; }

// One statement for a move of any length; only a move past an end counts the rows there.
int TTable::FetchBy(int distance)
{
    if (distance == 0)
        return 0;
    const bool forward = distance > 0;
    const int steps = forward ? distance : -distance;
    const QString side = QStringLiteral(" WHERE rowid ") + (forward ? ">" : "<") + " ?" + d->rangeClause(" AND ")
                         + " ORDER BY rowid" + (forward ? "" : " DESC");
    // Both statements of the move take their values in this order: the cursor, the range value if
    // there is one, and a count, which is the offset in one and the limit in the other.
    const auto bind = [&](SQLite::Statement& s, int count) {
        s.bind(1, d->rowid);
        int position = 2;
        if (!d->rangeField.isEmpty())
            storage::Bind(s, position++, d->rangeValue, TFieldType::ftInteger);
        s.bind(position, count);
    };
    const QString sql = "SELECT rowid, " + d->columnList + " FROM " + d->qualified + side + " LIMIT 1 OFFSET ?";
    const QString key = forward ? QStringLiteral("by+") : QStringLiteral("by-");
    // The row next to the cursor has offset 0, so a move by 5 skips 4 rows.
    if (d->fetch(m_buffer, key, sql, [&](SQLite::Statement& s) { bind(s, steps - 1); }, DisplayName()))
        return distance;
    // Fewer rows than asked for remain. For a move by 10 with 3 rows left, the count gives 3,
    // offset 2 lands on the last of them, and 3 is returned, or -3 when moving back. The inner
    // LIMIT stops the count at the length of the move.
    int available = 0;
    try {
        SQLite::Statement& count = d->statement("count" + key, "SELECT COUNT(*) FROM (SELECT 1 FROM " + d->qualified + side + " LIMIT ?)");
        bind(count, steps);
        count.executeStep();
        available = count.getColumn(0).getInt();
        count.reset();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": ") + storage::Describe(e));
    }
    if (available == 0 || !d->fetch(m_buffer, key, sql, [&](SQLite::Statement& s) { bind(s, available - 1); }, DisplayName()))
        return 0;
    return forward ? available : -available;
}

std::vector<TDisplayRow> TTable::ReadRows(qint64 key, int before, int after)
{
    std::vector<TDisplayRow> rows;
    if (!Active())
        return rows;
    // Both sides in one statement, each side by its own key range.
    const QString range = d->rangeClause(" AND ");
    // The rows before the key are taken nearest first, hence DESC; the key's own row belongs to
    // the second side through >=.
    const QString side = "SELECT rowid AS k, " + d->columnList + " FROM " + d->qualified + " WHERE rowid %1 ?" + range
                         + " ORDER BY rowid %2 LIMIT ?";
    // SQLite allows no ORDER BY or LIMIT on one half of a UNION, so each half is wrapped in a
    // select. With keys 1 to 9, key 5, 2 before and 3 after, the halves give 4, 3 and 5, 6, 7; the
    // outer order makes that 3 to 7.
    const QString sql = "SELECT * FROM (" + side.arg("<", "DESC") + ") UNION ALL SELECT * FROM ("
                        + side.arg(">=", "ASC") + ") ORDER BY 1";
    try {
        SQLite::Statement& s = d->statement("window", sql);
        int position = 1;
        for (int count : {before, after}) {
            s.bind(position++, int64_t(key));
            if (!d->rangeField.isEmpty())
                storage::Bind(s, position++, d->rangeValue, TFieldType::ftInteger);
            // SQLite takes a negative LIMIT as no limit, so a negative count is raised to 0.
            s.bind(position++, qMax(0, count));
        }
        rows.reserve(size_t(qMax(0, before) + qMax(0, after)));
        while (s.executeStep()) {
            TDisplayRow row;
            row.key = s.getColumn(0).getInt64();
            row.values.resize(int(d->defs.size()));
            for (size_t i = 0; i < d->defs.size(); ++i)
                row.values[int(i)] = storage::Read(s.getColumn(int(i) + 1), d->defs[i].DataType);
            rows.push_back(std::move(row));
        }
        s.reset();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": ") + storage::Describe(e));
    }
    return rows;
}

bool TTable::KeyBounds(qint64& first, qint64& last)
{
    if (!Active())
        return false;
    // Each end by itself, so that each is one look-up and not a scan.
    const QString from = " FROM " + d->qualified + d->rangeClause(" WHERE ");
    const QString sql = "SELECT (SELECT MIN(rowid)" + from + "), (SELECT MAX(rowid)" + from + ")";
    try {
        SQLite::Statement& s = d->statement("bounds", sql);
        if (!d->rangeField.isEmpty()) {
            // The range stands in both inner selects, so its value is bound twice.
            storage::Bind(s, 1, d->rangeValue, TFieldType::ftInteger);
            storage::Bind(s, 2, d->rangeValue, TFieldType::ftInteger);
        }
        // MIN over no rows is NULL, which marks an empty table or range; first and last are then
        // left unset.
        const bool found = s.executeStep() && !s.getColumn(0).isNull();
        if (found) {
            first = s.getColumn(0).getInt64();
            last = s.getColumn(1).getInt64();
        }
        s.reset();
        return found;
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": ") + storage::Describe(e));
    }
}

bool TTable::FindKey(const QVariant& key)
{
    if (!Active())
        Fail(QStringLiteral("tabuľka nie je otvorená."));
    CheckBrowseMode();
    const int keyIndex = [&] {
        for (size_t i = 0; i < d->defs.size(); ++i)
            if (d->defs[i].Name.compare(QLatin1String("IDX"), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }();
    if (keyIndex < 0)
        Fail(QStringLiteral("tabuľka nemá kľúč."));
    return Locate(d->defs[size_t(keyIndex)].Name, key);
}

bool TTable::Locate(const QString& fieldName, const QVariant& value)
{
    if (!Active())
        Fail(QStringLiteral("tabuľka nie je otvorená."));
    CheckBrowseMode();
    TField& field = FieldByName(fieldName);
    const int64_t before = d->rowid;
    // The row is read into a buffer of its own, so a search without a match leaves the current
    // record as it was.
    QVector<QVariant> candidate(m_buffer.size());
    const QString sql = "SELECT rowid, " + d->columnList + " FROM " + d->qualified + " WHERE " + Quote(field.FieldName())
        + " = ?" + d->rangeClause(" AND ") + " ORDER BY rowid LIMIT 1";
    const bool found = d->fetch(candidate, "locate:" + field.FieldName(), sql, [&](SQLite::Statement& s) {
        // Bound by the field's type and not the value's: the text "12" searched in an integer
        // field is bound as 12. A null value finds nothing.
        storage::Bind(s, 1, value, field.DataType());
        if (!d->rangeField.isEmpty())
            storage::Bind(s, 2, d->rangeValue, TFieldType::ftInteger);
    }, DisplayName());
    if (!found) {
        d->rowid = before;
        return false;
    }
    m_buffer = candidate;
    Positioned();
    return true;
}

int TTable::RecordCount()
{
    if (!Active())
        return 0;
    const QString sql = "SELECT COUNT(*) FROM " + d->qualified + d->rangeClause(" WHERE ");
    try {
        SQLite::Statement& statement = d->statement("count", sql);
        if (!d->rangeField.isEmpty())
            storage::Bind(statement, 1, d->rangeValue, TFieldType::ftInteger);
        statement.executeStep();
        const int count = statement.getColumn(0).getInt();
        statement.reset();
        return count;
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": ") + storage::Describe(e));
    }
}

void TTable::StoreInsert()
{
    QStringList marks;
    for (size_t i = 0; i < d->defs.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = "INSERT INTO " + d->qualified + " (" + d->columnList + ") VALUES (" + marks.join(", ") + ")";
    try {
        TTransaction transaction(*d->database, {d->schema});
        SQLite::Statement& statement = d->statement("insert", sql);
        for (size_t i = 0; i < d->defs.size(); ++i)
            storage::Bind(statement, int(i) + 1, m_buffer[int(i)], d->defs[i].DataType);
        statement.exec();
        statement.reset();
        // The rowid SQLite gave the row, also when IDX was null and SQLite chose the key itself,
        // so the cursor stands on the new record.
        d->rowid = d->database->Connection().getLastInsertRowid();
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": záznam nemožno uložiť: ") + storage::Describe(e));
    }
}

void TTable::StoreUpdate()
{
    QStringList sets;
    for (const TFieldDef& def : d->defs)
        sets << Quote(def.Name) + " = ?";
    // The row is found by the cursor and not by the IDX in m_buffer, which may have been edited.
    const QString sql = "UPDATE " + d->qualified + " SET " + sets.join(", ") + " WHERE rowid = ?";
    try {
        TTransaction transaction(*d->database, {d->schema});
        SQLite::Statement& statement = d->statement("update", sql);
        for (size_t i = 0; i < d->defs.size(); ++i)
            storage::Bind(statement, int(i) + 1, m_buffer[int(i)], d->defs[i].DataType);
        statement.bind(int(d->defs.size()) + 1, d->rowid);
        statement.exec();
        statement.reset();
        // SQLite counts a matched row as changed even when its values stay the same, so 0 means
        // that the row is gone. The throw comes before Commit.
        if (d->database->Connection().getChanges() == 0)
            throw EDatabaseError(DisplayName() + QStringLiteral(": záznam nemožno uložiť, iný program ho medzitým zmazal."));
        // A changed key moves the record: follow it.
        for (size_t i = 0; i < d->defs.size(); ++i)
            if (d->defs[i].Name.compare(QLatin1String("IDX"), Qt::CaseInsensitive) == 0 && !m_buffer[int(i)].isNull()
                && d->database->Connection().getChanges() > 0) {
                // In a keyed table, changing IDX from 7 to 12 makes the rowid 12. A cursor left on
                // 7 would point at no row, and the next FetchCurrent would fail.
                SQLite::Statement& key = d->statement("keyrow", "SELECT rowid FROM " + d->qualified + " WHERE " + Quote(d->defs[i].Name) + " = ?");
                storage::Bind(key, 1, m_buffer[int(i)], d->defs[i].DataType);
                if (key.executeStep())
                    d->rowid = key.getColumn(0).getInt64();
                key.reset();
            }
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": záznam nemožno uložiť: ") + storage::Describe(e));
    }
}

void TTable::StoreDelete()
{
    try {
        TTransaction transaction(*d->database, {d->schema});
        SQLite::Statement& statement = d->statement("delete", "DELETE FROM " + d->qualified + " WHERE rowid = ?");
        // The cursor keeps the deleted rowid, which still marks a place in the order: after
        // deleting 7 from 5, 7, 9, FetchNext finds 9 and FetchPrior 5. No step back is needed as
        // in TQuery.
        statement.bind(1, d->rowid);
        statement.exec();
        statement.reset();
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": záznam nemožno zmazať: ") + storage::Describe(e));
    }
}

void TTable::CreateTable(const std::vector<TFieldDef>& fields, bool keyed)
{
    if (Active())
        Close();
    TDatabase& database = TDatabase::Require(DatabaseName);
    QStringList columns;
    // Just a column named IDX, in whatever case, can become the key, and Declaration makes it one
    // if it is an integer. The table is not opened afterwards.
    for (const TFieldDef& def : fields)
        columns << storage::Declaration(def, keyed && def.Name.compare(QLatin1String("IDX"), Qt::CaseInsensitive) == 0);
    if (Temporary)
        database.CreateMemoryTable(TableName, columns.join(QStringLiteral(", ")));
    else
        database.CreateTableFile(TableName, columns.join(QStringLiteral(", ")));
}

void TTable::DeleteTable()
{
    if (Active())
        Close();
    TDatabase& database = TDatabase::Require(DatabaseName);
    if (Temporary)
        database.DropMemoryTable(TableName);
    else
        database.DeleteTableFile(TableName);
}

bool TTable::Exists() const
{
    // An unknown database gives false here, while DoOpen goes through Require. For a table on disk
    // a file of that name is enough; whether it holds the table shows when it is opened.
    TDatabase* database = TDatabase::Find(DatabaseName);
    if (database && Temporary)
        return database->HoldsMemoryTable(TableName);
    return database && QFileInfo(database->TableFile(TableName)).isFile();
}
