/*
 * Builds throwaway databases in temporary directories and fills them with generated compounds or
 * test results, so that work on tables of a known size can be timed. A benchmark asks BenchDbFor
 * for a purpose and a size: the first request creates and fills the database, later ones get the
 * same one back with any rows added since. All of them connect under the name DBCHEM, so each
 * request also closes the others. UseOffscreenUnlessSet and RunBenchmarks serve a benchmark
 * program's main function.
 */
#include "BenchDb.h"

#include "core/Tables.h"

#include <QDateTime>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

// m_dir is declared before m_database, so the database object is destroyed before the temporary
// directory that holds its files.
BenchDb::BenchDb()
{
    tables::CreateEmptyDatabase(Path());
    m_database.DatabaseName = QStringLiteral("DBCHEM");
    m_database.Params << QStringLiteral("PATH=") + Path();
    m_database.Tables = tables::Files();
    m_database.Open();
}

void BenchDb::Exec(const QString& sql) { m_database.Connection().exec(sql.toStdString()); }

void BenchDb::FillCompounds(int count)
{
    TTransaction transaction(m_database);
    SQLite::Statement insert(m_database.Connection(),
                             "INSERT INTO ZLUC (IDX, KIDX, VZOREC, NAZOV, X1, X2) VALUES (?, ?, ?, ?, 1, -2)");
    for (int idx = 1; idx <= count; ++idx) {
        insert.reset();
        insert.bind(1, idx);
        // Spreads the compounds over KIDX 1 to 8: idx 7 gives 8, idx 8 gives 1.
        insert.bind(2, idx % 8 + 1);
        insert.bind(3, "H2SO4");
        insert.bind(4, "kyselina sírová");
        insert.exec();
    }
    transaction.Commit();
}

int BenchDb::FillLog(int rows)
{
    TTransaction transaction(m_database);
    SQLite::Statement result(m_database.Connection(),
                             "INSERT INTO VYSL (IDX, TEST, ZIAK, CAS_START, CAS_STOP, BODY, POCSPR, BODY_ALL) "
                             "VALUES (?, -1, ?, ?, ?, 30, 30, 50)");
    SQLite::Statement log(m_database.Connection(),
                          "INSERT INTO TESTLOG (IDX, TIDX, QUEST, ODP, HODN, DIR, ZIDX) VALUES (?, ?, 'H2SO4', 'H&SO[', 1, 0, ?)");
    const std::string when = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    int runs = 0;
    for (int idx = 1; idx <= rows; ++idx) {
        // A new run starts at rows 1, 51, 101 and so on: 120 rows make 3 runs, the last with 20
        // answers.
        if ((idx - 1) % 50 == 0) {
            ++runs;
            result.reset();
            result.bind(1, runs);
            result.bind(2, runs % 300);
            result.bind(3, when);
            result.bind(4, when);
            result.exec();
        }
        log.reset();
        log.bind(1, idx);
        log.bind(2, runs);
        log.bind(3, (idx - 1) % 50 + 1);
        log.exec();
    }
    transaction.Commit();
    return runs;
}

BenchDb& BenchDbFor(const char* purpose, int size, void (*fill)(BenchDb&, int))
{
    static std::map<std::pair<std::string, int>, std::unique_ptr<BenchDb>> databases;
    auto& slot = databases[{purpose, size}];
    // The fill function runs only for a new pair of purpose and size, so callers that share a
    // purpose must want the same rows.
    if (!slot) {
        // Only one DBCHEM at a time: disconnect the others.
        for (auto& [key, db] : databases)
            if (db)
                db->Database().Close();
        slot = std::make_unique<BenchDb>();
        fill(*slot, size);
    }
    slot->Database().Open();
    for (auto& [key, db] : databases)
        if (db && db.get() != slot.get())
            db->Database().Close();
    return *slot;
}

void UseOffscreenUnlessSet()
{
    // A variable that is set but empty counts as unset and is replaced.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
