// Start-up costs the same with years of data: creating every form as the program's main block
// does, until the main window is painted, on the shipped tables and on large ones (2,000
// students, 500 tests of 20 questions, 100,000 results, 1,000,000 answers in the log, a full
// catalogue of 32,767 compounds). The large case stays within 1.3 times the shipped one in time
// and within 1.2 times in peak memory (the counter peak_MB, from a child process per case).

#include "BenchDb.h"
#include "app/Forms.h"
#include "editors/Udelc.h"
#include "editors/Udezluc.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "editors/Uqsel.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "shell/Uabout.h"
#include "shell/Uchem.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "shell/Uexitc.h"
#include "shell/Ustudsel.h"
#include "testing/U15.h"
#include "testing/Urcform.h"
#include "testing/Utest.h"
#include "testing/Utestc.h"
#include "testing/Utrain.h"
#include "testing/Uvysl.h"
#include "testing/Uvyslsel.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/resource.h>

namespace {

enum Tables { Shipped, Large };

void copyDir(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyDir(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
        else if (entry.fileName() != QLatin1String("torva"))
            QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
    }
}

void exec(const QString& file, const QString& sql)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("BEGIN");
    db.exec(sql.toStdString());
    db.exec("COMMIT");
}

QString numbers(int from, int to)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) ").arg(from).arg(to);
}

void fillLarge(const QString& db)
{
    exec(db + "/Ziaci.db", numbers(0, 1999) + "INSERT INTO ZIACI (IDX, MENO, PRIEZV, TRIEDA, HESLO) "
                                             "SELECT i, 'Ján', 'Novák ' || i, '1.A', '' FROM n");
    exec(db + "/Test.db", numbers(1, 500) + "INSERT INTO TEST (IDX, NAZOV) SELECT i, 'Test ' || i FROM n");
    exec(db + "/TestObs.db", numbers(1, 10000) + "INSERT INTO TESTOBS (IDX, TIDX, ZIDX, SMERODP, BODY) "
                                                "SELECT i, (i - 1) / 20 + 1, i % 160 + 1, i % 2, 2 FROM n");
    exec(db + "/Vysl.db", numbers(1, 100000) + "INSERT INTO VYSL (IDX, TEST, ZIAK, CAS_START, CAS_STOP, BODY, POCSPR, BODY_ALL) "
                                              "SELECT i, i % 500 + 1, i % 2000, '2026-01-05T08:00:00', "
                                              "'2026-01-05T08:10:00', 30, 15, 40 FROM n");
    exec(db + "/TestLog.db", numbers(1, 1000000) + "INSERT INTO TESTLOG (IDX, TIDX, QUEST, ODP, HODN, DIR, ZIDX) "
                                                  "SELECT i, (i - 1) / 10 + 1, 'H2SO4', 'H&SO[', 1, 0, i % 160 + 1 FROM n");
    exec(db + "/Zluc.db", numbers(161, 32767) + "INSERT INTO ZLUC (IDX, KIDX, VZOREC, NAZOV, X1, X2) "
                                               "SELECT i, i % 8 + 1, 'H2SO4', 'kyselina sírová ' || i, 1, -2 FROM n");
}

// A program directory with the shipped tables, or with the large ones; made once per run.
QString programDir(Tables tables)
{
    static QTemporaryDir dirs[2];
    static bool made[2] = {false, false};
    const QString path = dirs[tables].path() + QStringLiteral("/torva/");
    if (!made[tables]) {
        copyDir(QStringLiteral(TORVA_PROGRAM_DIR), path);
        if (tables == Large)
            fillLarge(path + QStringLiteral("DB"));
        made[tables] = true;
    }
    return path;
}

void startUp()
{
    if (!CreateForms())
        std::abort();
    FMain->Show();
    QCoreApplication::processEvents();
    FMain->repaint();
}

void shutDown()
{
    FMain->Hide();
    Application().DestroyForms();
    QCoreApplication::processEvents();
}

// Peak memory of a fresh process that starts up once, in megabytes: the median of three.
double peakMegabytes(const QString& dir)
{
    std::vector<double> peaks;
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-start-up"), dir});
        child.waitForFinished(60000);
        peaks.push_back(QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble() / 1024.0);
    }
    std::sort(peaks.begin(), peaks.end());
    return peaks[1];
}

void BM_StartUp(benchmark::State& state)
{
    const QString dir = programDir(Tables(state.range(0)));
    SetExeName(dir + QStringLiteral("torva"));
    Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    for (auto _ : state) {
        startUp();
        state.PauseTiming();
        shutDown();
        state.ResumeTiming();
    }
    SetExeName(QString());
    state.counters["peak_MB"] = peakMegabytes(dir);
    state.SetLabel(state.range(0) == Shipped ? "shipped tables" : "large tables");
}

}  // namespace

BENCHMARK(BM_StartUp)->Arg(Shipped)->Arg(Large)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--measure-start-up") {
        SetExeName(QString::fromLocal8Bit(argv[2]) + QStringLiteral("torva"));
        startUp();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        shutDown();
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
