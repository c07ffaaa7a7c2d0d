/*
 * Checks the two modal windows that present stored runs: the list of one student's results and the
 * detail of one run's answers. The fixture seeds students, runs and answers for each test. A test
 * then arms a script and calls Execute on vyslSel or vysl, and the script's steps act inside the
 * windows in the order in which these open. The expectations compare what the windows show with
 * the seeded rows, so a change to the seed changes the expected numbers in several tests.
 */
#include "core/Ucommon.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Menus.h"
#include "support/ModalScript.h"
#include "test_run_support.h"
#include "testing/Uvysl.h"
#include "testing/Uvyslsel.h"

#include <QScrollBar>

using namespace ModalScript;

namespace {

class ResultsTest : public RunTest {
protected:
    // All the seeded runs share these two times, so only number, test and points tell them apart.
    // The values also pin the format: 8:27:05 has no leading zero in the hour but keeps one in the
    // second.
    const QDateTime start{QDate(2026, 12, 31), QTime(8, 15, 30)};
    const QDateTime stop{QDate(2026, 12, 31), QTime(8, 27, 5)};

    ResultsTest()
    {
        // Eva is here so that her run, IDX 2 below, has to be left out of the other student's
        // list.
        insert("ZIACI.DB", {{"IDX", 1}, {"MENO", "Eva"}, {"PRIEZV", QString::fromUtf8("Malá")}, {"TRIEDA", "2.B"}});
        // Two runs of the student (one of random questions, one without answers) and one of Eva.
        insert("VYSL.DB", {{"IDX", 1}, {"TEST", 1}, {"ZIAK", Student}, {"CAS_START", start}, {"CAS_STOP", stop},
                           {"BODY", 7}, {"POCSPR", 2}, {"BODY_ALL", 12}});
        insert("VYSL.DB", {{"IDX", 2}, {"TEST", 1}, {"ZIAK", 1}, {"CAS_START", start}, {"CAS_STOP", stop}, {"BODY", 1},
                           {"POCSPR", 1}, {"BODY_ALL", 1}});
        // TEST is -1 for a run of random questions, so there is no test number or name to show for
        // it.
        insert("VYSL.DB", {{"IDX", 3}, {"TEST", -1}, {"ZIAK", Student}, {"CAS_START", start}, {"CAS_STOP", stop},
                           {"BODY", 3}, {"POCSPR", 3}, {"BODY_ALL", 5}});
        // No answer below has TIDX 4, which makes this the run with an empty detail.
        insert("VYSL.DB", {{"IDX", 4}, {"TEST", 2}, {"ZIAK", Student}, {"CAS_START", start}, {"CAS_STOP", stop},
                           {"BODY", 0}, {"POCSPR", 0}, {"BODY_ALL", 0}});
        // The question is stored with plain digits but the answer already in display form. The
        // detail has to convert the first and leave the second alone for both to look the same.
        addAnswer(1, 1, "H2SO4", FormulaToDisplay("H2SO4"), 0, true, 1);  // name asked, formula typed
        addAnswer(2, 1, QString::fromUtf8("chlorid sodný"), FormulaToDisplay("NaCl"), 2, false, 2);
        addAnswer(3, 2, "voda", "H&O", 1, false, 3);
        addAnswer(4, 3, "voda", "H&O", 3, false, 3);
    }

    // tidx refers to the IDX of the run in VYSL.DB, not to its TEST number: answer 4 has tidx 3
    // and shows up in the detail of run 3, whose TEST is -1.
    static void addAnswer(int idx, int tidx, const QString& quest, const QString& odp, int hodn, bool dir, int zidx)
    {
        insert("TESTLOG.DB", {{"IDX", idx}, {"TIDX", tidx}, {"QUEST", quest}, {"ODP", odp}, {"HODN", hodn}, {"DIR", dir},
                              {"ZIDX", zidx}});
    }

    // Collects the cell texts row by row, so that a whole grid can be compared in one expectation.
    // A grid without rows gives an empty vector.
    static std::vector<QStringList> rows(const TDBGrid& grid)
    {
        std::vector<QStringList> shown;
        for (int row = 0; row < grid.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid.ColumnCount(); ++column)
                cells << grid.CellText(row, column);
            shown.push_back(cells);
        }
        return shown;
    }
};

TEST_F(ResultsTest, TheListShowsTheStudentsRunsAndOpensTheChosenOneInDetail)
{
    // The second step meets the detail opened by the button, the third the one opened by the
    // double click.
    auto script = Arm({
        [&](TForm& f) {
            EXPECT_EQ(f.Caption(), "Výsledky testov");
            EXPECT_EQ(f.ClientWidth(), 492);
            EXPECT_EQ(f.ClientHeight(), 341);
            EXPECT_EQ(text(f, "DBEdit1"), "Ján");
            EXPECT_EQ(text(f, "DBEdit2"), "Novák");
            EXPECT_EQ(text(f, "DBEdit3"), "1.A");
            settle();
            auto* grid = find<TDBGrid>(f, "DBGrid1");
            ASSERT_EQ(grid->ColumnCount(), 5);
            QStringList titles;
            for (int column = 0; column < grid->ColumnCount(); ++column)
                titles << grid->ColumnTitle(column);
            EXPECT_EQ(titles, (QStringList{"p.č.", "Č.testu", "Začiatok", "Koniec", "Poč.bodov"}));
            // Run 2 is missing because it belongs to Eva; the other three stand in the order of
            // their IDX.
            EXPECT_EQ(rows(*grid), (std::vector<QStringList>{
                                       {"1", "1", "31.12.2026 8:15:30", "31.12.2026 8:27:05", "7"},
                                       {"3", "-1", "31.12.2026 8:15:30", "31.12.2026 8:27:05", "3"},
                                       {"4", "2", "31.12.2026 8:15:30", "31.12.2026 8:27:05", "0"},
                                   }));
            // Rows count from 0, so row 1 is run 3, the random one.
            grid->SelectRow(1);
            click(f, "BBDetail");
            // A double click opens the current row too.
            grid->SelectRow(0);
            grid->OnDblClick();
            pressKey(f, Qt::Key_Escape);
        },
        [&](TForm& f) {
            // The random run: no test number or name.
            EXPECT_EQ(f.objectName(), "FVysl");
            settle();
            EXPECT_EQ(text(f, "DBText1"), "");
            EXPECT_EQ(text(f, "DBText2"), "");
            EXPECT_EQ(text(f, "DBText4"), "31.12.2026 8:15:30");
            EXPECT_EQ(text(f, "DBText3"), "31.12.2026 8:27:05");
            EXPECT_EQ(text(f, "Panel2"), "Celkový počet bodov: 3 z 5 možných.");
            EXPECT_EQ(rows(*find<TDBGrid>(f, "DBGVysl")), (std::vector<QStringList>{{"voda", "H&O", "3"}}));
            f.findChild<TMenuItem*>("Nvrat1")->Click();
        },
        [&](TForm& f) {
            settle();
            EXPECT_EQ(text(f, "DBText1"), "1");
            EXPECT_EQ(text(f, "DBText2"), "Kyseliny a soli");
            // The total comes from the run's stored BODY and BODY_ALL. The two answers seeded for
            // this run add up to only 2, so summing HODN would not give 7.
            EXPECT_EQ(text(f, "Panel2"), "Celkový počet bodov: 7 z 12 možných.");
            // Questions and answers both show their digits as subscripts.
            EXPECT_EQ(rows(*find<TDBGrid>(f, "DBGVysl")),
                      (std::vector<QStringList>{{FormulaToDisplay("H2SO4"), FormulaToDisplay("H2SO4"), "0"},
                                                {"chlorid sodný", FormulaToDisplay("NaCl"), "2"}}));
            f.findChild<TMenuItem*>("Nvrat1")->Click();
        },
    });
    EXPECT_EQ(vyslSel->Execute(Student), 1);
    // Looking at results must not change them: all four runs are still stored, and the first
    // answer keeps its 0 points.
    EXPECT_EQ(results().size(), 4u);
    EXPECT_EQ(answers().at(0).hodn, 0);
}

TEST_F(ResultsTest, AStudentWithoutResultsGetsAnEmptyListAndNoDetail)
{
    // Student 5 has a name but no row in VYSL.DB.
    insert("ZIACI.DB", {{"IDX", 5}, {"MENO", "Peter"}});
    // Just one step is armed, for the list itself, as no second window is expected.
    auto script = Arm({[](TForm& f) {
        settle();
        auto* grid = find<TDBGrid>(f, "DBGrid1");
        EXPECT_EQ(grid->RowCount(), 0);
        EXPECT_EQ(text(f, "DBEdit1"), "Peter");
        // Neither the button nor Enter nor a double click opens anything.
        click(f, "BBDetail");
        pressKey(f, Qt::Key_Return);
        grid->OnDblClick();
        settle();
        click(f, "BitBtn2");
    }});
    EXPECT_EQ(vyslSel->Execute(5), 1);
}

TEST_F(ResultsTest, TheDetailShowsTheRunItWasGivenEvenWithoutAnswers)
{
    auto script = Arm({
        [](TForm& f) {
            settle();
            EXPECT_EQ(text(f, "Panel2"), "Celkový počet bodov: 7 z 12 možných.");
            f.findChild<TMenuItem*>("Nvrat1")->Click();
        },
        [](TForm& f) {
            settle();
            EXPECT_EQ(find<TDBGrid>(f, "DBGVysl")->RowCount(), 0);
            EXPECT_EQ(text(f, "DBText1"), "2");
            EXPECT_EQ(text(f, "DBText2"), "Prázdny");
            EXPECT_EQ(text(f, "Panel2"), "Celkový počet bodov: 0 z 0 možných.");
            closeWindow(f);
        },
    });
    // The second argument is the run's IDX. Run 4 belongs to test 2, which is why the second step
    // expects "2" as the test number.
    vysl->Execute(Student, 1);
    vysl->Execute(Student, 4);
}

// A result row that is not there shows neither another run nor any test, also after a run
// that was found.
TEST_F(ResultsTest, AMissingResultRowShowsNoTest)
{
    // Builds a step that expects this number and name and then leaves the window. The pointers are
    // captured by value, since the step runs after this call has returned; the literals they point
    // to last for the whole program.
    const auto shows = [](const char* number, const char* name) {
        return [number, name](TForm& f) {
            settle();
            EXPECT_EQ(text(f, "DBText1"), QString::fromUtf8(number));
            EXPECT_EQ(text(f, "DBText2"), QString::fromUtf8(name));
            f.findChild<TMenuItem*>("Nvrat1")->Click();
        };
    };
    auto script = Arm({shows("", ""), shows("2", "Prázdny")});
    // No run has IDX 99, so number and name stay empty. Run 4 then shows that the window still
    // fills in normally afterwards.
    vysl->Execute(Student, 99);
    vysl->Execute(Student, 4);
}

// Scrolled sideways and down, with a row chosen at the bottom, the detail opens the next time
// at its first column and first row.
TEST_F(ResultsTest, EachShowingOfTheDetailStartsAtItsFirstColumnAndFirstRow)
{
    // Forty more answers, together with the two seeded ones, give run 1 enough rows to scroll.
    // Their numbers start at 10 to keep clear of the seeded 1 to 4.
    for (int idx = 10; idx < 50; ++idx)
        addAnswer(idx, 1, QStringLiteral("voda %1").arg(idx), "H&O", 1, false, 3);
    // Checks the scroll bars and the current row, and also where the first cell lies and what is
    // drawn there, because the bars alone would not prove that the contents moved back with them.
    const auto atStart = [](TDBGrid& grid) {
        EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
        EXPECT_EQ(grid.Row(), 0);
        // "Otázka" begins at the grid's left edge, the first answer at its top.
        EXPECT_EQ(grid.visualRect(grid.model()->index(0, 0)).topLeft(), QPoint(0, 0));
        EXPECT_EQ(drawnColumn(*grid.window(), "DBGVysl").value(0).toStdString(), FormulaToDisplay("H2SO4").toStdString());
    };
    auto script = Arm({
        [&](TForm& f) {
            settle();
            auto& grid = *find<TDBGrid>(f, "DBGVysl");
            atStart(grid);
            // If the columns fitted the grid, there would be nothing to scroll and the test would
            // prove nothing.
            ASSERT_GT(grid.horizontalScrollBar()->maximum(), 0);
            grid.SelectRow(grid.RowCount() - 1);
            grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
            settle();
            EXPECT_GT(grid.verticalScrollBar()->value(), 0);
            f.findChild<TMenuItem*>("Nvrat1")->Click();
        },
        [&](TForm& f) {
            settle();
            atStart(*find<TDBGrid>(f, "DBGVysl"));
            closeWindow(f);
        },
    });
    // The same run is opened twice, so the return to the start cannot come from a different set of
    // rows.
    vysl->Execute(Student, 1);
    vysl->Execute(Student, 1);
}

TEST_F(ResultsTest, TheDetailKeepsItsSize)
{
    auto script = Arm({[](TForm& f) {
        EXPECT_EQ(f.Width(), 592);
        EXPECT_EQ(f.Height(), 434);
        // The width is tried larger and the height smaller, so both growing and shrinking have to
        // be refused.
        f.SetWidth(700);
        f.SetHeight(300);
        settle();
        EXPECT_EQ(f.Width(), 592);
        EXPECT_EQ(f.Height(), 434);
        f.findChild<TMenuItem*>("Nvrat1")->Click();
    }});
    vysl->Execute(Student, 1);
}

}  // namespace
