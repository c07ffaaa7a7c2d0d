#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace SQLite { class Database; }
struct TTableShape;

// A named database (alias) bound to one directory of table files. Each table is one SQLite
// file named like the table ("Zluc.db"); the program's table files are attached to one
// connection so that SQL texts naming the tables run as written. Any other file of the
// directory (a copy, a note) is never opened.
class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    QString DatabaseName;
    QString DriverName = QStringLiteral("STANDARD");
    QStringList Params;  // "PATH=<directory>"
    // The table files attached as the connection opens (names as TableFile takes them).
    // A table file left with an unfinished write beside it is attached only by AttachTables,
    // which rolls the write back.
    QStringList Tables;

    // The connection's own file in the directory; it holds no table and is made when missing.
    // Not ".db": every *.db file of the directory is a table.
    static constexpr const char* MainFileName = "Dbchem.sqlite";
    // How long opening a table waits for another program's write to end.
    static constexpr int OpenTimeoutMs = 2000;

    void Open();   // connect; raises EDatabaseError when the directory is missing
    void Close();  // disconnect; data sets on the alias must be closed first
    bool Connected() const { return m_connection != nullptr; }
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    QString Directory() const { return m_directory; }

    // How long a write waits for another program's lock before it fails; a change reaches a
    // connected database at once.
    int BusyTimeoutMs() const { return m_busyTimeoutMs; }
    void SetBusyTimeoutMs(int milliseconds);

    // The connected database with that alias name (case-insensitive), or nullptr.
    static TDatabase* Find(const QString& alias);
    // As Find, but raises EDatabaseError when the alias is unknown or not connected.
    static TDatabase& Require(const QString& alias);

    // The full path of a table's file: the name resolves without regard to case and gets
    // ".db" when it has no extension. The file need not exist. The directory is listed once
    // when the connection opens, and again only for a name that the listing lacks.
    QString TableFile(const QString& tableName);
    // What the table in its file holds, read through the connection without writing; a file
    // with an unfinished write beside it is read from outside, leaving the write. Raises
    // EDatabaseError (TableFault) as ReadTableShape does.
    TTableShape TableShape(const QString& tableName, const QString& table);
    // Attaches the listed tables that the opening left out.
    void AttachTables();
    // The schema under which a table's file is attached (attaching it when needed); the table
    // inside the file carries the same name. Raises EDatabaseError when the file is missing.
    QString Attach(const QString& tableName);
    // Creates (or replaces) the file for a table and attaches it; `columns` is the SQL column list.
    QString CreateTableFile(const QString& tableName, const QString& columns);
    // Detaches and deletes a table's file.
    void DeleteTableFile(const QString& tableName);
    // A table of this connection alone, held in memory under the table's schema: no file in
    // the directory, so no other program sees or replaces it, and nothing outlives the
    // connection. Creating it anew replaces the one held before; a file of that name that is
    // attached is detached, never opened for it or removed.
    QString CreateMemoryTable(const QString& tableName, const QString& columns);
    void DropMemoryTable(const QString& tableName);
    bool HoldsMemoryTable(const QString& tableName) const;
    // The schema name a table name maps to ("zluc.db" -> "ZLUC").
    static QString SchemaName(const QString& tableName);

    SQLite::Database& Connection();

    // Work that must not half-happen; nests (only the outermost commits). `writes` names the
    // tables whose files the work writes: each is locked for writing before anything of it is
    // read, so another program's write makes it wait (never fail at once), and only those files
    // are locked, journaled and synced. A file written without being named is locked by its
    // first write.
    void StartTransaction(const QStringList& writes = {});
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_transactionDepth > 0; }

    // Reads of several statements in one read transaction: each file is locked once, and all
    // see one state of the files. A write in between ends it first and starts it again after.
    void StartReads();
    void EndReads();

private:
    void listDirectory();
    void attach(const QString& tableName, bool now);
    void lockForWriting(const QString& schema);
    void suspendReads();
    void resumeReads();
    // Runs `fn` outside the reads under way (SQLite attaches and detaches only outside a
    // transaction); they start again after it, whether it returns or throws.
    template <class Fn>
    void outsideReads(Fn&& fn)
    {
        suspendReads();
        struct Resume {
            TDatabase& database;
            ~Resume() { database.resumeReads(); }
        } resume{*this};
        fn();
    }
    void detach(const QString& schema);
    void createTable(const QString& schema, const QString& columns);

    QString m_directory;
    QMap<QString, QString> m_files;  // lower-case name -> name in the directory
    std::unique_ptr<SQLite::Database> m_connection;
    QStringList m_attached;  // schema names
    QMap<QString, QString> m_attachFaults;  // schema -> why attaching its file failed
    QStringList m_deferred;  // table names whose files have an unfinished write beside them
    QStringList m_inMemory;  // the schema names among them that hold a memory table
    int m_busyTimeoutMs = 10000;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    QSet<QString> m_writeLocked;  // schemas locked for writing in the transaction
    int m_readDepth = 0;
    bool m_readOpen = false;  // a read transaction of StartReads is under way
};

// Commits on Commit(), rolls back when left without it (an exception on the way).
class TTransaction {
public:
    explicit TTransaction(TDatabase& database, const QStringList& writes = {});
    ~TTransaction();
    void Commit();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

private:
    TDatabase& m_database;
    bool m_done = false;
};

// Reads in one read transaction while it lives.
class TReadTransaction {
public:
    explicit TReadTransaction(TDatabase& database) : m_database(database) { m_database.StartReads(); }
    ~TReadTransaction();
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;

private:
    TDatabase& m_database;
};
