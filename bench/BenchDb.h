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

// The widget benchmarks run on the offscreen platform unless another one is asked for; call
// before the application object is made.
void UseOffscreenUnlessSet();
// Runs the benchmarks named on the command line; returns the program's exit code.
int RunBenchmarks(int argc, char** argv);
