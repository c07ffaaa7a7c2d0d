#pragma once

#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <memory>

// A database directory with every table, connected as DBCHEM, kept for the whole run so that
// large tables are filled once per size.
class BenchDb {
public:
    BenchDb();
    TDatabase& Database() { return m_database; }
    QString Path() const { return m_dir.path() + QStringLiteral("/DB"); }

    // Fast fills through SQL in one transaction.
    void FillCompounds(int count);
    // Results of 50 answers each until `rows` log rows exist; returns the number of runs.
    int FillLog(int rows);
    void Exec(const QString& sql);

private:
    QTemporaryDir m_dir;
    TDatabase m_database;
};

// One filled database per size.
BenchDb& BenchDbFor(const char* purpose, int size, void (*fill)(BenchDb&, int));
