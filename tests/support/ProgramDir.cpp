/*
 * Sets up a temporary directory laid out like the program's own and opens a database on it. The
 * constructor fills DB/ from the built program or with empty tables, and Connect then points a
 * TDatabase at that folder, creating it on first use.
 */
#include "support/ProgramDir.h"

#include "core/Tables.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <stdexcept>

QString BuiltProgramDir()
{
    const QString overridden = qEnvironmentVariable("TORVA_PROGRAM_DIR");
    return overridden.isEmpty() ? QStringLiteral(TORVA_BUILT_PROGRAM_DIR) : overridden;
}

ProgramDir::ProgramDir(Tables tables)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary directory");
    const QString built = BuiltProgramDir();
    if (tables == Shipped) {
        // QFile::copy does not create folders, so DB has to exist first.
        QDir(Path()).mkpath(QStringLiteral("DB"));
        const QDir shipped(built + QStringLiteral("/DB"));
        const QStringList files = shipped.entryList(QDir::Files);
        if (files.isEmpty())
            throw std::runtime_error("the shipped tables are missing: build the program first");
        for (const QString& file : files)
            QFile::copy(shipped.filePath(file), DbPath() + QLatin1Char('/') + file);
    } else {
        tables::CreateEmptyDatabase(DbPath());
    }
    for (const QString& name : {QStringLiteral("cearidx.ttf"), QStringLiteral("Zluc.hlp")})
        if (QFileInfo::exists(built + QLatin1Char('/') + name))
            QFile::copy(built + QLatin1Char('/') + name, File(name));
}

// Defined here, where TDatabase is a complete type, as the unique_ptr needs. Members go in reverse
// order: the database first, then the directory with its files.
ProgramDir::~ProgramDir() = default;

QString ProgramDir::Path() const { return m_dir.path() + QLatin1Char('/'); }

QString ProgramDir::DbPath() const { return m_dir.path() + QStringLiteral("/DB"); }

TDatabase& ProgramDir::Connect()
{
    // Set up only once; after Disconnect the same object is opened again.
    if (!m_database) {
        m_database = std::make_unique<TDatabase>();
        m_database->DatabaseName = QStringLiteral("DBCHEM");
        m_database->Params << QStringLiteral("PATH=") + DbPath();
        m_database->Tables = tables::Files();
    }
    m_database->Open();
    return *m_database;
}

void ProgramDir::Disconnect()
{
    if (m_database)
        m_database->Close();
}
