// The DB directory on a network folder, where every call on a file is a round trip (2 ms a
// sync, 0.3 ms an open, close, stat, access, unlink, truncate or lock, 0.1 ms a read or write).
// Each case runs the program's own work and, on the same folder, SQLite's floor for the same
// rows; it reports the calls per operation and the ratio to the floor. Argument 0 runs the
// same locally (the calls counted, not delayed).
//   BM_Answer      "Ďalšia" after a typed answer: floor, one commit on the log file alone
//                  holding the answer and the next question's row. Target: ratio <= 1.5.
//   BM_StartRun    the start of a run: floor, the result row and the first log row, each one
//                  commit on its file alone, after the test's questions are read.
//   BM_HandIn      the end of a run, scored: floor, one commit across the log and the results.
//   BM_StartUp     the start-up's forms on the shipped tables; compared is the time that the
//                  latency adds, with the floor's: one connection that attaches the seven
//                  tables and reads each one's columns and first 20 rows in one read
//                  transaction. Target: ratio <= 1.5.
//   BM_ClassStart  30 programs (tests/driver processes) on one folder start test 1 at once and
//                  answer: all must start, none waiting past the busy timeout.

#include "BenchDb.h"
#include "app/Forms.h"
#include "core/Tables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "support/NetworkFolder.h"
#include "testing/Urcform.h"
#include "testing/Utest.h"
#include "testing/Utestc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Questions = 20;
constexpr int ClassSize = 30;
// As long as the program waits for another program's lock.
constexpr int BusyTimeoutMs = 10000;

// Every folder of the run lies below this one, which is on the network.
QString networkRoot()
{
    static QTemporaryDir root;
    return root.path();
}

// A fresh program directory on the folder: the shipped tables, a student and test 1.
QString freshProgramDir()
{
    static int made = 0;
    const QString dir = networkRoot() + QStringLiteral("/torva%1/").arg(++made);
    const bool delaying = network_folder::Delaying();
    network_folder::SetDelaying(false);
    QDir().mkpath(dir + QStringLiteral("DB"));
    const QDir shipped(QStringLiteral(TORVA_PROGRAM_DIR) + QStringLiteral("/DB"));
    for (const QString& name : shipped.entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::copy(shipped.filePath(name), dir + QStringLiteral("DB/") + name);
    for (const char* asset : {"cearidx.ttf", "Zluc.hlp"})
        QFile::copy(QStringLiteral(TORVA_PROGRAM_DIR "/") + QLatin1String(asset), dir + QLatin1String(asset));
    const auto exec = [&](const char* file, const QString& sql) {
        SQLite::Database db((dir + QStringLiteral("DB/") + QLatin1String(file)).toStdString(), SQLite::OPEN_READWRITE);
        db.exec(sql.toStdString());
    };
    exec("Ziaci.db", QStringLiteral("INSERT INTO ZIACI (IDX, MENO, PRIEZV, TRIEDA, HESLO) VALUES (0, 'Ján', 'Novák', '1.A', '')"));
    exec("Test.db", QStringLiteral("INSERT INTO TEST (IDX, NAZOV) VALUES (1, 'Kyseliny')"));
    exec("TestObs.db", QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO TESTOBS (IDX, TIDX, ZIDX, SMERODP, BODY) SELECT i, 1, i, i % 2, 2 FROM n")
                           .arg(Questions));
    network_folder::SetDelaying(delaying);
    return dir;
}

// Counts and time of the measured steps only.
class Meter {
public:
    template <class Fn>
    void Measure(Fn&& fn)
    {
        const network_folder::Counts before = network_folder::Read();
        QElapsedTimer timer;
        timer.start();
        fn();
        m_ms += double(timer.nsecsElapsed()) / 1e6;
        const network_folder::Counts after = network_folder::Read();
        m_syncs += after.syncs - before.syncs;
        m_locks += after.locks - before.locks;
        m_calls += after.Calls() - before.Calls();
        ++m_runs;
    }
    double Ms() const { return m_ms / m_runs; }
    double Syncs() const { return double(m_syncs) / m_runs; }
    double Locks() const { return double(m_locks) / m_runs; }
    double Calls() const { return double(m_calls) / m_runs; }

private:
    double m_ms = 0;
    long m_syncs = 0, m_locks = 0, m_calls = 0;
    int m_runs = 0;
};

void report(benchmark::State& state, const Meter& program, const Meter& floor)
{
    state.counters["ms"] = program.Ms();
    state.counters["syncs"] = program.Syncs();
    state.counters["locks"] = program.Locks();
    state.counters["calls"] = program.Calls();
    state.counters["floor_ms"] = floor.Ms();
    state.counters["floor_syncs"] = floor.Syncs();
    state.counters["floor_locks"] = floor.Locks();
    state.counters["floor_calls"] = floor.Calls();
    state.counters["ratio"] = program.Ms() / floor.Ms();
    state.SetLabel(state.range(0) ? "network folder" : "local");
}

// A connection to one or more table files as SQLite would be used at its cheapest: full sync,
// rollback journal, the first file as the main database.
std::unique_ptr<SQLite::Database> floorConnection(const QString& db, std::initializer_list<const char*> files)
{
    auto it = files.begin();
    auto connection = std::make_unique<SQLite::Database>((db + QLatin1Char('/') + QLatin1String(*it)).toStdString(),
                                                         SQLite::OPEN_READWRITE);
    connection->setBusyTimeout(BusyTimeoutMs);
    connection->exec("PRAGMA synchronous = FULL");
    for (++it; it != files.end(); ++it) {
        const QString schema = QString::fromLatin1(*it).section(QLatin1Char('.'), 0, 0).toUpper();
        connection->exec(("ATTACH '" + db + QLatin1Char('/') + QLatin1String(*it) + "' AS " + schema).toStdString());
        connection->exec(("PRAGMA " + schema + ".synchronous = FULL").toStdString());
    }
    return connection;
}

// The runner as the program creates it, on a connected DBCHEM.
struct Runner {
    explicit Runner(const QString& dir)
    {
        SetExeName(dir + QStringLiteral("torva"));
        database.DatabaseName = QStringLiteral("DBCHEM");
        database.Params << QStringLiteral("PATH=") + dir + QStringLiteral("DB");
        database.Tables = tables::Files();
        database.Open();
        make(FTestConfirm);
        make(FResultConfirm);
        make(FTest);
    }
    ~Runner()
    {
        TForm::DestroyForm(FTest);
        TForm::DestroyForm(FResultConfirm);
        TForm::DestroyForm(FTestConfirm);
        database.Close();
        SetExeName(QString());
    }
    template <class T>
    static void make(T*& global)
    {
        global = new T();
        global->DoCreate();
    }
    void Answer(const char* text)
    {
        FTest->TTestLog->Edit();
        FTest->TTestLog->FieldByName(QStringLiteral("ODP")).SetAsString(QString::fromUtf8(text));
    }
    void HandIn()
    {
        auto script = ModalScript::Arm({[](TForm& f) { ModalScript::click(f, QStringLiteral("BBNo")); }});
        FTest->CompleteRun();
    }
    TDatabase database;
};

void BM_Answer(benchmark::State& state)
{
    network_folder::SetDelaying(state.range(0) != 0);
    const QString dir = freshProgramDir();
    Meter program, floor;
    {
        Runner runner(dir);
        FTest->StartRun(0, 1);
        int question = 1;
        for (auto _ : state) {
            runner.Answer("H&SO[");
            program.Measure([] { FTest->BBNextClick(); });
            if (++question == Questions) {
                state.PauseTiming();
                runner.HandIn();
                FTest->StartRun(0, 1);
                question = 1;
                state.ResumeTiming();
            }
        }
        runner.HandIn();
    }
    auto log = floorConnection(dir + QStringLiteral("DB"), {"TestLog.db"});
    SQLite::Statement answer(*log, "UPDATE TESTLOG SET ODP = ? WHERE IDX = ?");
    SQLite::Statement next(*log, "INSERT INTO TESTLOG (IDX, TIDX, QUEST, ODP, HODN, DIR, ZIDX) "
                                 "VALUES ((SELECT IFNULL(MAX(IDX), 0) + 1 FROM TESTLOG), 999, 'H2SO4', '', 2, 0, 1)");
    for (int i = 0; i < 50; ++i)
        floor.Measure([&] {
            log->exec("BEGIN IMMEDIATE");
            answer.reset();
            answer.bind(1, "H&SO[");
            answer.bind(2, int(log->execAndGet("SELECT MAX(IDX) FROM TESTLOG").getInt()));
            answer.exec();
            next.reset();
            next.exec();
            log->exec("COMMIT");
        });
    report(state, program, floor);
}

void BM_StartRun(benchmark::State& state)
{
    network_folder::SetDelaying(state.range(0) != 0);
    const QString dir = freshProgramDir();
    Meter program, floor;
    {
        Runner runner(dir);
        for (auto _ : state) {
            program.Measure([] { FTest->StartRun(0, 1); });
            state.PauseTiming();
            runner.HandIn();
            state.ResumeTiming();
        }
    }
    const QString db = dir + QStringLiteral("DB");
    auto questions = floorConnection(db, {"TestObs.db", "Zluc.db"});
    auto results = floorConnection(db, {"Vysl.db"});
    auto log = floorConnection(db, {"TestLog.db"});
    for (int i = 0; i < 20; ++i)
        floor.Measure([&] {
            questions->exec("BEGIN");
            SQLite::Statement read(*questions, "SELECT * FROM TESTOBS, ZLUC WHERE TIDX = 1 AND ZLUC.IDX = ZIDX");
            while (read.executeStep()) {
            }
            read.reset();
            questions->exec("COMMIT");
            results->exec("INSERT INTO VYSL (IDX, TEST, ZIAK, CAS_START) "
                          "VALUES ((SELECT IFNULL(MAX(IDX), 0) + 1 FROM VYSL), 1, 0, '2026-12-31T08:00:00')");
            log->exec("INSERT INTO TESTLOG (IDX, TIDX, QUEST, ODP, HODN, DIR, ZIDX) "
                      "VALUES ((SELECT IFNULL(MAX(IDX), 0) + 1 FROM TESTLOG), 999, 'H2SO4', '', 2, 0, 1)");
        });
    report(state, program, floor);
}

void BM_HandIn(benchmark::State& state)
{
    network_folder::SetDelaying(state.range(0) != 0);
    const QString dir = freshProgramDir();
    Meter program, floor;
    int run = 0;
    {
        Runner runner(dir);
        for (auto _ : state) {
            state.PauseTiming();
            FTest->StartRun(0, 1);
            for (int q = 1; q < Questions; ++q) {
                runner.Answer(q % 2 ? "H&SO[" : "x");
                FTest->BBNextClick();
            }
            state.ResumeTiming();
            program.Measure([&] { runner.HandIn(); });
            run = FTest->TVysledky->FieldByName(QStringLiteral("IDX")).AsInteger();
        }
    }
    // The floor scores the last run again: every answer's points and the totals in one commit.
    SQLite::Database connection((dir + QStringLiteral("DB/") + TDatabase::MainFileName).toStdString(),
                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    connection.setBusyTimeout(BusyTimeoutMs);
    for (const char* file : {"TestLog", "Vysl", "Zluc"}) {
        connection.exec(("ATTACH '" + dir + "DB/" + file + ".db' AS " + QString::fromLatin1(file).toUpper()).toStdString());
        connection.exec(("PRAGMA " + QString::fromLatin1(file).toUpper() + ".synchronous = FULL").toStdString());
    }
    connection.exec("PRAGMA main.synchronous = FULL");
    const std::string idx = std::to_string(run);
    for (int i = 0; i < 20; ++i) {
        // Unscored again, as the program's run was before its hand-in.
        connection.exec("UPDATE TESTLOG SET HODN = 2 WHERE TIDX = " + idx);
        const std::string stop = "'2026-12-31T08:" + std::to_string(10 + i) + ":00'";
        floor.Measure([&] {
            connection.exec("BEGIN");
            connection.exec("UPDATE VYSL SET CAS_STOP = " + stop + " WHERE IDX = " + idx);
            connection.exec("UPDATE TESTLOG SET HODN = CASE WHEN ODP = (SELECT VZOREC FROM ZLUC WHERE ZLUC.IDX = ZIDX) "
                            "THEN HODN ELSE 0 END WHERE TIDX = " + idx);
            connection.exec("UPDATE VYSL SET BODY = (SELECT SUM(HODN) FROM TESTLOG WHERE TIDX = " + idx
                            + "), POCSPR = 1, BODY_ALL = 40 WHERE IDX = " + idx);
            connection.exec("COMMIT");
        });
    }
    report(state, program, floor);
}

// Start-up: the latency added is what the folder costs; compared with what it adds to the floor.
void BM_StartUp(benchmark::State& state)
{
    const QString dir = freshProgramDir();
    const auto startUp = [&] {
        SetExeName(dir + QStringLiteral("torva"));
        if (!CreateForms())
            std::abort();
        FMain->Show();
        QCoreApplication::processEvents();
    };
    const auto shutDown = [] {
        FMain->Hide();
        Application().DestroyForms();
        QCoreApplication::processEvents();
        SetExeName(QString());
    };
    const auto floorOpen = [&] {
        SQLite::Database connection((dir + QStringLiteral("DB/") + TDatabase::MainFileName).toStdString(),
                                    SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const char* file : {"Katg", "Test", "TestLog", "TestObs", "Vysl", "Ziaci", "Zluc"})
            connection.exec(("ATTACH '" + dir + "DB/" + file + ".db' AS " + QString::fromLatin1(file).toUpper()).toStdString());
        connection.exec("BEGIN");
        for (const char* table : {"KATG", "TEST", "TESTLOG", "TESTOBS", "VYSL", "ZIACI", "ZLUC"}) {
            SQLite::Statement columns(connection, std::string("PRAGMA ") + table + ".table_info(" + table + ")");
            while (columns.executeStep()) {
            }
            SQLite::Statement rows(connection, std::string("SELECT * FROM ") + table + "." + table + " LIMIT 20");
            while (rows.executeStep()) {
            }
        }
        connection.exec("COMMIT");
    };
    Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    Meter local, network, floorLocal, floorNetwork;
    for (auto _ : state) {
        for (const bool delaying : {false, true}) {
            network_folder::SetDelaying(delaying);
            (delaying ? network : local).Measure(startUp);
            state.PauseTiming();
            shutDown();
            (delaying ? floorNetwork : floorLocal).Measure(floorOpen);
            state.ResumeTiming();
        }
    }
    network_folder::SetDelaying(true);
    const double added = network.Ms() - local.Ms();
    const double floorAdded = floorNetwork.Ms() - floorLocal.Ms();
    state.counters["ms_local"] = local.Ms();
    state.counters["added_ms"] = added;
    state.counters["calls"] = network.Calls();
    state.counters["locks"] = network.Locks();
    state.counters["floor_added_ms"] = floorAdded;
    state.counters["floor_calls"] = floorNetwork.Calls();
    state.counters["floor_locks"] = floorNetwork.Locks();
    state.counters["ratio"] = added / floorAdded;
}

// --- a class of programs --------------------------------------------------------------------

struct Student {
    std::unique_ptr<QProcess> process;
    QString Ask(const QString& line, int timeoutMs = 60000)
    {
        process->write((line + QLatin1Char('\n')).toUtf8());
        process->waitForBytesWritten();
        return Answer(timeoutMs);
    }
    QString Answer(int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!process->canReadLine() && timer.elapsed() < timeoutMs)
            process->waitForReadyRead(100);
        return QString::fromUtf8(process->readLine()).trimmed();
    }
};

void BM_ClassStart(benchmark::State& state)
{
    const bool network = state.range(0) != 0;
    double medianWait = 0, longestWait = 0, errors = 0, wrongLogs = 0;
    int passes = 0;
    for (auto _ : state) {
        const QString dir = freshProgramDir();
        std::vector<Student> students(ClassSize);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (network)
            environment.insert(QStringLiteral("TORVA_NETWORK_FOLDER"), networkRoot());
        for (Student& student : students) {
            student.process = std::make_unique<QProcess>();
            student.process->setProcessEnvironment(environment);
            student.process->start(QStringLiteral(TORVA_DRIVER), {QStringLiteral("run"), dir + QStringLiteral("DB")});
        }
        for (Student& student : students)
            if (student.Answer() != QLatin1String("ready"))
                ++errors;
        // The teacher says "start": every program asks at the same moment.
        std::vector<double> waits;
        std::vector<QElapsedTimer> timers(students.size());
        for (size_t i = 0; i < students.size(); ++i) {
            timers[i].start();
            students[i].process->write("start 0 1\n");
        }
        for (size_t i = 0; i < students.size(); ++i) {
            const QString answer = students[i].Answer();
            waits.push_back(double(timers[i].elapsed()));
            if (answer != QLatin1String("ok"))
                ++errors;
        }
        // Each answers five questions and hands in; the rounds interleave across programs.
        for (int q = 0; q < 5; ++q)
            for (Student& student : students) {
                errors += student.Ask(QStringLiteral("type H2SO4")) != QLatin1String("ok");
                errors += student.Ask(QStringLiteral("next")) != QLatin1String("ok");
            }
        std::vector<int> runs;
        for (Student& student : students) {
            const QString answer = student.Ask(QStringLiteral("finish"));
            errors += !answer.startsWith(QLatin1String("ok "));
            runs.push_back(answer.mid(3).toInt());
            student.process->write("quit\n");
        }
        for (Student& student : students)
            student.process->waitForFinished(30000);
        // Every answer kept under its own run: six log rows a run, one typed answer each.
        SQLite::Database log((dir + QStringLiteral("DB/TestLog.db")).toStdString());
        for (int run : runs) {
            SQLite::Statement rows(log, "SELECT COUNT(*), SUM(ODP <> '') FROM TESTLOG WHERE TIDX = ?");
            rows.bind(1, run);
            rows.executeStep();
            wrongLogs += rows.getColumn(0).getInt() != 6 || rows.getColumn(1).getInt() != 5;
        }
        std::sort(waits.begin(), waits.end());
        medianWait += waits[waits.size() / 2];
        longestWait = std::max(longestWait, waits.back());
        ++passes;
    }
    state.counters["median_start_ms"] = medianWait / passes;
    state.counters["longest_start_ms"] = longestWait;
    state.counters["errors"] = errors;
    state.counters["runs_wrong"] = wrongLogs;
    state.SetLabel(network ? "network folder" : "local");
}

}  // namespace

BENCHMARK(BM_Answer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_StartRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HandIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClassStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    UseOffscreenUnlessSet();
    network_folder::Install(networkRoot());
    QApplication app(argc, argv);
    ModalScript::Install();
    return RunBenchmarks(argc, argv);
}
