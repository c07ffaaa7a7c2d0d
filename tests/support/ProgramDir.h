#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TDatabase;

// A fresh temporary program directory for one test: DB/ with freshly written tables, either
// empty or the shipped ones, and the face and help file of the built program when present.
class ProgramDir {
public:
    enum Tables { Empty, Shipped };
    explicit ProgramDir(Tables tables = Empty);
    ~ProgramDir();

    QString Path() const;  // with a trailing slash
    QString DbPath() const;
    QString File(const QString& name) const { return Path() + name; }

    // Connects the alias DBCHEM to DB/ (the main window does this itself at start).
    TDatabase& Connect();
    void Disconnect();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDatabase> m_database;
};

// The built program directory (the shipped tables, face and help); TORVA_PROGRAM_DIR overrides it.
QString BuiltProgramDir();
