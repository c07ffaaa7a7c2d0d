/*
 * Tests how TEvaluate folds Slovak letters, judges single answers and scores a whole run, using
 * tables that a fixture fills before each database test. The fixtures build on each other: Tables
 * adds the compounds, and Scoring puts log and result rows on top. A test then lets TEvaluate open
 * the database by its name and reads the outcome back through the fixture's own connection. The
 * rows therefore have to be committed before an evaluator starts.
 */
#include "testing/Urc.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "support/CaseName.h"
#include "support/ProgramDir.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// ---- folding ----

TEST(FoldDiacritics, LowerCaseLettersOfTheTableLoseTheirMarks)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"áéíýóúčšťžňľĺď", "aeiyoucstznlld"},
        {"äôŕ", "äôŕ"},  // stay as they are
        {"ÁÉÍÝÓÚČŠŤŽŇĽĹĎÄÔŔ", "ÁÉÍÝÓÚČŠŤŽŇĽĹĎÄÔŔ"},
        {"kyselina sírová", "kyselina sirova"},
        {"päťoxid dusičný", "pätoxid dusicny"},
        {"", ""},
        {"H&SO[ 123 ?!", "H&SO[ 123 ?!"},
        {"ěřůő", "ěřůő"},  // letters of the code page outside the table
    };
    for (const auto& [text, folded] : pairs)
        EXPECT_EQ(TEvaluate::FoldDiacritics(QString::fromUtf8(text)), QString::fromUtf8(folded)) << text;
}

// ---- the tables ----

struct Compound {
    int idx;
    const char* formula;
    const char* name;
};

// The gaps between the indexes leave numbers such as 15, 25 and 41 free for compounds that do not
// exist. Compound 40 is stored with empty texts, so a right empty answer can be told from a
// compound not found.
const Compound Compounds[] = {
    {10, "H2SO4", "kyselina sírová"},  {20, "NaCl", "chlorid sodný"},
    {30, "Fe2O3", "oxid železitý"},    {40, "", ""},
    {50, "P2O5", "päťoxid fosforu"},   {60, "NaHCO3", "hydrogénuhličitan sodný"},
    {70, "NaNO3", "Čílsky liadok"},
};

class Tables : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = &program.Connect();
        TTransaction transaction(*db);
        for (const Compound& c : Compounds)
            sql("INSERT INTO ZLUC.ZLUC (IDX, KIDX, VZOREC, NAZOV) VALUES (?, 1, ?, ?)", c.idx, c.formula, c.name);
        transaction.Commit();
    }

    // Binds the arguments to the question marks from left to right, counting from 1; the comma
    // fold guarantees that order. In the insert above, the literal 1 takes no position, so idx,
    // formula and name become 1, 2 and 3.
    template <typename... Args>
    void sql(const char* text, const Args&... args)
    {
        // The statements name their tables with a schema, as in ZLUC.ZLUC, and SQLite resolves
        // those names when the statement is prepared, so attaching comes first.
        for (const char* table : {"ZLUC", "VYSL", "TESTLOG"})
            db->Attach(QString::fromLatin1(table));
        SQLite::Statement statement(db->Connection(), text);
        int position = 0;
        (bindOne(statement, ++position, args), ...);
        statement.exec();
    }
    static void bindOne(SQLite::Statement& statement, int position, int value) { statement.bind(position, value); }
    static void bindOne(SQLite::Statement& statement, int position, const char* value)
    {
        statement.bind(position, value);
    }

    ProgramDir program;
    TDatabase* db = nullptr;
};

// ---- judging one answer ----

struct AnswerCase {
    int idx;
    bool direction;  // true: the name is asked
    const char* answer;
    bool right;
};

class CheckAnswerTest : public Tables, public ::testing::WithParamInterface<AnswerCase> {};

QString Describe(const AnswerCase& c)
{
    const QString answer = QString::fromUtf8(c.answer);
    return QStringLiteral("compound %1 %2 '%3' %4")
        .arg(c.idx)
        .arg(c.direction ? QStringLiteral("name") : QStringLiteral("formula"))
        .arg(answer)
        .arg(c.right ? QStringLiteral("right") : QStringLiteral("wrong"));
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase. Otherwise a failure would show the raw bytes of the struct, pointer included.
void PrintTo(const AnswerCase& c, std::ostream* os) { PrintDescription(Describe(c), os); }

TEST_P(CheckAnswerTest, JudgesTheAnswer)
{
    const AnswerCase& c = GetParam();
    TEvaluate evaluate;
    evaluate.SetDatabase(QStringLiteral("DBCHEM"));
    EXPECT_EQ(evaluate.CheckAnswer(c.idx, c.direction, QString::fromUtf8(c.answer)), c.right)
        << c.idx << " " << c.direction << " '" << c.answer << "'";
}

// The stored H2SO4 matches with plain digits, with the signs & and [ in their place, or with a
// mixture. Letter case and outer spaces count: h&so[ and a leading space are both wrong. Fe&O&
// fails because its last sign stands for 2 where Fe2O3 has 3.
INSTANTIATE_TEST_SUITE_P(
    Formulas, CheckAnswerTest,
    ::testing::Values(AnswerCase{10, false, "H&SO[", true}, AnswerCase{10, false, "H2SO4", true},
                      AnswerCase{10, false, "H&SO4", true}, AnswerCase{10, false, "h&so[", false},
                      AnswerCase{10, false, "H&So[", false}, AnswerCase{10, false, " H&SO[", false},
                      AnswerCase{10, false, "H&SO[ ", false}, AnswerCase{10, false, "", false},
                      AnswerCase{30, false, "Fe&O@", true}, AnswerCase{30, false, "Fe&O&", false},
                      AnswerCase{40, false, "", true}, AnswerCase{40, false, " ", false},
                      AnswerCase{10, false, "kyselina sírová", false}),
    DescribedName());

// The expected results follow from folding both sides and then ignoring case for plain Latin
// letters only. CHLORID SODNY matches, but CHLORID SODNÝ keeps its Ý and fails. The ä is not
// folded: PäTOXID passes, patoxid and PÄTOXID do not. The stored Čílsky becomes Čilsky, so ČILSKY
// passes, while cilsky lacks the Č and ČÍLSKY keeps its Í.
INSTANTIATE_TEST_SUITE_P(
    Names, CheckAnswerTest,
    ::testing::Values(AnswerCase{20, true, "chlorid sodný", true}, AnswerCase{20, true, "chlorid sodny", true},
                      AnswerCase{20, true, "CHLORID SODNY", true}, AnswerCase{20, true, "ChLoRiD sOdNy", true},
                      AnswerCase{20, true, "CHLORID SODNÝ", false}, AnswerCase{20, true, "chlorid  sodný", false},
                      AnswerCase{20, true, "chlorid sodný ", false}, AnswerCase{20, true, " chlorid sodný", false},
                      AnswerCase{20, true, "chlorid sodn", false}, AnswerCase{20, true, "", false},
                      AnswerCase{30, true, "OXID ZELEZITY", true}, AnswerCase{30, true, "OXID ŽELEZITÝ", false},
                      AnswerCase{30, true, "oxid železitý", true}, AnswerCase{50, true, "pätoxid fosforu", true},
                      AnswerCase{50, true, "PäTOXID FOSFORU", true}, AnswerCase{50, true, "patoxid fosforu", false},
                      AnswerCase{50, true, "PÄTOXID FOSFORU", false}, AnswerCase{60, true, "hydrogenuhlicitan sodny", true},
                      AnswerCase{70, true, "Čilsky liadok", true}, AnswerCase{70, true, "ČILSKY LIADOK", true},
                      AnswerCase{70, true, "cilsky liadok", false}, AnswerCase{70, true, "ČÍLSKY LIADOK", false},
                      AnswerCase{40, true, "", true}, AnswerCase{20, true, "NaCl", false}),
    DescribedName());

// An empty answer is wrong here although it is right for compound 40: a compound that is not found
// must not pass as one with empty texts.
INSTANTIATE_TEST_SUITE_P(UnknownCompounds, CheckAnswerTest,
                         ::testing::Values(AnswerCase{15, true, "chlorid sodný", false},
                                           AnswerCase{15, false, "NaCl", false}, AnswerCase{0, false, "", false},
                                           AnswerCase{-1, true, "", false}, AnswerCase{999, false, "", false}),
                         DescribedName());

// One evaluator serves all the calls, because the point is what it may keep between them. Each
// refused answer would have been right for the compound found just before.
TEST_F(Tables, UnknownCompoundIsNeverJudgedAgainstTheLastOneFound)
{
    TEvaluate evaluate;
    evaluate.SetDatabase(QStringLiteral("DBCHEM"));
    ASSERT_TRUE(evaluate.CheckAnswer(20, true, QStringLiteral("chlorid sodný")));
    EXPECT_FALSE(evaluate.CheckAnswer(25, true, QStringLiteral("chlorid sodný")));
    EXPECT_FALSE(evaluate.CheckAnswer(25, false, QStringLiteral("NaCl")));
    ASSERT_TRUE(evaluate.CheckAnswer(40, false, QString()));
    EXPECT_FALSE(evaluate.CheckAnswer(41, false, QString()));
}

// ---- scoring a run ----

struct LogRow {
    int idx;
    int run;
    int compound;
    bool direction;
    const char* answer;
    int points;
};

// Run 1: two right, three wrong. Run 2: all right. Run 3: no rows. Run 4 has log rows but no
// result row.
const LogRow LogRows[] = {
    {1, 1, 10, false, "H&SO[", 3},        {2, 1, 20, true, "chlorid draselný", 2},
    {3, 1, 30, true, "oxid zelezity", 5}, {4, 1, 50, false, "P&O[", 4},
    {5, 2, 60, true, "HYDROGENUHLICITAN SODNY", 2}, {6, 2, 10, false, "H2SO4", 1},
    {7, 1, 99, false, "", 1},  // a compound deleted since the run
    {8, 4, 20, true, "zle", 5},
};

class Scoring : public Tables {
protected:
    void SetUp() override
    {
        // The base sets db and inserts the compounds, so it has to run before the first sql call
        // here.
        Tables::SetUp();
        TTransaction transaction(*db);
        for (const LogRow& row : LogRows)
            sql("INSERT INTO TESTLOG.TESTLOG (IDX, TIDX, QUEST, ODP, HODN, DIR, ZIDX) VALUES (?, ?, '', ?, ?, ?, ?)",
                row.idx, row.run, row.answer, row.points, row.direction ? 1 : 0, row.compound);
        // Totals that scoring must overwrite, so that a written 0 shows.
        for (const int run : {1, 2, 3})
            sql("INSERT INTO VYSL.VYSL (IDX, TEST, ZIAK, BODY, POCSPR, BODY_ALL) VALUES (?, -1, 0, 99, 99, 99)", run);
        transaction.Commit();
    }

    // Covers the log rows of all runs, so a test also notices points changed in a run it did not
    // score.
    std::map<int, int> points()
    {
        std::map<int, int> result;
        SQLite::Statement query(db->Connection(), "SELECT IDX, HODN FROM TESTLOG.TESTLOG");
        while (query.executeStep())
            result[query.getColumn(0).getInt()] = query.getColumn(1).getInt();
        return result;
    }
    // BODY_ALL, BODY, POCSPR of every result row.
    std::map<int, std::tuple<int, int, int>> totals()
    {
        std::map<int, std::tuple<int, int, int>> result;
        SQLite::Statement query(db->Connection(), "SELECT IDX, BODY_ALL, BODY, POCSPR FROM VYSL.VYSL");
        while (query.executeStep())
            result[query.getColumn(0).getInt()] = {query.getColumn(1).getInt(), query.getColumn(2).getInt(),
                                                   query.getColumn(3).getInt()};
        return result;
    }
    void evaluate(int run)
    {
        TEvaluate evaluator;
        evaluator.SetDatabase(QStringLiteral("DBCHEM"));
        evaluator.EvaluateTest(run);
    }
    // RAISE(ABORT) undoes only the refused UPDATE and leaves an open transaction open, so rows
    // written earlier disappear only if the evaluator rolls them back. SQLite takes the table name
    // after ON without a schema; the schema stands before the trigger's name.
    void refuseUpdates(const char* table, const char* when)
    {
        sql((std::string("CREATE TRIGGER ") + table + ".refuse BEFORE UPDATE ON " + table + " WHEN " + when
             + " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .c_str());
    }

    // Has to agree with the idx and points columns of LogRows.
    const std::map<int, int> pointsBefore{{1, 3}, {2, 2}, {3, 5}, {4, 4}, {5, 2}, {6, 1}, {7, 1}, {8, 5}};
};

TEST_F(Scoring, WrongAnswersLoseTheirPointsAndTotalsAreWritten)
{
    evaluate(1);
    // In run 1, rows 1 and 3 are right. Row 2 names another salt, row 4 gives P2O4 for P2O5, and
    // row 7 belongs to a compound that does not exist, so its empty answer is wrong too.
    EXPECT_EQ(points(), (std::map<int, int>{{1, 3}, {2, 0}, {3, 5}, {4, 0}, {5, 2}, {6, 1}, {7, 0}, {8, 5}}));
    // Possible 3+2+5+4+1, won 3+5, two right; the other results keep their values.
    EXPECT_EQ(totals(), (std::map<int, std::tuple<int, int, int>>{
                            {1, {15, 8, 2}}, {2, {99, 99, 99}}, {3, {99, 99, 99}}}));
}

TEST_F(Scoring, ScoringAgainKeepsTheZerosAndMatchesWonToPossible)
{
    evaluate(1);
    evaluate(1);
    // The first scoring left 3, 0, 5, 0 and 0 in HODN, and the possible total is summed from
    // there: 8 instead of 15.
    EXPECT_EQ(totals().at(1), std::make_tuple(8, 8, 2));
    EXPECT_EQ(points().at(2), 0);
}

TEST_F(Scoring, RunWithEveryAnswerRightKeepsEveryPoint)
{
    evaluate(2);
    EXPECT_EQ(points(), pointsBefore);
    EXPECT_EQ(totals().at(2), std::make_tuple(3, 3, 2));
}

TEST_F(Scoring, RunWithoutRowsWritesZeros)
{
    evaluate(3);
    // The result row exists, so an empty run is no error; the sums over nothing replace the 99s.
    EXPECT_EQ(totals().at(3), std::make_tuple(0, 0, 0));
    EXPECT_EQ(points(), pointsBefore);
}

TEST_F(Scoring, UnknownResultRaisesAndWritesNothing)
{
    const auto totalsBefore = totals();
    // Run 4 has a wrong answer worth 5 points, so a scoring that zeroed log rows before noticing
    // the absent result, and did not take that back, would show as a changed row 8.
    for (const int run : {4, 0, -1}) {
        try {
            evaluate(run);
            ADD_FAILURE() << "no error for result " << run;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("VYSL"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::number(run))) << e.what();
        }
        EXPECT_EQ(points(), pointsBefore);
        EXPECT_EQ(totals(), totalsBefore);
    }
}

TEST_F(Scoring, FailureInTheMiddleLeavesTheRunAsItWas)
{
    const auto totalsBefore = totals();
    // A refused log row after one zero has been written; then a refused result row after all.
    const std::pair<const char*, const char*> refusals[] = {{"TESTLOG", "OLD.IDX = 4"}, {"VYSL", "OLD.IDX = 1"}};
    for (const auto& [table, when] : refusals) {
        SCOPED_TRACE(table);
        refuseUpdates(table, when);
        EXPECT_THROW(evaluate(1), EDatabaseError);
        EXPECT_EQ(points(), pointsBefore);
        EXPECT_EQ(totals(), totalsBefore);
        sql((std::string("DROP TRIGGER ") + table + ".refuse").c_str());
    }
    evaluate(1);  // and the run can still be scored afterwards
    // A zero left behind at row 2 would lower the possible total from 15 to 13.
    EXPECT_EQ(totals().at(1), std::make_tuple(15, 8, 2));
}

}  // namespace
