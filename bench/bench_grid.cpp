// A grid's cost to open, refresh, scroll and begin a record follows the rows it shows, not the rows stored: each
// benchmark runs on a compound table of 1000 and of 100000 rows, and the larger stays within 2
// times the smaller.

#include "BenchDb.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void fillCompounds(BenchDb& db, int rows) { db.FillCompounds(rows); }

// The compound list as the compound editor shows it, on a form of its own.
struct GridForm {
    explicit GridForm(int rows) : db(BenchDbFor("grid", rows, fillCompounds))
    {
        table.TableName = QStringLiteral("ZLUC.DB");
        table.Open();
        for (const char* hidden : {"KIDX", "X1", "X2", "X3"})
            table.FieldByName(QLatin1String(hidden)).Visible = false;
        table.FieldByName(QStringLiteral("NAZOV")).SetDisplayWidth(52);
        source.SetDataSet(&table);
        form.SetClientSize(460, 260);
        form.Show();
    }

    ~GridForm()
    {
        delete grid;
        table.Close();
    }

    void open()
    {
        grid = new TDBGrid(form.Client(), QStringLiteral("DBGZluc"));
        grid->setGeometry(8, 8, 440, 244);
        grid->SetOptions({dgTitles, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection});
        grid->SetDataSource(&source);
        grid->show();
        paint();
    }

    void paint()
    {
        QCoreApplication::processEvents();
        grid->repaint();
    }

    void key(int code, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(grid, &press);
        paint();
    }

    BenchDb& db;
    TTable table;
    TDataSource source;
    TForm form{QStringLiteral("FGrid")};
    TDBGrid* grid = nullptr;
};

void BM_GridOpen(benchmark::State& state)
{
    GridForm f(int(state.range(0)));
    for (auto _ : state) {
        f.open();
        state.PauseTiming();
        delete f.grid;
        f.grid = nullptr;
        state.ResumeTiming();
    }
}

void BM_GridRefresh(benchmark::State& state)
{
    GridForm f(int(state.range(0)));
    f.open();
    int round = 0;
    for (auto _ : state) {
        f.table.Edit();
        f.table.FieldByName(QStringLiteral("NAZOV")).SetAsString(QStringLiteral("kyselina %1").arg(++round));
        f.table.Post();
        f.paint();
    }
}

void BM_GridScrollToEnd(benchmark::State& state)
{
    GridForm f(int(state.range(0)));
    f.open();
    for (auto _ : state) {
        f.key(Qt::Key_End, Qt::ControlModifier);
        state.PauseTiming();
        f.key(Qt::Key_Home, Qt::ControlModifier);
        state.ResumeTiming();
    }
}

// A record begun while the grid stands on the first row: the grid shows the last rows stored
// and the new one below them.
void BM_GridAppend(benchmark::State& state)
{
    GridForm f(int(state.range(0)));
    f.open();
    for (auto _ : state) {
        f.table.Append();
        f.paint();
        state.PauseTiming();
        f.table.Cancel();
        f.table.First();
        f.paint();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_GridOpen)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridRefresh)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScrollToEnd)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridAppend)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
