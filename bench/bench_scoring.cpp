#include "BenchDb.h"

#include "testing/Urc.h"

#include <benchmark/benchmark.h>

namespace {

// The run scored: one in the middle of the log, half of its 50 answers wrong.
int scoredRun(int logRows) { return logRows / 50 / 2 + 1; }

void fillScoring(BenchDb& db, int logRows)
{
    db.FillCompounds(50);
    db.FillLog(logRows);
    db.Exec(QStringLiteral("UPDATE TESTLOG SET ODP = 'H&SO&' WHERE TIDX = %1 AND IDX % 2 = 0").arg(scoredRun(logRows)));
}

void BM_EvaluateRun(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDb& db = BenchDbFor("scoring", rows, fillScoring);
    const int run = scoredRun(rows);
    for (auto _ : state) {
        state.PauseTiming();
        // Give the wrong answers their points back, so that every pass writes the same zeros.
        db.Exec(QStringLiteral("UPDATE TESTLOG SET HODN = 1 WHERE TIDX = %1").arg(run));
        state.ResumeTiming();
        TEvaluate evaluate;
        evaluate.SetDatabase(QStringLiteral("DBCHEM"));
        evaluate.EvaluateTest(run);
    }
}

void fillCompounds(BenchDb& db, int count) { db.FillCompounds(count); }

void BM_CheckAnswer(benchmark::State& state)
{
    const int count = int(state.range(0));
    BenchDbFor("compounds", count, fillCompounds);
    TEvaluate evaluate;
    evaluate.SetDatabase(QStringLiteral("DBCHEM"));
    const QString answer = QStringLiteral("KYSELINA SIROVA");
    int idx = 0;
    for (auto _ : state) {
        idx = idx % count + 1;
        benchmark::DoNotOptimize(evaluate.CheckAnswer(idx, idx % 2 == 0, answer));
    }
}

}  // namespace

BENCHMARK(BM_EvaluateRun)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAnswer)->Arg(100)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
