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
    try {
        Close();
    } catch (...) {
    }
}

TDatabase* TDatabase::Find(const QString& alias)
{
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
    for (const QString& line : Params)
        if (line.startsWith(QLatin1String("PATH="), Qt::CaseInsensitive))
            path = line.mid(5);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 neexistuje: %2")
                                 .arg(DatabaseName, QDir::toNativeSeparators(path)));
    m_directory = info.absoluteFilePath();
    // The main database is a file of its own, never holding a table: only then does SQLite
    // commit a transaction across the attached table files atomically (its super-journal).
    const QString mainFile = QDir(m_directory).filePath(QLatin1String(MainFileName));
    try {
        m_connection = std::make_unique<SQLite::Database>(mainFile.toStdString(),
                                                          SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Another program on the same files makes an overlap wait instead of failing at once.
        m_connection->setBusyTimeout(m_busyTimeoutMs);
        m_connection->exec("PRAGMA main.synchronous = FULL");
        m_connection->exec("PRAGMA main.journal_mode = DELETE");
    } catch (const SQLite::Exception& e) {
        m_connection.reset();
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 nemožno použiť, súbor %2 v ňom nemožno vytvoriť: %3")
                                 .arg(QDir::toNativeSeparators(m_directory), QLatin1String(MainFileName),
                                      storage::Describe(e)));
    }
    // Attach the tables now: SQLite cannot attach inside a transaction. A file that is not a
    // table fails later, when it is opened, with a message that names it.
    for (const QString& entry : QDir(m_directory).entryList({QStringLiteral("*.db")}, QDir::Files))
        try {
            Attach(entry);
        } catch (const EDatabaseError&) {
        }
}

void TDatabase::Close()
{
    if (!Connected())
        return;
    if (m_transactionDepth > 0) {
        try {
            m_connection->exec("ROLLBACK");
        } catch (...) {
        }
        m_transactionDepth = 0;
    }
    m_attached.clear();
    m_inMemory.clear();
    // Data sets that were never freed (a form whose creation failed) still hold statements:
    // closing the connection under them would abort the program, so it is left to its end.
    if (sqlite3_next_stmt(m_connection->getHandle(), nullptr) != nullptr) {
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
    QString base = QFileInfo(tableName).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    return base.toUpper();
}

QString TDatabase::TableFile(const QString& tableName) const { return ResolveTableFile(m_directory, tableName); }

QString TDatabase::Attach(const QString& tableName)
{
    const QString schema = SchemaName(tableName);
    if (m_attached.contains(schema))
        return schema;
    const QString file = TableFile(tableName);
    if (!QFileInfo(file).isFile())
        throw EDatabaseError(QStringLiteral("Tabuľka %1 neexistuje: %2")
                                 .arg(schema, QDir::toNativeSeparators(file)));
    try {
        SQLite::Statement attach(Connection(), "ATTACH DATABASE ? AS " + quoted(schema).toStdString());
        attach.bind(1, file.toStdString());
        attach.exec();
        // Every post is durable at once; the rollback journal keeps multi-file work atomic.
        Connection().exec(("PRAGMA " + quoted(schema) + ".synchronous = FULL").toStdString());
        Connection().exec(("PRAGMA " + quoted(schema) + ".journal_mode = DELETE").toStdString());
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno otvoriť (%2): %3")
                                 .arg(schema, QDir::toNativeSeparators(file), e.what()));
    }
    m_attached.append(schema);
    return schema;
}

QString TDatabase::CreateTableFile(const QString& tableName, const QString& columns)
{
    DeleteTableFile(tableName);
    const QString schema = SchemaName(tableName);
    const QString file = TableFile(tableName);
    {
        QFile create(file);
        if (!create.open(QIODevice::WriteOnly))
            throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno vytvoriť (%2): %3")
                                     .arg(schema, QDir::toNativeSeparators(file), create.errorString()));
    }
    Attach(tableName);
    createTable(schema, columns);
    return schema;
}

void TDatabase::createTable(const QString& schema, const QString& columns)
{
    try {
        Connection().exec(("CREATE TABLE " + quoted(schema) + "." + quoted(schema) + " (" + columns + ")")
                              .toStdString());
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno vytvoriť: %2").arg(schema, e.what()));
    }
}

QString TDatabase::CreateMemoryTable(const QString& tableName, const QString& columns)
{
    const QString schema = SchemaName(tableName);
    detach(schema);
    try {
        Connection().exec(("ATTACH DATABASE ':memory:' AS " + quoted(schema)).toStdString());
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno vytvoriť: %2").arg(schema, e.what()));
    }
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
        Connection().exec(("DETACH DATABASE " + quoted(schema)).toStdString());
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno zatvoriť: %2").arg(schema, e.what()));
    }
    m_attached.removeAll(schema);
    m_inMemory.removeAll(schema);
}

void TDatabase::DeleteTableFile(const QString& tableName)
{
    const QString schema = SchemaName(tableName);
    detach(schema);
    const QString file = TableFile(tableName);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw EDatabaseError(QStringLiteral("Tabuľku %1 nemožno zmazať: %2")
                                 .arg(schema, QDir::toNativeSeparators(file)));
}

void TDatabase::StartTransaction()
{
    if (m_transactionDepth == 0) {
        try {
            Connection().exec("BEGIN IMMEDIATE");
        } catch (const SQLite::Exception& e) {
            throw EDatabaseError(QStringLiteral("Databáza %1: transakciu nemožno začať: %2")
                                     .arg(DatabaseName, storage::Describe(e)));
        }
        m_rollbackOnly = false;
    }
    ++m_transactionDepth;
}

void TDatabase::Commit()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0)
        return;
    try {
        Connection().exec(m_rollbackOnly ? "ROLLBACK" : "COMMIT");
    } catch (const SQLite::Exception& e) {
        try {
            Connection().exec("ROLLBACK");
        } catch (...) {
        }
        throw EDatabaseError(QStringLiteral("Databáza %1: zmeny nemožno uložiť: %2").arg(DatabaseName, storage::Describe(e)));
    }
}

void TDatabase::Rollback()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    try {
        Connection().exec("ROLLBACK");
    } catch (...) {
        // A failed statement may already have ended the transaction.
    }
}

TTransaction::TTransaction(TDatabase& database) : m_database(database) { m_database.StartTransaction(); }

TTransaction::~TTransaction()
{
    if (!m_done)
        m_database.Rollback();
}

void TTransaction::Commit()
{
    m_done = true;
    m_database.Commit();
}
