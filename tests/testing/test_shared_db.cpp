// Several programs on one DB directory: real processes (tests/driver) run the test runner and
// the scoring on the same table files as this one.

#include "core/Ucommon.h"
#include "platform/db/Database.h"
#include "support/DriverProcess.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"
#include "test_run_support.h"
#include "testing/Utest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// One driver process running the real test runner on the DB directory.
class Driver : public DriverProcess {
public:
    explicit Driver(const QString& dbPath) : DriverProcess(QStringLiteral(TORVA_DRIVER), {QStringLiteral("run"), dbPath}) {}
};

class SharedDb : public RunTest {};

// Test 1 asks, in this order: the formula of H2SO4 (3 points), the name of NaCl (2 points),
// the formula of H2O (1 point).
struct Taker {
    int student;
    QStringList typed;
    int body;
    int pocspr;
    std::vector<int> hodn;
};

// Two programs take test 1 at once, their steps interleaved in a different order each round,
// with a step back and forth now and then: each run's log holds its own answers in order.
TEST_F(SharedDb, TwoProgramsTakingATestAtOnceKeepEachAnswerInItsOwnRun)
{
    insert("ZIACI.DB", {{"IDX", 1}, {"MENO", "Eva"}});
    const Taker takers[2] = {
        {0, {"H2SO4", "chlorid sodny", "H2O"}, 6, 3, {3, 2, 1}},
        {1, {"H2SO4", "chlorid", "H2O2"}, 3, 1, {3, 0, 0}},
    };
    Driver a(dir.DbPath());
    Driver b(dir.DbPath());
    Driver* drivers[2] = {&a, &b};
    std::map<int, int> studentOfResult;
    constexpr int Rounds = 6;
    for (int round = 0; round < Rounds; ++round) {
        const int first = round % 2;
        const int order[2] = {first, 1 - first};
        // Both programs get the step before either is waited for, so their writes overlap.
        const auto step = [&](const std::function<QString(int)>& command) {
            for (int who : order)
                drivers[who]->post(command(who));
            QString answers[2];
            for (int who : order)
                answers[who] = drivers[who]->reply();
            return std::vector<QString>{answers[0], answers[1]};
        };
        const auto same = [](const char* command) { return [command](int) { return QString::fromLatin1(command); }; };
        step([&](int who) { return QStringLiteral("start %1 1").arg(takers[who].student); });
        for (int q = 0; q < 3; ++q) {
            step([&](int who) { return QStringLiteral("type ") + takers[who].typed[q]; });
            if (q == 1 && round % 3 == 0) {
                step(same("prior"));
                step(same("next"));
            }
            if (q < 2)
                step(same("next"));
        }
        const std::vector<QString> finished = step(same("finish"));
        for (int who : {0, 1}) {
            const int result = finished[size_t(who)].mid(3).toInt();
            EXPECT_FALSE(studentOfResult.count(result)) << "result " << result << " taken twice";
            studentOfResult[result] = who;
        }
    }

    const std::vector<StoredResult> stored = results();
    ASSERT_EQ(stored.size(), size_t(2 * Rounds));
    const std::vector<StoredAnswer> log = answers();
    EXPECT_EQ(log.size(), size_t(2 * Rounds * 3));
    for (const StoredResult& result : stored) {
        ASSERT_TRUE(studentOfResult.count(result.idx));
        const Taker& taker = takers[studentOfResult[result.idx]];
        EXPECT_EQ(result.ziak, taker.student);
        EXPECT_EQ(result.test, 1);
        EXPECT_TRUE(result.stop.isValid());
        EXPECT_EQ(result.body, taker.body) << "result " << result.idx;
        EXPECT_EQ(result.pocspr, taker.pocspr) << "result " << result.idx;
        EXPECT_EQ(result.bodyAll, 6) << "result " << result.idx;
        std::vector<StoredAnswer> own;
        for (const StoredAnswer& row : log)
            if (row.tidx == result.idx)
                own.push_back(row);
        ASSERT_EQ(own.size(), size_t(3)) << "result " << result.idx;
        const int compounds[3] = {1, 2, 3};
        for (int q = 0; q < 3; ++q) {
            EXPECT_EQ(own[size_t(q)].zidx, compounds[q]) << "result " << result.idx << " question " << q + 1;
            EXPECT_EQ(own[size_t(q)].odp, FormulaToDisplay(taker.typed[q])) << "result " << result.idx;
            EXPECT_EQ(own[size_t(q)].hodn, taker.hodn[size_t(q)]) << "result " << result.idx;
        }
    }
}

// A class starting test 1 at the teacher's word: every program asks at the same moment, and
// each then answers with the others' answers in between. Every run starts, and its log holds
// its own answers and nothing else.
TEST_F(SharedDb, ManyProgramsStartingATestAtOnceAllStartAndKeepTheirAnswers)
{
    constexpr int ClassSize = 10;
    std::vector<std::unique_ptr<Driver>> drivers;
    for (int i = 0; i < ClassSize; ++i)
        drivers.push_back(std::make_unique<Driver>(dir.DbPath()));
    for (auto& driver : drivers)
        driver->post(QStringLiteral("start 0 1"));
    for (auto& driver : drivers)
        driver->reply();
    const auto typed = [](int who, int q) { return QStringLiteral("H%1O%2").arg(who + 1).arg(q + 1); };
    for (int q = 0; q < 3; ++q) {
        for (int who = 0; who < ClassSize; ++who)
            drivers[size_t(who)]->post(QStringLiteral("type ") + typed(who, q));
        for (auto& driver : drivers)
            driver->reply();
        if (q == 2)
            break;
        for (auto& driver : drivers)
            driver->post(QStringLiteral("next"));
        for (auto& driver : drivers)
            driver->reply();
    }
    std::map<int, int> takerOfResult;
    for (auto& driver : drivers)
        driver->post(QStringLiteral("finish"));
    for (int who = 0; who < ClassSize; ++who)
        takerOfResult[drivers[size_t(who)]->reply().mid(3).toInt()] = who;
    ASSERT_EQ(takerOfResult.size(), size_t(ClassSize));

    const std::vector<StoredAnswer> log = answers();
    EXPECT_EQ(log.size(), size_t(3 * ClassSize));
    for (const auto& [result, who] : takerOfResult) {
        QStringList own;
        for (const StoredAnswer& row : log)
            if (row.tidx == result)
                own << row.odp;
        EXPECT_EQ(own, QStringList({FormulaToDisplay(typed(who, 0)), FormulaToDisplay(typed(who, 1)),
                                    FormulaToDisplay(typed(who, 2))}))
            << "result " << result;
    }
}

// An answer writes the log alone: while another program holds every other table for writing
// (the teacher saving the catalogue, a class handing in), a student's answers are stored.
TEST_F(SharedDb, AnswerIsStoredWhileAnotherProgramWritesEveryOtherTable)
{
    Driver student(dir.DbPath());
    student.post(QStringLiteral("start 0 1"));
    student.reply();
    std::vector<std::unique_ptr<SQLite::Database>> writers;
    for (const char* file : {"Katg.db", "Test.db", "TestObs.db", "Vysl.db", "Ziaci.db", "Zluc.db"}) {
        writers.push_back(std::make_unique<SQLite::Database>(QDir(dir.DbPath()).filePath(QLatin1String(file)).toStdString(),
                                                             SQLite::OPEN_READWRITE));
        writers.back()->exec("BEGIN IMMEDIATE");
    }
    for (const char* answer : {"type H2SO4", "next", "type chlorid sodny", "next", "prior"}) {
        student.post(QLatin1String(answer));
        student.reply();
    }
    writers.clear();
    student.post(QStringLiteral("finish"));
    const int result = student.reply().mid(3).toInt();
    QStringList stored;
    for (const StoredAnswer& row : answers())
        if (row.tidx == result)
            stored << row.odp;
    EXPECT_EQ(stored, QStringList({FormulaToDisplay(QStringLiteral("H2SO4")), QStringLiteral("chlorid sodny"), QString()}));
}

// Another program holds the log longer than this one waits: "Ďalšia" says so and stores
// nothing, the student stays on the question with the answer typed, and once the log is free
// the same step stores the answer and the next question.
TEST_F(SharedDb, AnswerThatCannotBeStoredStaysTypedUntilItIsStored)
{
    DriverProcess other(QStringLiteral(TORVA_DRIVER), {QStringLiteral("edit"), dir.DbPath()});
    TDatabase::Require(QStringLiteral("DBCHEM")).SetBusyTimeoutMs(100);
    const QString h2so4 = FormulaToDisplay(QStringLiteral("H2SO4"));
    auto script = ModalScript::Arm({
        [&](TForm& f) {
            ModalScript::typeText(f, "EForm", QStringLiteral("H2SO4"));
            other.command(QStringLiteral("hold TESTLOG"));
            ModalScript::click(f, "BBNext");
            EXPECT_EQ(ModalScript::text(f, "LQNum"), "1");
            EXPECT_EQ(ModalScript::text(f, "DBEQuestion"), "kyselina sírová");
            EXPECT_EQ(ModalScript::text(f, "EForm"), h2so4);
            other.command(QStringLiteral("release"));
            ModalScript::click(f, "BBNext");
            EXPECT_EQ(ModalScript::text(f, "LQNum"), "2");
            ModalScript::click(f, "BitBtn3");
        },
        [](TForm& box) {
            EXPECT_TRUE(ModalScript::messageText(box).contains(QStringLiteral("tabuľku používa iný program")))
                << ModalScript::messageText(box).toStdString();
            ModalScript::answer(box, IDOK);
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    test->Execute(Student, 1);
    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].odp, h2so4);
    EXPECT_EQ(log[1].zidx, 2);
    EXPECT_EQ(results().at(0).pocspr, 1);
}

// --- a scoring killed in the middle of its commit ---------------------------------------

struct ScoringState {
    bool integrity = true;
    std::vector<int> hodn;
    bool scored = false;    // the totals are there
    int body = 0, pocspr = 0, bodyAll = 0;
};

ScoringState readState(const QString& dbPath)
{
    ScoringState state;
    for (const QString& file : QDir(dbPath).entryList({QStringLiteral("*.db")}, QDir::Files)) {
        SQLite::Database db(QDir(dbPath).filePath(file).toStdString(), SQLite::OPEN_READWRITE);
        state.integrity = state.integrity && db.execAndGet("PRAGMA integrity_check").getString() == "ok";
    }
    SQLite::Database log(QDir(dbPath).filePath(QStringLiteral("TestLog.db")).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(log, "SELECT HODN FROM TESTLOG WHERE TIDX = 1 ORDER BY IDX");
    while (rows.executeStep())
        state.hodn.push_back(rows.getColumn(0).getInt());
    SQLite::Database vysl(QDir(dbPath).filePath(QStringLiteral("Vysl.db")).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement result(vysl, "SELECT BODY, POCSPR, BODY_ALL FROM VYSL WHERE IDX = 1");
    if (result.executeStep()) {
        state.scored = !result.getColumn(0).isNull();
        state.body = result.getColumn(0).getInt();
        state.pocspr = result.getColumn(1).getInt();
        state.bodyAll = result.getColumn(2).getInt();
    }
    return state;
}

void copyDirectory(const QString& from, const QString& to)
{
    for (const QString& file : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)));
}

// The scoring process is ended before each write, sync, truncation and deletion of its commit
// in turn; reopened, the run is wholly scored or wholly unscored, and every table is sound.
TEST(SharedDbKill, ScoringKilledAtEachStepOfItsCommitLandsWholeOrNotAtAll)
{
    ProgramDir pristine;
    pristine.Connect();
    for (const Compound& c : Compounds)
        InsertRow("ZLUC.DB", {{"IDX", c.idx}, {"KIDX", 1}, {"VZOREC", c.formula}, {"NAZOV", QString::fromUtf8(c.name)}});
    InsertRow("VYSL.DB", {{"IDX", 1}, {"TEST", 1}, {"ZIAK", 0}});
    InsertRow("TESTLOG.DB", {{"IDX", 1}, {"TIDX", 1}, {"ODP", FormulaToDisplay("H2SO4")}, {"HODN", 3}, {"DIR", false}, {"ZIDX", 1}});
    InsertRow("TESTLOG.DB", {{"IDX", 2}, {"TIDX", 1}, {"ODP", "chlorid"}, {"HODN", 2}, {"DIR", true}, {"ZIDX", 2}});
    InsertRow("TESTLOG.DB", {{"IDX", 3}, {"TIDX", 1}, {"ODP", FormulaToDisplay("H2O")}, {"HODN", 1}, {"DIR", false}, {"ZIDX", 3}});
    pristine.Disconnect();

    const std::vector<int> unscored{3, 2, 1};
    const std::vector<int> scored{3, 0, 1};
    int killedUnscored = 0;
    int killedScored = 0;
    bool finished = false;
    for (int n = 1; n <= 200 && !finished; ++n) {
        QTemporaryDir copy;
        copyDirectory(pristine.DbPath(), copy.path());
        const int exitCode = QProcess::execute(QStringLiteral(TORVA_DRIVER),
                                               {QStringLiteral("score"), copy.path(), QStringLiteral("1"), QString::number(n)});
        ASSERT_TRUE(exitCode == 0 || exitCode == 42) << "step " << n << ": exit code " << exitCode;
        finished = exitCode == 0;
        const ScoringState state = readState(copy.path());
        EXPECT_TRUE(state.integrity) << "step " << n;
        if (state.scored) {
            EXPECT_EQ(state.hodn, scored) << "step " << n;
            EXPECT_EQ(state.body, 4) << "step " << n;
            EXPECT_EQ(state.pocspr, 2) << "step " << n;
            EXPECT_EQ(state.bodyAll, 6) << "step " << n;
            killedScored += finished ? 0 : 1;
        } else {
            EXPECT_FALSE(finished) << "step " << n;
            EXPECT_EQ(state.hodn, unscored) << "step " << n;
            ++killedUnscored;
        }
    }
    EXPECT_TRUE(finished);
    // Kills fell on both sides of the moment the commit holds.
    EXPECT_GT(killedUnscored, 0);
    EXPECT_GT(killedScored, 0);
}

}  // namespace
