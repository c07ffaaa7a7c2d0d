#include "core/Ucommon.h"
#include "editors/Uetest.h"
#include "editors/Uqsel.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Menus.h"
#include "support/ModalScript.h"
#include "test_editor_support.h"

#include <QDir>

using namespace ModalScript;

namespace {

const QString H2so4 = FormulaToDisplay("H2SO4");
const QStringList Titles = {"p.č.", "Otázka", "Odpoveď", "Body"};

// The three questions of test 1 as the grid shows them.
const std::vector<QStringList> Test1Rows = {
    {"1", "kyselina sírová", H2so4, "3"},
    {"2", "NaCl", "chlorid sodný", "2"},
    {"4", "kyselina dusičná", FormulaToDisplay("HNO3"), "7"},
};

// Opens the pop-up on the grid's current row and reads its check marks.
QString Marks(TFETest& f)
{
    f.GridPopup->OnPopup();
    QString marks;
    for (TMenuItem* item : {f.PuVzorec, f.PuNazov, f.N11, f.N21, f.N31, f.N41, f.N51})
        if (item->Checked())
            marks += item->Caption() + " ";
    return marks.trimmed();
}

TEST_F(EditorTest, OpeningShowsTheTestAndItsQuestionsAndClosingLeavesThemAsTheyWere)
{
    const QStringList files = QDir(dir.DbPath()).entryList(QDir::Files);
    auto script = Arm({[&](TForm& f) {
        EXPECT_EQ(f.Caption(), "Editor testu");
        EXPECT_EQ(f.ClientWidth(), 494);
        EXPECT_EQ(f.ClientHeight(), 260);
        EXPECT_EQ(text(f, "DBEdit2"), "1");
        EXPECT_FALSE(find(f, "DBEdit2")->isEnabled());
        EXPECT_EQ(text(f, "DBEdit1"), "Kyseliny a soli");
        auto* grid = find<TDBGrid>(f, "DBGTestObs");
        EXPECT_EQ(grid->font().family(), "AIndex");
        ASSERT_EQ(grid->ColumnCount(), 4);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(grid->ColumnTitle(column), Titles[column]);
        EXPECT_EQ(GridRows(f, "DBGTestObs"), Test1Rows);
        // The work table is this program's alone: no file in DB that another could replace.
        EXPECT_TRUE(workTableExists());
        EXPECT_EQ(QDir(dir.DbPath()).entryList(QDir::Files), files);
        click(f, "BitBtn1");
    }});
    eTest->Execute(1);
    EXPECT_EQ(questions(), (std::vector<StoredQuestion>{Test1Stored[0], Test1Stored[1], Test1Stored[2], {5, 2, 4, true, 1}}));
    EXPECT_EQ(testName(1), "Kyseliny a soli");
    EXPECT_FALSE(workTableExists());
}

TEST_F(EditorTest, AddedQuestionsTakeNumbersAboveEveryQuestionAndAreStoredOnClosing)
{
    auto script = Arm({
        [&](TForm& f) {
            click(f, "BitBtn4");
            // Added to the work table only.
            EXPECT_EQ(questionsOf(1), Test1Stored);
            click(f, "BitBtn4");
            const std::vector<QStringList> expected = {
                Test1Rows[0], Test1Rows[1], Test1Rows[2],
                {"6", FormulaToDisplay("K2SO4"), "síran draselný", "4"},
                {"7", "kyselina sírová", H2so4, "-2"},
            };
            EXPECT_EQ(GridRows(f, "DBGTestObs"), expected);
            pressKey(f, Qt::Key_Escape);
        },
        // The salts' second compound, its name asked, 4 points typed with a blank before.
        Pick(2, 1, 1, " 4"),
        // All compounds again; the first, already in the test, its formula asked.
        Pick(0, 0, 0, "-2"),
    });
    eTest->Execute(1);
    std::vector<StoredQuestion> expected = Test1Stored;
    expected.push_back({6, 1, 4, true, 4});
    expected.push_back({7, 1, 1, false, -2});
    EXPECT_EQ(questionsOf(1), expected);
}

// Another teacher's program stores questions while this editor is open: a question added here
// keeps its number only when that number is still free as the work is stored, else it takes
// the next free one, and the other's questions stay as they were.
TEST_F(EditorTest, QuestionsAddedWhileAnotherProgramAddsOthersAreNumberedAsTheyAreStored)
{
    auto script = Arm({
        [&](TForm& f) {
            click(f, "BitBtn4");
            insert("TESTOBS.DB", {{"IDX", 6}, {"TIDX", 2}, {"ZIDX", 2}, {"SMERODP", true}, {"BODY", 1}});
            click(f, "BitBtn4");
            insert("TESTOBS.DB", {{"IDX", 8}, {"TIDX", 2}, {"ZIDX", 3}, {"SMERODP", false}, {"BODY", 2}});
            pressKey(f, Qt::Key_Escape);
        },
        Pick(2, 1, 1, "4"),
        Pick(0, 0, 0, "1"),
    });
    eTest->Execute(1);
    std::vector<StoredQuestion> expected = Test1Stored;
    expected.push_back({7, 1, 1, false, 1});
    expected.push_back({9, 1, 4, true, 4});
    EXPECT_EQ(questionsOf(1), expected);
    const std::vector<StoredQuestion> others = questionsOf(2);
    EXPECT_EQ(others, (std::vector<StoredQuestion>{{5, 2, 4, true, 1}, {6, 2, 2, true, 1}, {8, 2, 3, false, 2}}));
}

// Removing a question added in this visit touches no stored question, even one that another
// program stored under the same number meanwhile.
TEST_F(EditorTest, RemovingAQuestionAddedInTheVisitLeavesAnotherProgramsQuestion)
{
    auto script = Arm({
        [&](TForm& f) {
            click(f, "BitBtn4");
            insert("TESTOBS.DB", {{"IDX", 6}, {"TIDX", 2}, {"ZIDX", 2}, {"SMERODP", true}, {"BODY", 1}});
            click(f, "BitBtn5");
            EXPECT_EQ(GridRows(f, "DBGTestObs"), Test1Rows);
            pressKey(f, Qt::Key_Escape);
        },
        Pick(2, 1, 1, "4"),
    });
    eTest->Execute(1);
    EXPECT_EQ(questionsOf(1), Test1Stored);
    EXPECT_EQ(questionsOf(2), (std::vector<StoredQuestion>{{5, 2, 4, true, 1}, {6, 2, 2, true, 1}}));
}

TEST_F(EditorTest, PointsThatAreNoNumberAddNothingAndTheEditorStaysOpen)
{
    auto script = Arm({
        [&](TForm& f) {
            click(f, "BitBtn4");
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(GridRows(f, "DBGTestObs"), Test1Rows);
            click(f, "BitBtn1");
        },
        Pick(-1, 0, 0, "dva"),
        expectMessage("Body: 'dva' nie je celé číslo od -32768 do 32767. Otázka nebola pridaná.", IDOK),
    });
    eTest->Execute(1);
    EXPECT_EQ(questionsOf(1), Test1Stored);
}

TEST_F(EditorTest, CancelledPickerAddsNothing)
{
    auto script = Arm({
        [&](TForm& f) {
            click(f, "BitBtn4");
            click(f, "BitBtn4");
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(GridRows(f, "DBGTestObs"), Test1Rows);
            closeWindow(f);
        },
        [](TForm& f) {
            setText(f, "CBBody", "2");
            pressKey(f, Qt::Key_Escape);
        },
        // Points that are no number give the error also when the picker was cancelled.
        [](TForm& f) {
            setText(f, "CBBody", "x");
            pressKey(f, Qt::Key_Escape);
        },
        expectMessage("Body: 'x' nie je celé číslo od -32768 do 32767. Otázka nebola pridaná.", IDOK),
    });
    eTest->Execute(1);
    EXPECT_EQ(questionsOf(1), Test1Stored);
}

TEST_F(EditorTest, RemovingDeletesAtOnceAndATestLeftWithoutQuestionsIsDeleted)
{
    auto script = Arm({
        [&](TForm& f) {
            // Added and removed again in one visit: only the work row goes.
            click(f, "BitBtn4");
            click(f, "BitBtn5");
            EXPECT_EQ(GridRows(f, "DBGTestObs"), Test1Rows);
            find<TDBGrid>(f, "DBGTestObs")->SelectRow(1);
            click(f, "BitBtn5");
            EXPECT_EQ(questionsOf(1), (std::vector<StoredQuestion>{Test1Stored[0], Test1Stored[2]}));
            click(f, "BitBtn5");
            click(f, "BitBtn5");
            EXPECT_TRUE(GridRows(f, "DBGTestObs").empty());
            EXPECT_TRUE(questionsOf(1).empty());
            // Nothing left: nothing happens.
            click(f, "BitBtn5");
            click(f, "BitBtn1");
        },
        Pick(-1, 0, 0, "1"),
    });
    eTest->Execute(1);
    EXPECT_TRUE(questionsOf(1).empty());
    EXPECT_EQ(testName(1), std::nullopt);
    EXPECT_EQ(questionsOf(2).size(), 1u);
    EXPECT_FALSE(workTableExists());
}

TEST_F(EditorTest, PopupMarksTheCurrentQuestionAndChangesReachTheTableOnClosing)
{
    auto script = Arm({[&](TForm& form) {
        auto& f = static_cast<TFETest&>(form);
        auto* grid = find<TDBGrid>(f, "DBGTestObs");
        EXPECT_EQ(Marks(f), "Vzorec 3");
        grid->SelectRow(1);
        EXPECT_EQ(Marks(f), "Názov 2");
        f.PuVzorec->Click();
        f.N51->Click();
        EXPECT_EQ(Marks(f), "Vzorec 5");
        EXPECT_EQ(GridRows(f, "DBGTestObs")[1], (QStringList{"2", "chlorid sodný", "NaCl", "5"}));
        // Points outside 1 to 5 mark no points item.
        grid->SelectRow(2);
        EXPECT_EQ(Marks(f), "Vzorec");
        f.PuNazov->Click();
        EXPECT_EQ(questionsOf(1), Test1Stored);
        closeWindow(f);
    }});
    eTest->Execute(1);
    EXPECT_EQ(questionsOf(1),
              (std::vector<StoredQuestion>{Test1Stored[0], {2, 1, 2, false, 5}, {4, 1, 3, true, 7}}));
}

TEST_F(EditorTest, NewTestClosedWithoutQuestionsIsDeletedAlsoWithAName)
{
    auto script = Arm({[&](TForm& form) {
        auto& f = static_cast<TFETest&>(form);
        EXPECT_EQ(text(f, "DBEdit1"), "");
        EXPECT_TRUE(GridRows(f, "DBGTestObs").empty());
        // An empty list: the pop-up marks "Vzorec" only and its items change nothing.
        EXPECT_EQ(Marks(f), "Vzorec");
        f.N31->Click();
        f.PuNazov->Click();
        typeText(f, "DBEdit1", "Nový");
        focus(f, "DBGTestObs");
        EXPECT_EQ(testName(3), "Nový");
        click(f, "BitBtn1");
    }});
    eTest->Execute(3);
    EXPECT_EQ(testName(3), std::nullopt);
    EXPECT_EQ(questions().size(), 4u);
}

TEST_F(EditorTest, NameTakesLettersDigitsAndAccentsAndIsStoredWhenTheEditIsLeft)
{
    auto script = Arm({[&](TForm& f) {
        setText(f, "DBEdit1", "");
        typeText(f, "DBEdit1", "Test-1., áč");
        EXPECT_EQ(text(f, "DBEdit1"), "Test1 áč");
        EXPECT_EQ(testName(1), "Kyseliny a soli");
        focus(f, "DBGTestObs");
        EXPECT_EQ(testName(1), "Test1 áč");
        // Esc works "Návrat" with the focus left in the edit: that typing is dropped.
        focus(f, "DBEdit1");
        typeText(f, "DBEdit1", "x");
        pressKey(f, Qt::Key_Escape);
    }});
    eTest->Execute(1);
    EXPECT_EQ(testName(1), "Test1 áč");
    EXPECT_EQ(questionsOf(1), Test1Stored);
}

TEST_F(EditorTest, QuestionOfADeletedCompoundShowsNoTexts)
{
    TTable zluc(QStringLiteral("ZLUC.DB"));
    zluc.Open();
    ASSERT_TRUE(zluc.FindKey(3));
    zluc.Delete();
    auto script = Arm({[&](TForm& f) {
        EXPECT_EQ(GridRows(f, "DBGTestObs"), (std::vector<QStringList>{Test1Rows[0], Test1Rows[1], {"4", "", "", "7"}}));
        click(f, "BitBtn1");
    }});
    eTest->Execute(1);
    EXPECT_EQ(questionsOf(1), Test1Stored);
}

TEST_F(EditorTest, TestWithoutARowOpensNothing)
{
    auto script = Arm({});
    eTest->Execute(99);
    EXPECT_FALSE(eTest->Visible());
    EXPECT_FALSE(workTableExists());
    EXPECT_EQ(testName(1), "Kyseliny a soli");
}

}  // namespace
