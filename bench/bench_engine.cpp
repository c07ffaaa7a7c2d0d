// What one question costs must not grow with the years of stored results: each benchmark runs
// at 1000 and 1000000 rows, and the larger stays within 3 times the smaller.

#include "BenchDb.h"

#include "core/Tables.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <benchmark/benchmark.h>

namespace {

// BenchDbFor takes a plain function returning void, so this wrapper drops the run count that
// FillLog returns.
void fillLog(BenchDb& db, int rows) { db.FillLog(rows); }
void fillCompounds(BenchDb& db, int rows) { db.FillCompounds(rows); }

void BM_OpenLogLast(benchmark::State& state)
{
    BenchDbFor("log", int(state.range(0)), fillLog);
    TTable log;
    log.TableName = "TESTLOG.DB";
    for (auto _ : state) {
        log.Open();
        benchmark::DoNotOptimize(ReadLastIdx(log));
        log.Close();
    }
}

void BM_AppendLogRow(benchmark::State& state)
{
    // The rows appended here stay in the kept database, so it has a purpose of its own: under
    // "log" they would enlarge the table that the reading benchmarks measure.
    BenchDbFor("append", int(state.range(0)), fillLog);
    TTable log;
    log.TableName = "TESTLOG.DB";
    log.Open();
    ReadLastIdx(log);
    for (auto _ : state) {
        log.Append();
        // Numbers come from the counter in log.Tag, so no search for the last IDX is timed with
        // each row.
        log.FieldByName("IDX").SetAsInteger(++log.Tag);
        log.FieldByName("TIDX").SetAsInteger(1);
        log.FieldByName("QUEST").SetAsString("kyselina sírová");
        log.FieldByName("HODN").SetAsInteger(1);
        log.Post();
    }
}

// As the runner appends: the log shows one run's rows, and each row's number is read from the
// whole log inside the write that stores it, so that other programs never take it.
void BM_AppendLogRowShared(benchmark::State& state)
{
    BenchDbFor("append", int(state.range(0)), fillLog);
    TTable run;
    run.TableName = "VYSL.DB";
    run.Open();
    // The master table's current row decides which log rows the detail table shows, here those of
    // the last run.
    run.Last();
    TDataSource runSource(nullptr, "DSRun", &run);
    TTable log;
    log.TableName = "TESTLOG.DB";
    log.IndexFieldNames = "TIDX";
    log.MasterFields = "IDX";
    log.SetMasterSource(&runSource);
    // A second, unlinked table on the same log: the linked one shows a single run and could not
    // give the highest IDX of all runs.
    TTable whole;
    whole.TableName = "TESTLOG.DB";
    whole.Open();
    log.OnNewKey = [&whole](TDataSet& dataSet) { dataSet.FieldByName("IDX").SetAsInteger(ReadLastIdx(whole) + 1); };
    log.Open();
    const int tidx = run.FieldByName("IDX").AsInteger();
    for (auto _ : state) {
        log.Append();
        log.FieldByName("TIDX").SetAsInteger(tidx);
        log.FieldByName("QUEST").SetAsString("kyselina sírová");
        log.FieldByName("HODN").SetAsInteger(1);
        log.Post();
    }
    // Closed by hand while everything it refers to still exists: whole, which OnNewKey captures by
    // reference, is declared after log and would be destroyed before it.
    log.Close();
}

void BM_QueryLogByRun(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDbFor("log", rows, fillLog);
    TQuery query;
    query.SQL << "SELECT * FROM TESTLOG WHERE TIDX = :TIDX";
    for (auto _ : state) {
        query.Close();
        // Picks a run from the middle of the log: 1000 rows hold 20 runs and this asks for run 10,
        // 1000000 rows hold 20000 and this asks for run 10000. Either way 50 rows match, so only
        // the size of the table differs between the two measurements.
        query.ParamByName("TIDX").SetAsInteger(rows / 100);
        query.Open();
        benchmark::DoNotOptimize(query.RecordCount());
    }
}

// The table is opened before the loop, so the time covers the key lookups alone.
void BM_FindCompound(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDbFor("zluc", rows, fillCompounds);
    TTable zluc;
    zluc.TableName = "ZLUC.DB";
    zluc.Open();
    int key = 1;
    for (auto _ : state) {
        key = key * 7919 % rows + 1;
        benchmark::DoNotOptimize(zluc.FindKey(key));
    }
}

void BM_MaxIdx(benchmark::State& state)
{
    // Shares the "zluc" database with BM_FindCompound, which is possible because neither of them
    // changes its rows.
    BenchDbFor("zluc", int(state.range(0)), fillCompounds);
    TQuery query;
    query.SQL << "SELECT MAX(IDX) FROM ZLUC";
    for (auto _ : state)
        benchmark::DoNotOptimize(NextIdxByMaximum(query));
}

}  // namespace

// Each Arg reaches its benchmark as state.range(0), the number of rows to fill, and makes a
// separate measurement.
BENCHMARK(BM_OpenLogLast)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AppendLogRow)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_AppendLogRowShared)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_QueryLogByRun)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FindCompound)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_MaxIdx)->Arg(1000)->Arg(1000000);
BENCHMARK_MAIN();
