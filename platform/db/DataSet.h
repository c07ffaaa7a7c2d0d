#pragma once

#include "Field.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TDatabase;
class TDataSource;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A field to create with a table.
struct TFieldDef {
    QString Name;
    TFieldType DataType;
    int Size = 0;  // characters of a string field
};

// A row read for display without moving the cursor: its key in the data set's order and its
// values.
struct TDisplayRow {
    qint64 key = 0;
    QVector<QVariant> values;
};

// The behaviour common to tables and queries: states, moves, the record buffer, editing and
// the events. The storage behind it is the subclass's.
class TDataSet {
public:
    using Event = std::function<void(TDataSet&)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString DatabaseName = QStringLiteral("DBCHEM");
    int Tag = 0;

    Event AfterOpen;
    Event BeforeClose;
    Event AfterPost;
    Event AfterCancel;
    Event AfterDelete;
    Event AfterScroll;
    Event OnNewRecord;
    // Gives a new record its key as it is posted: Post runs it and stores the row inside one
    // write transaction, so that programs sharing the tables never take one number.
    Event OnNewKey;

    // A detail follows the current record of its master: it shows the rows whose
    // IndexFieldNames field equals the master's MasterFields field.
    // While the master is closed the detail holds every row.
    TDataSource* MasterSource = nullptr;
    QString MasterFields;
    QString IndexFieldNames;
    void SetMasterSource(TDataSource* source);

    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return m_state; }

    // Moves; each first posts a changed record (or drops an unchanged new one).
    void First();
    void Last();   // stands at the end (Eof) until the next move
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return !m_hasRecord && m_state != TDataSetState::dsInsert; }
    virtual int RecordCount() = 0;

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    // Posts or drops a pending record, as a move would.
    void CheckBrowseMode();
    bool Modified() const { return m_modified; }

    int FieldCount() const { return int(m_fields.size()); }
    TField& Fields(int index) const { return *m_fields[size_t(index)]; }
    TField* FindField(const QString& name) const;  // without regard to case
    TField& FieldByName(const QString& name) const;  // raises EDatabaseError when missing

    // For data sources and fields.
    void AttachDataSource(TDataSource* source);
    void DetachDataSource(TDataSource* source);
    QVariant FieldValue(int index) const;
    void SetFieldValue(int index, const QVariant& value);

    // A name for messages: the table or the query's table.
    virtual QString DisplayName() const = 0;
    // The table that a post writes, empty when none.
    virtual QString WriteTableName() const { return QString(); }

    // Set-based reads for a view, none of them moving the cursor. A key orders the rows as the
    // cursor walks them (a table's rowid, which is IDX where it has a key; a query's row number).
    // In one statement: up to `before` rows just before `key` and up to `after` rows from it
    // on, in order.
    virtual std::vector<TDisplayRow> ReadRows(qint64 key, int before, int after) = 0;
    // The first and the last key; false when there are no rows.
    virtual bool KeyBounds(qint64& first, qint64& last) = 0;
    // The current record's key; meaningful while it has one in browse or edit state.
    virtual qint64 CurrentKey() const = 0;
    // Moves to the record of that key as a look-up would; false and no move when there is none.
    bool GotoKey(qint64 key);
    // Runs `fn` with the fields reading `values` in place of the current record, for the
    // display texts of a row read by ReadRows.
    void WithRecord(const QVector<QVariant>& values, const std::function<void()>& fn);

protected:
    // Storage hooks. A Fetch* loads the record into m_buffer and returns whether there was one.
    virtual void DoOpen(std::vector<TFieldDef>& fields) = 0;
    virtual void DoClose() = 0;
    virtual bool FetchFirst() = 0;
    virtual bool FetchLast() = 0;
    virtual bool FetchNext() = 0;
    virtual bool FetchPrior() = 0;
    virtual bool FetchCurrent() = 0;        // reload the current record after a write or refresh
    virtual void StoreInsert() = 0;         // write m_buffer as a new row and stand on it
    virtual void StoreUpdate() = 0;         // write m_buffer over the current row
    virtual void StoreDelete() = 0;         // remove the current row
    virtual void MasterChanged() {}         // the master moved: re-read the range
    virtual bool FetchKey(qint64 key) = 0;  // load the record of that key
    // Move up to `distance` records (back when negative) and load the one reached; returns the
    // distance moved. Row by row unless the storage can do it at once.
    virtual int FetchBy(int distance);

    [[noreturn]] void Fail(const QString& what) const;
    void SetEmptyBuffer();
    void Positioned();  // a look-up moved to m_buffer's record
    QVariant MasterValue() const;  // the master's linking field, null when none or empty
    bool HasMaster() const;

    QVector<QVariant> m_buffer;
    bool m_hasRecord = false;

private:
    void setState(TDataSetState state);
    void notifyDataSetChanged();
    void notifyRecordChanged(TField* field);
    void afterMove(bool found, bool forward);
    void startNew();
    void onMasterChanged();

    TDataSetState m_state = TDataSetState::dsInactive;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    const QVector<QVariant>* m_shownRecord = nullptr;  // WithRecord's values
    QVector<QVariant> m_saved;  // the record before Edit, for Cancel
    bool m_savedHasRecord = false;
    std::vector<std::unique_ptr<TField>> m_fields;
    QList<TDataSource*> m_sources;
    QMetaObject::Connection m_masterConnection;
    QMetaObject::Connection m_masterDestroyed;
};

// A table as a cursor in key order. It never loads the table: every move is one keyed look-up,
// so a table of a million rows opens and moves as fast as an empty one.
class TTable : public TDataSet {
public:
    explicit TTable(QString tableName = QString());
    ~TTable() override;

    QString TableName;
    bool ReadOnly = false;
    // A table of this program alone: held in memory by the connection, never a file in the
    // directory; it exists from CreateTable to DeleteTable.
    bool Temporary = false;

    // Moves to the record whose key (IDX) equals the value; false and no move when none does.
    bool FindKey(const QVariant& key);
    // Moves to the first record whose field equals the value.
    bool Locate(const QString& fieldName, const QVariant& value);
    int RecordCount() override;
    std::vector<TDisplayRow> ReadRows(qint64 key, int before, int after) override;
    bool KeyBounds(qint64& first, qint64& last) override;
    qint64 CurrentKey() const override;

    // Creates the table file anew with these fields; a field named IDX becomes the key unless
    // keyed is false. Needs a connected database.
    void CreateTable(const std::vector<TFieldDef>& fields, bool keyed = true);
    void DeleteTable();
    bool Exists() const;

    QString DisplayName() const override;
    QString WriteTableName() const override { return TableName; }

protected:
    void DoOpen(std::vector<TFieldDef>& fields) override;
    void DoClose() override;
    bool FetchFirst() override;
    bool FetchLast() override;
    bool FetchNext() override;
    bool FetchPrior() override;
    bool FetchCurrent() override;
    bool FetchKey(qint64 key) override;
    int FetchBy(int distance) override;
    void StoreInsert() override;
    void StoreUpdate() override;
    void StoreDelete() override;
    void MasterChanged() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A parameter of a query, bound by name.
class TParam {
public:
    explicit TParam(QString name) : m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }
    QVariant Value;
    int AsInteger() const { return Value.toInt(); }
    void SetAsInteger(int value) { Value = value; }
    void SetAsString(const QString& value) { Value = value; }

private:
    QString m_name;
};

// An SQL query; its result is held in memory. A live query (RequestLive) on one table writes
// its edits through to that table.
class TQuery : public TDataSet {
public:
    // The SQL text, one line per string.
    explicit TQuery(QStringList sql = QStringList());
    ~TQuery() override;

    QStringList SQL;
    bool RequestLive = false;

    TParam& ParamByName(const QString& name);
    void ExecSQL();  // runs a statement that returns no rows
    // Moves to the first row, in the rows as read, whose field equals the value; false and no
    // move when none does.
    bool Locate(const QString& fieldName, const QVariant& value);
    int RecordCount() override;
    std::vector<TDisplayRow> ReadRows(qint64 key, int before, int after) override;
    bool KeyBounds(qint64& first, qint64& last) override;
    qint64 CurrentKey() const override;

    QString DisplayName() const override;
    QString WriteTableName() const override;

protected:
    void DoOpen(std::vector<TFieldDef>& fields) override;
    void DoClose() override;
    bool FetchFirst() override;
    bool FetchLast() override;
    bool FetchNext() override;
    bool FetchPrior() override;
    bool FetchCurrent() override;
    bool FetchKey(qint64 key) override;
    int FetchBy(int distance) override;
    void StoreInsert() override;
    void StoreUpdate() override;
    void StoreDelete() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
