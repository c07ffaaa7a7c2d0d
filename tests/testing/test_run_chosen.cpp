/*
 * Takes the runner through tests chosen by number, from the first question to the stored result.
 * All but the key filter test arm a script and call test->Execute with a student and a test
 * number; most then read the stored tables back. The windows come in a fixed order: the runner, a
 * confirmation for each attempt to end, an offer to show the result and, if that is accepted, the
 * detail. The steps of a script must follow the same order.
 */
#include "core/Ucommon.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Menus.h"
#include "support/ModalScript.h"
#include "test_run_support.h"
#include "testing/Utest.h"
#include "testing/Uvysl.h"

#include <QRegularExpression>

using namespace ModalScript;

namespace {

// What the runner shows of the question in hand.
struct Shown {
    // Text rather than a number, because a test without questions shows "-" here.
    QString number;
    QString questionLabel;
    QString question;
    QString answerLabel;
    QString answer;
    bool prior;
    // Whether the button is enabled; together with prior this tells if the question is the first,
    // the last or both.
    bool next;
};

// Reads the whole state in one go. The values below are matched to the fields of Shown by
// position, so both orders must change together.
Shown shown(TForm& f)
{
    return {text(f, "LQNum"), text(f, "LQuestion"), text(f, "DBEQuestion"), text(f, "LAnswer"), text(f, "EForm"),
            find(f, "BBPrior")->isEnabled(), find(f, "BBNext")->isEnabled()};
}

// Compares field by field with EXPECT, so one wrong field does not hide the others. A failure is
// reported at the line in here, not at the caller's, so the field values have to tell which
// question it was.
void expectShown(TForm& f, const Shown& expected)
{
    const Shown now = shown(f);
    EXPECT_EQ(now.number, expected.number);
    EXPECT_EQ(now.questionLabel, expected.questionLabel);
    EXPECT_EQ(now.question, expected.question);
    EXPECT_EQ(now.answerLabel, expected.answerLabel);
    EXPECT_EQ(now.answer, expected.answer);
    EXPECT_EQ(now.prior, expected.prior);
    EXPECT_EQ(now.next, expected.next);
}

TEST_F(RunTest, ChosenTestRunIsLoggedAsTypedStoredAndShownInDetail)
{
    // The display form puts another character in place of each digit: 2 becomes & and 4 becomes [,
    // which gives H&SO[. The answer field and the log both hold the formula in this form.
    const QString h2so4 = FormulaToDisplay("H2SO4");
    auto script = Arm({
        [&](TForm& f) {
            EXPECT_EQ(f.Caption(), "Test");
            EXPECT_EQ(text(f, "LTestName"), "Kyseliny a soli");
            EXPECT_EQ(text(f, "LTestNo"), "1");
            EXPECT_EQ(text(f, "LQuestCo"), "3");
            EXPECT_EQ(text(f, "DBEName"), "Ján");
            EXPECT_EQ(text(f, "DBESurname"), "Novák");
            EXPECT_EQ(f.focusWidget(), find(f, "EForm"));
            // The first of three questions: there is nothing to go back to, but there is a next
            // one.
            expectShown(f, {"1", NameShown, "kyselina sírová", FormulaAsked, "", false, true});
            EXPECT_TRUE(find<TDBEdit>(f, "DBEQuestion")->isReadOnly());

            // Digits become subscripts; full stops and other signs do nothing.
            typeText(f, "EForm", "H2SO4.-+");
            // Of the eight characters typed, the last three are dropped and the two digits
            // replaced, which leaves five.
            EXPECT_EQ(text(f, "EForm"), h2so4);

            click(f, "BBNext");
            expectShown(f, {"2", FormulaShown, "NaCl", NameAsked, "", true, true});
            // Typed without the accent on the last letter, yet the log below expects the full 2
            // points for it.
            typeText(f, "EForm", "chlorid sodny");

            // Esc goes back and Enter forward; the earlier answers show again.
            pressKey(f, Qt::Key_Escape);
            expectShown(f, {"1", NameShown, "kyselina sírová", FormulaAsked, h2so4, false, true});
            pressKey(f, Qt::Key_Return);
            expectShown(f, {"2", FormulaShown, "NaCl", NameAsked, "chlorid sodny", true, true});

            click(f, "BBNext");
            expectShown(f, {"3", NameShown, "voda", FormulaAsked, "", true, false});
            // A wrong formula for water, so that the run ends with one question scored 0.
            typeText(f, "EForm", "H2O2");
            // Enter does nothing at the last question.
            pressKey(f, Qt::Key_Return);

            // "Nie" keeps the student on the same question with the same answers.
            click(f, "BitBtn3");
            settle();
            EXPECT_TRUE(f.Visible());
            expectShown(f, {"3", NameShown, "voda", FormulaAsked, FormulaToDisplay("H2O2"), true, false});
            // The first click on this button was answered by Confirm("BBNo"); this one gets
            // Confirm("BBYes") and ends the run.
            click(f, "BitBtn3");
        },
        Confirm("BBNo"),
        Confirm("BBYes"),
        Offer("BBYes"),
        [&](TForm& f) {
            EXPECT_EQ(f.objectName(), "FVysl");
            settle();
            auto* grid = find<TDBGrid>(f, "DBGVysl");
            EXPECT_EQ(grid->font().family(), "AIndex");
            ASSERT_EQ(grid->ColumnCount(), 3);
            EXPECT_EQ(grid->ColumnTitle(0), "Otázka");
            EXPECT_EQ(grid->ColumnTitle(1), "Odpoveď");
            EXPECT_EQ(grid->ColumnTitle(2), "Hodnotenie");
            ASSERT_EQ(grid->RowCount(), 3);
            const QString cells[3][3] = {{"kyselina sírová", h2so4, "3"},
                                         {"NaCl", "chlorid sodny", "2"},
                                         {"voda", FormulaToDisplay("H2O2"), "0"}};
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    EXPECT_EQ(grid->CellText(row, column), cells[row][column]) << row << "," << column;
            // The three questions are worth 3, 2 and 1 points. The first two are right and the
            // last is wrong, which makes 5 of 6.
            EXPECT_EQ(text(f, "Panel2"), "Celkový počet bodov: 5 z 6 možných.");
            EXPECT_EQ(text(f, "DBText1"), "1");
            EXPECT_EQ(text(f, "DBText2"), "Kyseliny a soli");
            EXPECT_EQ(text(f, "DBEdit1"), "Ján");
            // The times come from the clock, so they cannot be written down here and are compared
            // with the stored row instead.
            const StoredResult stored = results().at(0);
            EXPECT_EQ(text(f, "DBText4"), SlovakDateTime(stored.start));
            EXPECT_EQ(text(f, "DBText3"), SlovakDateTime(stored.stop));
            // Checks the shape of the text on its own, without relying on SlovakDateTime: day,
            // month and hour may have one digit, minutes and seconds must have two.
            EXPECT_TRUE(QRegularExpression("^\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d\\d:\\d\\d$")
                            .match(text(f, "DBText4"))
                            .hasMatch())
                << text(f, "DBText4").toStdString();
            f.findChild<TMenuItem*>("Nvrat1")->Click();
        },
    });
    // A second of slack on either side keeps the comparison true even if the stored times lose
    // their fractions.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    test->Execute(Student, 1);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_FALSE(test->Visible());

    const std::vector<StoredResult> stored = results();
    // The size is asserted before any element is read, as indexing an empty vector would be
    // undefined.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].idx, 1);
    EXPECT_EQ(stored[0].test, 1);
    EXPECT_EQ(stored[0].ziak, Student);
    // Together these three lines order the times: before, start, stop, after.
    EXPECT_LE(before, stored[0].start);
    EXPECT_LE(stored[0].start, stored[0].stop);
    EXPECT_LE(stored[0].stop, after);
    EXPECT_EQ(stored[0].body, 5);
    EXPECT_EQ(stored[0].pocspr, 2);
    EXPECT_EQ(stored[0].bodyAll, 6);

    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 3u);
    // In the order idx, tidx, quest, odp, hodn, dir, zidx. dir is true where the formula is shown
    // and the name asked, as in the second row.
    const StoredAnswer expected[] = {
        {1, 1, "kyselina sírová", h2so4, 3, false, 1},
        {2, 1, "NaCl", "chlorid sodny", 2, true, 2},
        {3, 1, "voda", FormulaToDisplay("H2O2"), 0, false, 3},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].idx, expected[i].idx) << i;
        EXPECT_EQ(log[i].tidx, expected[i].tidx) << i;
        EXPECT_EQ(log[i].quest, expected[i].quest) << i;
        EXPECT_EQ(log[i].odp, expected[i].odp) << i;
        EXPECT_EQ(log[i].hodn, expected[i].hodn) << i;
        EXPECT_EQ(log[i].dir, expected[i].dir) << i;
        EXPECT_EQ(log[i].zidx, expected[i].zidx) << i;
    }
}

TEST_F(RunTest, ClosingByTheFrameAsksTooAndAConfirmationClosedByItsFrameEndsTheRun)
{
    // The first closing is answered with "BBNo" and must leave the window and the typed text as
    // they were. The second meets a confirmation that is itself closed by its frame, and that
    // counts as agreement: the offer follows and the run ends.
    auto script = Arm({
        [](TForm& f) {
            typeText(f, "EForm", "H2SO4");
            closeWindow(f);
            settle();
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(text(f, "EForm"), FormulaToDisplay("H2SO4"));
            closeWindow(f);
        },
        Confirm("BBNo"),
        [](TForm& f) {
            EXPECT_EQ(f.objectName(), "FTestConfirm");
            closeWindow(f);
        },
        Offer("BBNo"),
    });
    test->Execute(Student, 1);

    // The answer typed just before closing is saved and scored.
    const std::vector<StoredAnswer> log = answers();
    // The test has three questions, but only the first was reached. Questions never shown get no
    // row and do not count, so bodyAll is 3 here and not 6.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].odp, FormulaToDisplay("H2SO4"));
    EXPECT_EQ(log[0].hodn, 3);
    const StoredResult stored = results().at(0);
    EXPECT_TRUE(stored.stop.isValid());
    EXPECT_EQ(stored.body, 3);
    EXPECT_EQ(stored.bodyAll, 3);
}

TEST_F(RunTest, ATestWithoutQuestionsShowsNoneTakesNoAnswerAndStoresNoughtOfNought)
{
    // An earlier run's row stands last in the log: it must be neither shown nor touched.
    insert("VYSL.DB", {{"IDX", 1}, {"TEST", 1}, {"ZIAK", Student}});
    // The only row in the log. A runner that took the last row for its current question would show
    // "voda" or overwrite this answer.
    insert("TESTLOG.DB", {{"IDX", 1}, {"TIDX", 1}, {"QUEST", "voda"}, {"ODP", "H&O"}, {"HODN", 1}, {"DIR", false}, {"ZIDX", 3}});
    auto script = Arm({
        [](TForm& f) {
            EXPECT_EQ(text(f, "LTestName"), "Prázdny");
            EXPECT_EQ(text(f, "LQuestCo"), "0");
            // With no questions there is no current one, so a dash stands in place of a number.
            EXPECT_EQ(text(f, "LQNum"), "-");
            EXPECT_EQ(text(f, "DBEQuestion"), "");
            EXPECT_EQ(text(f, "EForm"), "");
            EXPECT_FALSE(find(f, "BBPrior")->isEnabled());
            EXPECT_FALSE(find(f, "BBNext")->isEnabled());
            // There is no question to answer, so the field must stay empty even for letters that
            // it would otherwise accept.
            typeText(f, "EForm", "abc");
            EXPECT_EQ(text(f, "EForm"), "");
            click(f, "BitBtn3");
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    test->Execute(Student, 2);

    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].odp, "H&O");
    const std::vector<StoredResult> stored = results();
    ASSERT_EQ(stored.size(), 2u);
    // The run is stored although it asked nothing, and takes the number after the highest one
    // present: 1 is there, so it gets 2.
    EXPECT_EQ(stored[1].idx, 2);
    EXPECT_EQ(stored[1].test, 2);
    EXPECT_TRUE(stored[1].stop.isValid());
    EXPECT_EQ(stored[1].body, 0);
    EXPECT_EQ(stored[1].bodyAll, 0);
    EXPECT_EQ(stored[1].pocspr, 0);
}

TEST_F(RunTest, ARunOfOneQuestionLeftUnansweredIsLoggedWithTheNameCut)
{
    auto script = Arm({
        [](TForm& f) {
            EXPECT_EQ(text(f, "LQuestCo"), "1");
            EXPECT_FALSE(find(f, "BBPrior")->isEnabled());
            EXPECT_FALSE(find(f, "BBNext")->isEnabled());
            // The window shows the name in full; just the logged copy is cut.
            EXPECT_EQ(text(f, "DBEQuestion"), RunTest::longName());
            click(f, "BitBtn3");
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    test->Execute(Student, 3);

    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 1u);
    // The log keeps the first 128 characters of the question.
    EXPECT_EQ(log[0].quest, longName().left(128));
    EXPECT_EQ(log[0].odp, "");
    // The question was shown, so it is logged with an empty answer and 0 points, and its 4 points
    // still count towards the possible total.
    EXPECT_EQ(log[0].hodn, 0);
    EXPECT_EQ(results().at(0).bodyAll, 4);
}

TEST_F(RunTest, AnUnknownTestRunsUnderItsPlaceholderName)
{
    auto script = Arm({
        [](TForm& f) {
            EXPECT_EQ(text(f, "LTestName"), "<neznamy>");
            // The number asked for is shown and later stored as it is, even though no test with
            // that number is found.
            EXPECT_EQ(text(f, "LTestNo"), "99");
            EXPECT_EQ(text(f, "LQuestCo"), "0");
            click(f, "BitBtn3");
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    test->Execute(Student, 99);
    EXPECT_EQ(results().at(0).test, 99);
}

TEST_F(RunTest, EachRunTakesTheNextResultNumberAndTheLogGoesOn)
{
    for (int run = 1; run <= 2; ++run) {
        // The script is local to the loop body, so each run arms a new one and gives up the old
        // one before the next begins.
        auto script = Arm({
            [](TForm& f) {
                // Going on to the second question makes each run log two rows, which gives four in
                // all.
                click(f, "BBNext");
                click(f, "BitBtn3");
            },
            Confirm("BBYes"),
            Offer("BBNo"),
        });
        test->Execute(Student, 1);
    }
    const std::vector<StoredResult> stored = results();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].idx, 1);
    EXPECT_EQ(stored[1].idx, 2);
    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 4u);
    const int runs[] = {1, 1, 2, 2};
    for (size_t i = 0; i < 4; ++i) {
        // Answer numbers run on from one run to the next, 1 to 4, while tidx tells the runs apart:
        // 1, 1, 2, 2.
        EXPECT_EQ(log[i].idx, int(i) + 1);
        EXPECT_EQ(log[i].tidx, runs[i]);
    }
}

TEST_F(RunTest, ARunThatEndsAskingTheNameLeavesTheNextRunShowingTheRightField)
{
    // Both rounds use the same window. The first ends with the formula shown and the name asked,
    // and the second must still open with the name shown and the formula asked.
    for (int run = 0; run < 2; ++run) {
        auto script = Arm({
            [](TForm& f) {
                EXPECT_EQ(text(f, "LQuestion"), NameShown);
                EXPECT_EQ(text(f, "LAnswer"), FormulaAsked);
                EXPECT_EQ(text(f, "DBEQuestion"), "kyselina sírová");
                click(f, "BBNext");
                EXPECT_EQ(text(f, "LQuestion"), FormulaShown);
                EXPECT_EQ(text(f, "DBEQuestion"), "NaCl");
                click(f, "BitBtn3");
            },
            Confirm("BBYes"),
            Offer("BBNo"),
        });
        test->Execute(Student, 1);
    }
}

TEST_F(RunTest, KeyFilterLetsLettersSpacesBracketsAndAccentsThroughAndTurnsDigitsIntoSubscripts)
{
    struct Case {
        // Unsigned, so that accented letters such as 0xE1 stay positive numbers instead of turning
        // negative where char is signed.
        unsigned char typed;
        unsigned char passed;
    };
    // A passed value of 0 means that the key is swallowed. The signs # and [ are refused when
    // typed, although digits turn into them: a typed [ could not be told from a subscript 4.
    const Case cases[] = {
        {'a', 'a'}, {'Z', 'Z'}, {' ', ' '}, {8, 8}, {0xE1, 0xE1}, {0x9A, 0x9A}, {0xFF, 0xFF},
        {'0', '#'}, {'2', '&'}, {'9', '}'}, {'.', 0},   {'(', '('},  {')', ')'},  {'-', 0},
        {'#', 0},   {'[', 0},   {'+', 0},   {13, 0},    {9, 0},      {26, 0},     {0x7F, 0},
    };
    for (const Case& c : cases) {
        unsigned char key = c.typed;
        // The filter works on the key by reference: it leaves it, replaces it or sets it to 0.
        test->EFormKeyPress(key);
        // Compared as numbers, so that a failure prints codes and not unprintable characters.
        EXPECT_EQ(int(key), int(c.passed)) << int(c.typed);
    }
}

// Formulas with brackets, typed or pasted as the answer, and shown as the question.
TEST_F(RunTest, FormulasWithBracketsAreAnsweredAndShownWithThemAndScoredRight)
{
    // The extra test must be in the tables before Execute looks it up by its number.
    addBracketTest();
    auto script = Arm({
        [](TForm& f) {
            expectShown(f, {"1", NameShown, "hydroxid vápenatý", FormulaAsked, "", false, true});
            typeText(f, "EForm", "Ca(OH)2");
            EXPECT_EQ(text(f, "EForm"), "Ca(OH)&");
            click(f, "BBNext");
            expectShown(f, {"2", FormulaShown, "(NH[)&SO[", NameAsked, "", true, true});
            typeText(f, "EForm", QString::fromUtf8("síran amónny"));
            click(f, "BBNext");
            expectShown(f, {"3", NameShown, "síran amónny", FormulaAsked, "", true, false});
            // Pasted text does not arrive key by key, yet it must end up the same: digits replaced
            // and the full stop dropped.
            paste(f, "EForm", "(NH4)2SO4.");
            EXPECT_EQ(text(f, "EForm"), "(NH[)&SO[");
            click(f, "BitBtn3");
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    test->Execute(Student, BracketTest);
    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].odp, "Ca(OH)&");
    // Questions are logged with plain digits, answers as they stand in the field.
    EXPECT_EQ(log[1].quest, "(NH4)2SO4");
    EXPECT_EQ(log[2].odp, "(NH[)&SO[");
    for (const StoredAnswer& answer : log)
        EXPECT_GT(answer.hodn, 0) << answer.odp.toStdString();
    const StoredResult result = results().at(0);
    EXPECT_EQ(result.pocspr, 3);
    EXPECT_EQ(result.body, 6);
    EXPECT_EQ(result.bodyAll, 6);
}

TEST_F(RunTest, TheRunnerKeepsItsSize)
{
    auto script = Arm({
        [](TForm& f) {
            EXPECT_EQ(f.Width(), 494);
            EXPECT_EQ(f.Height(), 285);
            // Wider and lower than the fixed size, so a change in either direction would show.
            f.SetWidth(600);
            f.SetHeight(200);
            settle();
            EXPECT_EQ(f.Width(), 494);
            EXPECT_EQ(f.Height(), 285);
            click(f, "BitBtn3");
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    test->Execute(Student, 1);
}

}  // namespace
