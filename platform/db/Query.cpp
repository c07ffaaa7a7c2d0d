/*
 * Runs SQL text and keeps the whole result in memory as a list of rows to scroll through. DoOpen
 * reads the parameters, attaches the tables the text names, runs the statement once and fills the
 * field definitions and rows; the fetch methods then copy a row into m_buffer and move an index.
 * That index is also the record's key, so a key here is a row number and not a value of IDX. With
 * RequestLive, a result over one table that has an IDX column can be edited: the store methods
 * write m_buffer to the database and then bring the list in line.
 */
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Storage.h"

#include <QRegularExpression>
#include <algorithm>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

using storage::Quote;

struct TQuery::Impl {
    TDatabase* database = nullptr;
    QString text;  // the SQL the parameters were read from
    std::vector<std::unique_ptr<TParam>> params;
    std::vector<TFieldDef> defs;
    std::vector<QVector<QVariant>> rows;
    // Row number of the current record; -1 stands before the first row, so the next step forward
    // loads row 0.
    int current = -1;
    QString liveTable;  // schema of the one table a live query writes to
    int keyIndex = -1;  // IDX among the result's columns
    QVariant editedKey;

    void readParams(const QString& sql)
    {
        // Unchanged text keeps the same TParam objects, so a reference got from ParamByName holds
        // until the SQL text changes and the list is read again.
        if (sql == text)
            return;
        text = sql;
        std::vector<std::unique_ptr<TParam>> fresh;
        // A quoted literal is matched whole and leaves the capture empty, so a colon inside it
        // starts no parameter: in A = 'x:y' AND B = :z just z is found.
        static const QRegularExpression name(QStringLiteral("'[^']*'|:([A-Za-z_][A-Za-z0-9_]*)"));
        for (auto it = name.globalMatch(sql); it.hasNext();) {
            const auto match = it.next();
            const QString param = match.captured(1);
            if (param.isEmpty())
                continue;
            bool known = false;
            for (const auto& p : fresh)
                known = known || p->Name().compare(param, Qt::CaseInsensitive) == 0;
            if (known)
                continue;
            auto created = std::make_unique<TParam>(param);
            // A parameter that the old text had too keeps its value, so editing another part of
            // the SQL does not lose it.
            for (const auto& old : params)
                if (old->Name().compare(param, Qt::CaseInsensitive) == 0)
                    created->Value = old->Value;
            fresh.push_back(std::move(created));
        }
        params = std::move(fresh);
    }

    // Attaches the table files that the SQL names, so it runs as written.
    QStringList attachTables(const QString& sql)
    {
        QStringList names;
        // Takes the name after one of these keywords, with or without an opening quote. FROM
        // (SELECT ...) is passed over at the parenthesis, and the inner FROM is matched further
        // on. A table named twice is listed twice, which matters to the count in DoOpen.
        static const QRegularExpression from(QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE)\\s+\"?([A-Za-z_][A-Za-z0-9_.]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (auto it = from.globalMatch(sql); it.hasNext();) {
            const QString table = it.next().captured(1);
            names << database->Attach(table);
        }
        return names;
    }

    void bindParams(SQLite::Statement& statement)
    {
        for (const auto& param : params) {
            // The names come from this very text, so each one is there.
            const std::string name = ":" + param->Name().toStdString();
            const QVariant& value = param->Value;
            // An unset or null value is bound as NULL. What is neither null nor text goes in as a
            // 64-bit whole number, so true arrives as 1.
            if (value.isNull())
                statement.bind(name);
            else if (value.typeId() == QMetaType::QString)
                statement.bind(name, value.toString().toStdString());
            else
                statement.bind(name, static_cast<int64_t>(value.toLongLong()));
        }
    }
};

namespace {

// The engine names an aggregate column as "MAX of IDX"; SQLite says "MAX(IDX)".
QString columnName(const QString& raw)
{
    // Matches one function over a bare name or a star: max(IDX) becomes MAX of IDX and count(*)
    // becomes COUNT of *, while MAX(A + B) keeps the name SQLite gave it.
    static const QRegularExpression aggregate(QStringLiteral("^\\s*(\\w+)\\s*\\(\\s*(\\w+|\\*)\\s*\\)\\s*$"));
    const auto match = aggregate.match(raw);
    return match.hasMatch() ? match.captured(1).toUpper() + QStringLiteral(" of ") + match.captured(2) : raw;
}

}  // namespace

TQuery::TQuery(QStringList sql) : SQL(std::move(sql)), d(std::make_unique<Impl>()) {}

TQuery::~TQuery() = default;

QString TQuery::WriteTableName() const { return d->liveTable; }

QString TQuery::DisplayName() const
{
    return d->liveTable.isEmpty() ? QStringLiteral("Dopyt") : QStringLiteral("Tabuľka ") + d->liveTable;
}

TParam& TQuery::ParamByName(const QString& name)
{
    d->readParams(SQL.join(QLatin1Char('\n')));
    for (const auto& param : d->params)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *param;
    throw EDatabaseError(QStringLiteral("Dopyt: parameter %1 neexistuje.").arg(name));
}

void TQuery::DoOpen(std::vector<TFieldDef>& fields)
{
    d->database = &TDatabase::Require(DatabaseName);
    const QString sql = SQL.join(QLatin1Char('\n'));
    d->readParams(sql);
    d->rows.clear();
    d->defs.clear();
    d->current = -1;
    d->liveTable.clear();
    d->keyIndex = -1;
    const QStringList tables = d->attachTables(sql);
    // Two names, even the same one twice, rule out editing, since a result row may then not stand
    // for one stored row.
    if (RequestLive && tables.size() == 1)
        d->liveTable = tables.front();
    try {
        SQLite::Statement statement(d->database->Connection(), sql.toStdString());
        d->bindParams(statement);
        const int columns = statement.getColumnCount();
        std::vector<QString> declared(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            try {
                const char* decl = statement.getColumnDeclaredType(i);
                declared[size_t(i)] = decl ? QString::fromUtf8(decl) : QString();
            } catch (const SQLite::Exception&) {
                // An expression has no declared type.
            }
        }
        bool typed = false;
        while (statement.executeStep()) {
            // A column without a declared type gets its kind from a value, and there is none until
            // the first row has been stepped to. That row settles the kind for the rows after it.
            if (!typed) {
                for (int i = 0; i < columns; ++i)
                    d->defs.push_back(storage::DefFromDeclaration(columnName(QString::fromUtf8(statement.getColumnName(i))),
                                                                  declared[size_t(i)], statement.getColumn(i).getType()));
                typed = true;
            }
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i)
                row[i] = storage::Read(statement.getColumn(i), d->defs[size_t(i)].DataType);
            d->rows.push_back(std::move(row));
        }
        // An empty result still has columns. With no value to judge by, an undeclared one counts
        // as an integer.
        if (!typed)
            for (int i = 0; i < columns; ++i)
                d->defs.push_back(storage::DefFromDeclaration(columnName(QString::fromUtf8(statement.getColumnName(i))),
                                                              declared[size_t(i)], SQLITE_NULL));
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": ") + storage::Describe(e));
    }
    for (size_t i = 0; i < d->defs.size(); ++i)
        if (d->defs[i].Name.compare(QLatin1String("IDX"), Qt::CaseInsensitive) == 0)
            d->keyIndex = int(i);
    // The update and delete statements find their row by IDX, so a result without that column
    // stays read-only.
    if (d->keyIndex < 0)
        d->liveTable.clear();
    fields = d->defs;
}

void TQuery::DoClose()
{
    d->rows.clear();
    d->current = -1;
}

void TQuery::ExecSQL()
{
    if (Active())
        Close();
    d->database = &TDatabase::Require(DatabaseName);
    const QString sql = SQL.join(QLatin1Char('\n'));
    d->readParams(sql);
    d->attachTables(sql);
    try {
        // Outside any reads under way: a write is a transaction of its own.
        TTransaction transaction(*d->database);
        SQLite::Statement statement(d->database->Connection(), sql.toStdString());
        d->bindParams(statement);
        statement.exec();
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(DisplayName() + QStringLiteral(": ") + storage::Describe(e));
    }
}

int TQuery::RecordCount() { return int(d->rows.size()); }

// Compares values in memory from the first row on; the distance of the first match from the start
// is its key. Without a match GotoKey is not called and the cursor stays.
bool TQuery::Locate(const QString& fieldName, const QVariant& value)
{
    const int column = FieldByName(fieldName).Index();
    const auto found = std::find_if(d->rows.begin(), d->rows.end(),
                                    [&](const QVector<QVariant>& row) { return row[column] == value; });
    return found != d->rows.end() && GotoKey(qint64(found - d->rows.begin()));
}

namespace {

// An index outside the list changes neither the cursor nor the buffer: on the last of 5 rows
// FetchNext asks for 5, gets false and the record stays. An empty list turns down 0 and -1 alike.
bool load(std::vector<QVector<QVariant>>& rows, int index, int& current, QVector<QVariant>& buffer)
{
    if (index < 0 || index >= int(rows.size()))
        return false;
    current = index;
    buffer = rows[size_t(index)];
    return true;
}

}  // namespace

bool TQuery::FetchFirst() { return load(d->rows, 0, d->current, m_buffer); }
bool TQuery::FetchLast() { return load(d->rows, int(d->rows.size()) - 1, d->current, m_buffer); }
bool TQuery::FetchNext() { return load(d->rows, d->current + 1, d->current, m_buffer); }
bool TQuery::FetchPrior() { return load(d->rows, d->current - 1, d->current, m_buffer); }
bool TQuery::FetchCurrent() { return load(d->rows, d->current, d->current, m_buffer); }

bool TQuery::FetchKey(qint64 key)
{
    // Checked in 64 bits before the cast, as a large key cut to int could land on a real row.
    return key >= 0 && key < qint64(d->rows.size()) && load(d->rows, int(key), d->current, m_buffer);
}

qint64 TQuery::CurrentKey() const { return d->current; }

int TQuery::FetchBy(int distance)
{
    // With 10 rows and the cursor on 7, a move by 5 aims at 12, is held at 9 and returns 2. The
    // sum is made in 64 bits so that a huge distance cannot overflow.
    const int target = int(std::clamp<qint64>(qint64(d->current) + distance, 0, qint64(d->rows.size()) - 1));
    const int moved = target - d->current;
    if (moved != 0)
        load(d->rows, target, d->current, m_buffer);
    return moved;
}

std::vector<TDisplayRow> TQuery::ReadRows(qint64 key, int before, int after)
{
    // The rows are in memory already: the key is the row's number.
    const qint64 size = qint64(d->rows.size());
    // With 10 rows, key 8, 3 before and 5 after, first is 5 and end is 10, which gives rows 5 to
    // 9; the key's own row counts as after. A key past the end is held at the size and still
    // yields the rows before it.
    const qint64 from = std::clamp<qint64>(key, 0, size);
    const qint64 first = std::max<qint64>(0, from - std::max(0, before));
    const qint64 end = std::min<qint64>(size, from + std::max(0, after));
    std::vector<TDisplayRow> rows;
    rows.reserve(size_t(end - first));
    for (qint64 i = first; i < end; ++i)
        rows.push_back({i, d->rows[size_t(i)]});
    return rows;
}

bool TQuery::KeyBounds(qint64& first, qint64& last)
{
    if (d->rows.empty())
        return false;
    first = 0;
    last = qint64(d->rows.size()) - 1;
    return true;
}

void TQuery::StoreInsert()
{
    if (d->liveTable.isEmpty())
        Fail(QStringLiteral("výsledok dopytu nemožno upravovať."));
    QStringList names, marks;
    for (const TFieldDef& def : d->defs) {
        names << Quote(def.Name);
        marks << QStringLiteral("?");
    }
    try {
        TTransaction transaction(*d->database, {d->liveTable});
        SQLite::Statement statement(d->database->Connection(),
                                    ("INSERT INTO " + Quote(d->liveTable) + "." + Quote(d->liveTable) + " (" + names.join(", ")
                                     + ") VALUES (" + marks.join(", ") + ")").toStdString());
        for (size_t i = 0; i < d->defs.size(); ++i)
            storage::Bind(statement, int(i) + 1, m_buffer[int(i)], d->defs[i].DataType);
        statement.exec();
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        Fail(QStringLiteral("záznam nemožno uložiť: ") + storage::Describe(e));
    }
    // The new row goes to the end of the list and becomes current, whatever order the SQL asks
    // for.
    d->rows.push_back(m_buffer);
    d->current = int(d->rows.size()) - 1;
}

void TQuery::StoreUpdate()
{
    if (d->liveTable.isEmpty())
        Fail(QStringLiteral("výsledok dopytu nemožno upravovať."));
    QStringList sets;
    for (const TFieldDef& def : d->defs)
        sets << Quote(def.Name) + " = ?";
    try {
        TTransaction transaction(*d->database, {d->liveTable});
        SQLite::Statement statement(d->database->Connection(),
                                    ("UPDATE " + Quote(d->liveTable) + "." + Quote(d->liveTable) + " SET " + sets.join(", ")
                                     + " WHERE " + Quote(d->defs[size_t(d->keyIndex)].Name) + " = ?").toStdString());
        for (size_t i = 0; i < d->defs.size(); ++i)
            storage::Bind(statement, int(i) + 1, m_buffer[int(i)], d->defs[i].DataType);
        // The key comes from the row as last stored and not from m_buffer, so a record whose IDX
        // was edited is still found by its old value. It follows the SET values: with 3 columns it
        // is parameter 4.
        storage::Bind(statement, int(d->defs.size()) + 1, d->rows[size_t(d->current)][d->keyIndex], TFieldType::ftInteger);
        statement.exec();
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        Fail(QStringLiteral("záznam nemožno uložiť: ") + storage::Describe(e));
    }
    d->rows[size_t(d->current)] = m_buffer;
}

void TQuery::StoreDelete()
{
    if (d->liveTable.isEmpty())
        Fail(QStringLiteral("výsledok dopytu nemožno upravovať."));
    try {
        TTransaction transaction(*d->database, {d->liveTable});
        SQLite::Statement statement(d->database->Connection(),
                                    ("DELETE FROM " + Quote(d->liveTable) + "." + Quote(d->liveTable) + " WHERE "
                                     + Quote(d->defs[size_t(d->keyIndex)].Name) + " = ?").toStdString());
        storage::Bind(statement, 1, d->rows[size_t(d->current)][d->keyIndex], TFieldType::ftInteger);
        statement.exec();
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        Fail(QStringLiteral("záznam nemožno zmazať: ") + storage::Describe(e));
    }
    // Deleting row 2 moves the old row 3 into place 2 and leaves the cursor at 1, so FetchNext
    // loads that row.
    d->rows.erase(d->rows.begin() + d->current);
    // Delete moves to the following row: stand just before it.
    --d->current;
}
