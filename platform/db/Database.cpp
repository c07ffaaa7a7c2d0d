/*
 * Runs a directory of table files as one SQLite connection, each table attached under a schema of
 * its own. Open lists the directory, opens the main file and attaches the tables named in Tables;
 * others are attached when Attach is called for them. Reads and writes share the connection's
 * single transaction: a write transaction, an attach or a detach first ends the open read
 * transaction, and resumeReads starts it again while m_readDepth is above zero. Both kinds nest by
 * counters, so each start needs its matching end.
 */
#include "platform/db/Database.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Storage.h"
#include "platform/db/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {

// Never destroyed: databases held in other statics may outlive it at exit.
QList<TDatabase*>& registry()
{
    static auto* databases = new QList<TDatabase*>;
    return *databases;
}

// Table names in SQL text cannot be bound as parameters, so they are quoted, with inner quotes
// doubled: a"b becomes "a""b".
QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

}  // namespace

TDatabase::TDatabase() { registry().append(this); }

TDatabase::~TDatabase()
{
    registry().removeAll(this);
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
        Close();
    } catch (...) {
    }
}

TDatabase* TDatabase::Find(const QString& alias)
{
    // Databases that are not connected are passed over, so several may carry one alias; among
    // connected ones the earliest constructed wins.
    for (TDatabase* database : registry())
        if (database->Connected() && database->DatabaseName.compare(alias, Qt::CaseInsensitive) == 0)
            return database;
    return nullptr;
}

TDatabase& TDatabase::Require(const QString& alias)
{
    if (TDatabase* database = Find(alias))
        return *database;
    throw EDatabaseError(QStringLiteral("Databáza %1 nie je pripojená.").arg(alias));
}

void TDatabase::Open()
{
    if (Connected())
        return;
    QString path;
    // The last PATH= line wins; 5 is the length of that prefix.
    for (const QString& line : Params)
        if (line.startsWith(QLatin1String("PATH="), Qt::CaseInsensitive))
            path = line.mid(5);
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 nie je adresár, ale súbor.").arg(QDir::toNativeSeparators(path)));
    if (path.isEmpty() || !info.isDir())
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 neexistuje.").arg(QDir::toNativeSeparators(path)));
    m_directory = info.absoluteFilePath();
    listDirectory();
    // The main database is a file of its own, never holding a table: only then does SQLite
    // commit a transaction across the attached table files atomically (its super-journal).
    // In a directory that the program cannot write the tables can still be read, and the
    // start-up check then says what is wrong.
    const QString mainFile = QDir(m_directory).filePath(QLatin1String(MainFileName));
    // The keys of m_files are lower-case, so the name is lowered for the lookup.
    const bool mainFileMissing = !m_files.contains(QString::fromLatin1(MainFileName).toLower());
    // Memory stands in only when the main file would have to be created and cannot be; an existing
    // one is opened where it is.
    const std::string opened = mainFileMissing && !CanWriteDirectory(m_directory) ? std::string(":memory:")
                                                                                 : mainFile.toStdString();
    try {
        m_connection = std::make_unique<SQLite::Database>(opened, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        m_connection->exec("PRAGMA main.synchronous = FULL");
        m_connection->exec("PRAGMA main.journal_mode = DELETE");
    } catch (const SQLite::Exception& e) {
        m_connection.reset();
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 nemožno použiť, súbor %2 v ňom nemožno vytvoriť: %3")
                                 .arg(QDir::toNativeSeparators(m_directory), QLatin1String(MainFileName),
                                      storage::Describe(e)));
    }
    // Attach the tables now: SQLite cannot attach inside a transaction. A file that is not a
    // table fails later, when it is checked or opened, with a message that names it. A file
    // with an unfinished write beside it waits for AttachTables: attaching rolls the write back.
    m_connection->setBusyTimeout(OpenTimeoutMs);
    m_deferred.clear();
    for (const QString& table : Tables) {
        const QString file = QFileInfo(TableFile(table)).fileName();
        // SQLite names the rollback journal after the file, so for Zluc.db the listing is searched
        // for "zluc.db-journal".
        if (m_files.contains((file + QStringLiteral("-journal")).toLower()))
            m_deferred << table;
        else
            attach(table, false);
    }
    // Another program on the same files makes an overlap wait instead of failing at once.
    m_connection->setBusyTimeout(m_busyTimeoutMs);
}

void TDatabase::AttachTables()
{
    // The list is emptied before attaching, so TableShape stops treating these tables as
    // unfinished. With `now` false a failing attach is noted in m_attachFaults and the loop goes
    // on to the next table.
    const QStringList deferred = m_deferred;
    m_deferred.clear();
    for (const QString& table : deferred)
        attach(table, false);
}

void TDatabase::Close()
{
    if (!Connected())
        return;
    // Uncommitted work is dropped whatever the nesting depth. A TTransaction still alive
    // afterwards finds depth zero, so its Commit or Rollback does nothing.
    if (m_transactionDepth > 0 || m_readOpen) {
        try {
            m_connection->exec("ROLLBACK");
        } catch (...) {
        }
        m_transactionDepth = 0;
        m_readOpen = false;
    }
    m_readDepth = 0;
    m_writeLocked.clear();
    m_attached.clear();
    m_inMemory.clear();
    m_attachFaults.clear();
    m_deferred.clear();
    // Data sets that were never freed (a form whose creation failed) still hold statements:
    // closing the connection under them would abort the program, so it is left to its end.
    if (sqlite3_next_stmt(m_connection->getHandle(), nullptr) != nullptr) {
        // Releasing without deleting leaves the statements a live connection, while m_connection
        // becomes null, so Connected() turns false and Open can make a new one.
        static_cast<void>(m_connection.release());
        return;
    }
    m_connection.reset();
}

void TDatabase::SetBusyTimeoutMs(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_connection)
        m_connection->setBusyTimeout(milliseconds);
}

SQLite::Database& TDatabase::Connection()
{
    if (!m_connection)
        throw EDatabaseError(QStringLiteral("Databáza %1 nie je pripojená.").arg(DatabaseName));
    return *m_connection;
}

QString TDatabase::SchemaName(const QString& tableName)
{
    // Folder and last extension are dropped: "data/zluc.old.db" gives "ZLUC.OLD". A dot in first
    // place is kept as part of the name. Files that differ only in extension map to the same
    // schema.
    QString base = QFileInfo(tableName).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    return base.toUpper();
}

void TDatabase::listDirectory()
{
    m_files.clear();
    for (const QString& entry : QDir(m_directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        m_files.insert(entry.toLower(), entry);
}

QString TDatabase::TableFile(const QString& tableName)
{
    QString name = QFileInfo(tableName).fileName();
    if (!name.contains(QLatin1Char('.')))
        name += QLatin1String(".db");
    // Another program may have made the file since the listing.
    if (!m_files.contains(name.toLower()))
        listDirectory();
    // With "Zluc.db" in the directory, "zluc" becomes "zluc.db" and resolves to "Zluc.db". A name
    // that the fresh listing lacks too is returned as given, which is the path a new file gets.
    return QDir(m_directory).filePath(m_files.value(name.toLower(), name));
}

QString TDatabase::Attach(const QString& tableName)
{
    attach(tableName, true);
    return SchemaName(tableName);
}

void TDatabase::attach(const QString& tableName, bool now)
{
    const QString schema = SchemaName(tableName);
    // Memory tables are in this list as well, so attaching their name never reaches for a file.
    if (m_attached.contains(schema))
        return;
    const QString file = TableFile(tableName);
    const QFileInfo info(file);
    // Without `now` a missing file is passed over and leaves no entry in m_attachFaults, unlike a
    // file that SQLite fails to attach.
    if (!info.isFile()) {
        if (now)
            throw EDatabaseError(QStringLiteral("Tabuľka %1 neexistuje: %2").arg(schema, QDir::toNativeSeparators(file)));
        return;
    }
    try {
        outsideReads([&] {
            SQLite::Statement attach(Connection(), "ATTACH DATABASE ? AS " + quoted(schema).toStdString());
            attach.bind(1, file.toStdString());
            attach.exec();
            // Every post is durable at once; the rollback journal keeps multi-file work atomic.
            Connection().exec(("PRAGMA " + quoted(schema) + ".synchronous = FULL").toStdString());
            Connection().exec(("PRAGMA " + quoted(schema) + ".journal_mode = DELETE").toStdString());
        });
    } catch (const SQLite::Exception& e) {
        // Kept by schema so that TableShape can hand the reason on later, when the quiet attach
        // has long returned.
        m_attachFaults.insert(schema, TableFileFault(e));
        if (now)
            throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno otvoriť (%2): %3")
                                     .arg(schema, QDir::toNativeSeparators(file), e.what()));
        return;
    }
    // A later attempt may succeed, and the old fault must not be reported then.
    m_attachFaults.remove(schema);
    m_attached.append(schema);
}

TTableShape TDatabase::TableShape(const QString& tableName, const QString& table)
{
    const QString file = TableFile(tableName);
    const QString schema = SchemaName(tableName);
    // A deferred table, or one with neither an attachment nor a recorded fault, is read straight
    // from its file. The rest go through the connection, along with the fault if attaching failed.
    // The deferred list holds names as written in Tables, so the comparison is with tableName, not
    // the schema.
    if (m_deferred.contains(tableName) || (!m_attached.contains(schema) && !m_attachFaults.contains(schema)))
        return ReadTableShape(file, table);
    return ReadAttachedTableShape(Connection(), schema, file, table, m_attachFaults.value(schema));
}

QString TDatabase::CreateTableFile(const QString& tableName, const QString& columns)
{
    // Detaches the old table too, which frees the schema name for the new file.
    DeleteTableFile(tableName);
    const QString schema = SchemaName(tableName);
    const QString file = TableFile(tableName);
    {
        // An empty file is a valid empty SQLite database, and attach accepts only a file that
        // exists. The inner scope closes it before SQLite opens it.
        QFile create(file);
        if (!create.open(QIODevice::WriteOnly))
            throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno vytvoriť (%2): %3")
                                     .arg(schema, QDir::toNativeSeparators(file), create.errorString()));
    }
    // Entered by hand so that the lookup in Attach finds the new file without listing the
    // directory again.
    m_files.insert(QFileInfo(file).fileName().toLower(), QFileInfo(file).fileName());
    Attach(tableName);
    createTable(schema, columns);
    return schema;
}

void TDatabase::createTable(const QString& schema, const QString& columns)
{
    try {
        // The table is new: its first statement takes its write lock.
        TTransaction transaction(*this);
        // Schema and table carry the same name, as in "ZLUC"."ZLUC". If this throws, the
        // transaction object rolls back; inside an outer transaction that marks the whole of it
        // for rollback.
        Connection().exec(("CREATE TABLE " + quoted(schema) + "." + quoted(schema) + " (" + columns + ")")
                              .toStdString());
        transaction.Commit();
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno vytvoriť: %2").arg(schema, e.what()));
    }
}

QString TDatabase::CreateMemoryTable(const QString& tableName, const QString& columns)
{
    const QString schema = SchemaName(tableName);
    // The schema name must be free before it can be attached again; this does nothing when it is
    // not in use.
    detach(schema);
    try {
        outsideReads([&] { Connection().exec(("ATTACH DATABASE ':memory:' AS " + quoted(schema)).toStdString()); });
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno vytvoriť: %2").arg(schema, e.what()));
    }
    // Being in m_attached makes Attach return this schema at once; being in m_inMemory is what
    // lets DropMemoryTable tell it from a file's.
    m_attached.append(schema);
    m_inMemory.append(schema);
    createTable(schema, columns);
    return schema;
}

void TDatabase::DropMemoryTable(const QString& tableName)
{
    const QString schema = SchemaName(tableName);
    if (m_inMemory.contains(schema))
        detach(schema);
}

bool TDatabase::HoldsMemoryTable(const QString& tableName) const { return m_inMemory.contains(SchemaName(tableName)); }

void TDatabase::detach(const QString& schema)
{
    if (!m_attached.contains(schema))
        return;
    try {
        outsideReads([&] { Connection().exec(("DETACH DATABASE " + quoted(schema)).toStdString()); });
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno zatvoriť: %2").arg(schema, e.what()));
    }
    // Reached only after SQLite has let go of the schema: when it refuses, as it does for a
    // database in use, both lists still match the connection.
    m_attached.removeAll(schema);
    m_inMemory.removeAll(schema);
}

void TDatabase::DeleteTableFile(const QString& tableName)
{
    const QString schema = SchemaName(tableName);
    // The connection must give up the file before it is removed. A memory table under the same
    // schema is dropped by this as well.
    detach(schema);
    const QString file = TableFile(tableName);
    // A file that is already absent counts as deleted.
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno zmazať: %2")
                                 .arg(schema, QDir::toNativeSeparators(file)));
    m_files.remove(QFileInfo(file).fileName().toLower());
}

// --- transactions ---------------------------------------------------------------------------

void TDatabase::suspendReads()
{
    if (!m_readOpen)
        return;
    // m_readDepth stays as it is: it tells resumeReads that readers are still waiting for their
    // transaction.
    m_readOpen = false;
    try {
        Connection().exec("COMMIT");
    } catch (const SQLite::Exception&) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        try {
            Connection().exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void TDatabase::resumeReads()
{
    // Nothing to start when nobody reads, when a read transaction is open, or inside a write
    // transaction, whose reads already share one state.
    if (m_readDepth == 0 || m_readOpen || m_transactionDepth > 0)
        return;
    try {
        Connection().exec("BEGIN");
        m_readOpen = true;
    } catch (const SQLite::Exception&) {
        // Reads then go on one statement at a time.
    }
}

void TDatabase::StartReads()
{
    // Inside a write transaction this only counts; the read transaction begins when the outermost
    // level ends.
    ++m_readDepth;
    resumeReads();
}

void TDatabase::EndReads()
{
    // Only the last of nested readers ends the transaction: from depth 2 the first call leaves 1
    // and returns. A call without a start is ignored.
    if (m_readDepth == 0 || --m_readDepth > 0)
        return;
    suspendReads();
}

// A write that changes nothing, so that the file's write lock is taken before the work reads
// it: SQLite waits for another program's lock only on a file the transaction has not read.
void TDatabase::lockForWriting(const QString& schema)
{
    // One lock lasts for the whole transaction, so nested levels naming the same table skip it. A
    // table not attached yet is left to its first write.
    if (m_writeLocked.contains(schema) || !m_attached.contains(schema))
        return;
    try {
        Connection().exec(("DELETE FROM " + quoted(schema) + "." + quoted(schema) + " WHERE 0").toStdString());
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Databáza %1: transakciu nemožno začať: %2")
                                 .arg(DatabaseName, storage::Describe(e)));
    }
    m_writeLocked.insert(schema);
}

void TDatabase::StartTransaction(const QStringList& writes)
{
    // An inner level issues no BEGIN, which SQLite would refuse; it only adds to the depth and
    // locks the further tables it names.
    const bool outermost = m_transactionDepth == 0;
    if (outermost) {
        suspendReads();
        try {
            Connection().exec("BEGIN");
        } catch (const SQLite::Exception& e) {
            resumeReads();
            throw EDatabaseError(QStringLiteral("Databáza %1: transakciu nemožno začať: %2")
                                     .arg(DatabaseName, storage::Describe(e)));
        }
        m_rollbackOnly = false;
        m_writeLocked.clear();
    }
    // Raised before the locking, so that the Rollback below takes back exactly this level when a
    // lock fails. For an inner level that marks the outer work for rollback.
    ++m_transactionDepth;
    try {
        for (const QString& table : writes)
            lockForWriting(SchemaName(table));
    } catch (...) {
        Rollback();
        throw;
    }
}

void TDatabase::Commit()
{
    if (m_transactionDepth == 0)
        return;
    // With two levels open, the inner Commit only lowers the depth from 2 to 1; nothing is saved
    // until the outer one.
    if (--m_transactionDepth > 0)
        return;
    m_writeLocked.clear();
    try {
        // One inner rollback is enough to turn the outermost commit into a rollback, since the
        // work must not half-happen.
        Connection().exec(m_rollbackOnly ? "ROLLBACK" : "COMMIT");
    } catch (const SQLite::Exception& e) {
        // After a failed COMMIT, such as on a lock, the transaction can still be open. It is ended
        // here because the depth is already zero.
        try {
            Connection().exec("ROLLBACK");
        } catch (...) {
        }
        resumeReads();
        throw EDatabaseError(QStringLiteral("Databáza %1: zmeny nemožno uložiť: %2").arg(DatabaseName, storage::Describe(e)));
    }
    resumeReads();
}

void TDatabase::Rollback()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0) {
        // No savepoints are used, so an inner level cannot undo its part alone; the flag passes
        // the decision to the outermost level.
        m_rollbackOnly = true;
        return;
    }
    m_writeLocked.clear();
    try {
        Connection().exec("ROLLBACK");
    } catch (...) {
        // A failed statement may already have ended the transaction.
    }
    resumeReads();
}

TTransaction::TTransaction(TDatabase& database, const QStringList& writes) : m_database(database)
{
    m_database.StartTransaction(writes);
}

TTransaction::~TTransaction()
{
    if (!m_done)
        m_database.Rollback();
}

void TTransaction::Commit()
{
    // Set before the call: a Commit that throws has already lowered the depth and rolled back, and
    // a second Rollback from the destructor would hit an enclosing transaction's level.
    m_done = true;
    m_database.Commit();
}

TReadTransaction::~TReadTransaction() { m_database.EndReads(); }
