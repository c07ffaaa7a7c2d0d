// Starting a test run and stepping to a new question must not grow with the stored results:
// each benchmark runs with 1000 and 1000000 rows already in TESTLOG and in VYSL, and the larger
// stays within 3 times the smaller.

#include "BenchDb.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Form.h"
#include "testing/Utest.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Student = 0;
constexpr int ChosenTest = 1;
constexpr int Questions = 20;

// The log and the results hold `rows` rows each; test 1 asks 20 compounds.
void fillRun(BenchDb& db, int rows)
{
    db.FillCompounds(Questions);
    const int runs = db.FillLog(rows);
    db.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "INSERT INTO VYSL (IDX, TEST, ZIAK, BODY, POCSPR, BODY_ALL) SELECT i, 1, i % 300, 1, 1, 1 FROM n")
                .arg(runs + 1)
                .arg(rows));
    db.Exec(QStringLiteral("INSERT INTO ZIACI (IDX, MENO, PRIEZV, TRIEDA, HESLO) VALUES (0, 'Ján', 'Novák', '1.A', '')"));
    db.Exec(QStringLiteral("INSERT INTO TEST (IDX, NAZOV) VALUES (1, 'Kyseliny')"));
    for (int q = 1; q <= Questions; ++q)
        db.Exec(QStringLiteral("INSERT INTO TESTOBS (IDX, TIDX, ZIDX, SMERODP, BODY) VALUES (%1, 1, %1, %2, 2)")
                    .arg(q)
                    .arg(q % 2));
}

struct FormDeleter {
    void operator()(TFTest* form) const { TForm::DestroyForm(form); }
};

// The runner on the database of that size, as start-up creates it.
std::unique_ptr<TFTest, FormDeleter> runner()
{
    std::unique_ptr<TFTest, FormDeleter> form(new TFTest());
    form->DoCreate();
    return form;
}

// A run adds to the tables: take them back to their size.
void dropRun(BenchDb& db, TFTest& form, int rows)
{
    form.TTestLog->Close();
    db.Exec(QStringLiteral("DELETE FROM TESTLOG WHERE IDX > %1").arg(rows));
    db.Exec(QStringLiteral("DELETE FROM VYSL WHERE IDX > %1").arg(rows));
}

void BM_StartRun(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDb& db = BenchDbFor("run", rows, fillRun);
    auto form = runner();
    for (auto _ : state) {
        form->StartRun(Student, ChosenTest);
        state.PauseTiming();
        dropRun(db, *form, rows);
        state.ResumeTiming();
    }
}

void BM_NextQuestion(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDb& db = BenchDbFor("run", rows, fillRun);
    auto form = runner();
    form->StartRun(Student, ChosenTest);
    int question = 1;
    for (auto _ : state) {
        form->BBNextClick();
        if (++question == Questions) {
            state.PauseTiming();
            dropRun(db, *form, rows);
            form->StartRun(Student, ChosenTest);
            question = 1;
            state.ResumeTiming();
        }
    }
    dropRun(db, *form, rows);
}

}  // namespace

BENCHMARK(BM_StartRun)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_NextQuestion)->Arg(1000)->Arg(1000000);

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
