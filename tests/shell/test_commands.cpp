/*
 * Drives the main window's menu commands through the started program and checks which forms open,
 * for whom, and what is stored. SetUp writes the rows before StartProgram, so the program opens on
 * them. A test begins as the teacher, whose first guarded command asks for the password;
 * signInStudent switches to student 0. Since a command returns only after its modal forms are
 * closed, the steps that answer them are armed before the click and are used up in the order the
 * forms appear.
 */
#include "app/Forms.h"
#include "editors/Udezluc.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "editors/Uqsel.h"
#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Menus.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "test_program_support.h"
#include "testing/Utest.h"
#include "testing/Utrain.h"
#include "testing/Uvyslsel.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using namespace ModalScript;

// The program started from a directory whose tables hold the teacher (no password), the student
// 0 "Ján Novák" with the password "abc", and test 1 with one question.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Connect();
        TTable ziaci(QStringLiteral("ZIACI.DB"));
        ziaci.Open();
        ziaci.Append();
        ziaci.FieldByName("IDX").SetAsInteger(0);
        ziaci.FieldByName("MENO").SetAsString("Ján");
        ziaci.FieldByName("PRIEZV").SetAsString("Novák");
        ziaci.FieldByName("HESLO").SetAsString(ScramblePassword("abc"));
        ziaci.Post();
        TTable test(QStringLiteral("TEST.DB"));
        test.Open();
        test.Append();
        test.FieldByName("IDX").SetAsInteger(1);
        test.FieldByName("NAZOV").SetAsString("Oxidy");
        test.Post();
        // TIDX ties the question to test 1. The row matters beyond the runs: a test without
        // questions is removed when its editor closes.
        TTable obs(QStringLiteral("TESTOBS.DB"));
        obs.Open();
        obs.Append();
        obs.FieldByName("IDX").SetAsInteger(1);
        obs.FieldByName("TIDX").SetAsInteger(1);
        obs.FieldByName("ZIDX").SetAsInteger(1);
        obs.FieldByName("BODY").SetAsInteger(2);
        obs.Post();
        ziaci.Close();
        test.Close();
        obs.Close();
        // The tables are closed and the directory disconnected before StartProgram takes the
        // directory over.
        dir.Disconnect();
        StartProgram(dir);
    }

    void TearDown() override { StopProgram(); }

    // Signs the student in through the student list, as a user would.
    void signInStudent()
    {
        auto script = Arm({
            [](TForm& list) {
                // Row 1 is Ján, as the teacher stands in row 0; the row number is not the IDX,
                // which is 0 for him.
                find<TDBGrid>(list, "DBGZiak")->SelectRow(1);
                click(list, "BBOk");
            },
            password("abc"),
        });
        FMain->DBENameClick();
        // A failure here leaves only this helper, and the calling test carries on.
        ASSERT_EQ(FMain->StudentIdx(), 0);
    }

    static Step password(const QString& typed)
    {
        return [typed](TForm& prompt) {
            typeText(prompt, "Edit1", typed);
            click(prompt, "BitBtn1");
        };
    }

    static QList<std::pair<int, int>> results()  // (TEST, ZIAK) of every stored run
    {
        TTable vysl(QStringLiteral("VYSL.DB"));
        vysl.Open();
        QList<std::pair<int, int>> rows;
        // Starts at the row Open leaves current, the first. The pairs come in table order, so
        // comparing with a one-pair list also proves that no other run was stored.
        for (; !vysl.Eof(); vysl.Next())
            rows << std::pair{vysl.FieldByName("TEST").AsInteger(), vysl.FieldByName("ZIAK").AsInteger()};
        return rows;
    }

    ProgramDir dir{ProgramDir::Shipped};
};

TEST_F(CommandsTest, TeacherIsAskedThePasswordAndRefusedTheTest)
{
    // The empty password is the teacher's right one, so the refusal that follows is about who is
    // signed in, not about what was typed.
    auto script = Arm({password(""), [](TForm& refusal) {
                           EXPECT_EQ(text(refusal, "Label1"), "Prístup bol zamietnutý.");
                           click(refusal, "BitBtn1");
                       }});
    FMain->Test2->Click();
    EXPECT_TRUE(FMain->Visible());
    EXPECT_TRUE(results().isEmpty());
}

TEST_F(CommandsTest, RandomTestRunsWhileTheMainWindowIsHidden)
{
    signInStudent();
    // Item 0 stands for random questions. Such a run belongs to no test, hence the -1 stored as
    // TEST below.
    find<TRadioGroup>(*FMain, "RGStyle")->SetItemIndex(0);
    find<TSpinEdit>(*FMain, "SERandomCount")->SetText("5");
    auto script = Arm(endRun([](TForm& runner) {
        EXPECT_FALSE(FMain->isVisible());
        EXPECT_EQ(text(runner, "LTestName"), "Náhodné otázky");
        EXPECT_EQ(text(runner, "LQuestCo"), "5");
    }));
    FMain->Test2->Click();
    EXPECT_TRUE(FMain->Visible());
    EXPECT_EQ(results(), (QList<std::pair<int, int>>{{-1, 0}}));
}

TEST_F(CommandsTest, ChosenTestHandsTheGridsTest)
{
    signInStudent();
    // RGStyle is left as the program starts it, so the run takes the grid's current test and is
    // stored under number 1 instead of -1.
    auto script = Arm(endRun([](TForm& runner) {
        EXPECT_EQ(text(runner, "LTestNo"), "1");
        EXPECT_EQ(text(runner, "LTestName"), "Oxidy");
    }));
    FMain->Test2->Click();
    EXPECT_EQ(results(), (QList<std::pair<int, int>>{{1, 0}}));
}

TEST_F(CommandsTest, PracticeRunsWhileTheMainWindowIsHidden)
{
    signInStudent();
    // Practice uses the same hiding of the main window as a test, but leaves no row in VYSL.
    auto script = Arm({[](TForm& practice) {
        EXPECT_EQ(practice.objectName(), "FTrain");
        EXPECT_FALSE(FMain->isVisible());
        EXPECT_EQ(text(practice, "LTNum"), "1");
        click(practice, "SpeedButton1");
    }});
    FMain->Cvienie1->Click();
    EXPECT_TRUE(FMain->Visible());
    EXPECT_TRUE(results().isEmpty());
}

TEST_F(CommandsTest, CompoundsAreTheTeachersOnly)
{
    {
        // The inner block ends this script before signInStudent arms its own.
        auto script = Arm({password(""), [](TForm& editor) {
                               EXPECT_EQ(editor.Caption(), "Editor zlúčenín");
                               EXPECT_TRUE(FMain->isVisible());
                               click(editor, "BitBtn4");
                           }});
        FMain->Zleniny1->Click();
    }
    signInStudent();
    // The refusal is the first form to appear: a student is turned away without a password prompt.
    auto script = Arm({[](TForm& refusal) {
        EXPECT_EQ(refusal.objectName(), "FEAccess");
        click(refusal, "BitBtn1");
    }});
    FMain->Zleniny1->Click();
}

TEST_F(CommandsTest, NewTestIsNumberedAboveTheHighestAndKeptOnlyWithQuestions)
{
    // Checks the number offered and closes the editor without adding a question. The captured
    // pointer stays valid because the callers pass string literals.
    const auto closeEditor = [](const char* number) {
        return [number](TForm& editor) {
            EXPECT_EQ(text(editor, "DBEdit2"), number);
            click(editor, "BitBtn1");
        };
    };
    {
        // Test 1 is the highest stored, so the new one is offered 2. Later scripts have no
        // password step, since the teacher is asked once.
        auto script = Arm({password(""), closeEditor("2")});
        FMain->Nov1->Click();
    }
    {
        auto script = Arm({closeEditor("2")});  // the empty test was removed: its number comes again
        FMain->Nov1->Click();
    }
    // The first step is still running when BitBtn4 opens the picker; the second step closes the
    // picker, and the first then goes on to close the editor. With a question picked, the test
    // stays.
    auto script = Arm({
        [](TForm& editor) {
            typeText(editor, "DBEdit1", QStringLiteral("Kyseliny"));
            focus(editor, "DBGTestObs");
            click(editor, "BitBtn4");  // the picker's step runs inside
            click(editor, "BitBtn1");
        },
        [](TForm& picker) { click(picker, "BitBtn1"); },
    });
    FMain->Nov1->Click();
    TTable& tests = *FMain->TTest;
    EXPECT_EQ(tests.RecordCount(), 2);
    // Read without moving the cursor, so this also checks that the list stands on the new test.
    EXPECT_EQ(tests.FieldByName("IDX").AsInteger(), 2);
    EXPECT_EQ(tests.FieldByName("NAZOV").AsString(), "Kyseliny");
}

TEST_F(CommandsTest, NewTestOnAnEmptyListIsNumberedOne)
{
    // Questions go before the test they belong to.
    for (const char* table : {"TESTOBS.DB", "TEST.DB"}) {
        TTable rows{QLatin1String(table)};
        rows.Open();
        rows.Delete();
    }
    // The rows were deleted through another table object, so the main window's own table has to
    // read them again.
    FMain->TTest->Refresh();
    ASSERT_EQ(FMain->TTest->RecordCount(), 0);
    auto script = Arm({password(""), [](TForm& editor) {
                           EXPECT_EQ(text(editor, "DBEdit2"), "1");
                           click(editor, "BitBtn1");
                       }});
    FMain->Nov1->Click();
    EXPECT_EQ(FMain->TTest->RecordCount(), 0);
}

TEST_F(CommandsTest, ChosenTestAndThePopUpOpenTheEditorOnTheCurrentTest)
{
    {
        auto script = Arm({password(""), [](TForm& editor) {
                               EXPECT_EQ(text(editor, "DBEdit2"), "1");
                               EXPECT_EQ(text(editor, "DBEdit1"), "Oxidy");
                               // Emptied first, so that the typed name replaces "Oxidy" instead of
                               // being added to it.
                               setText(editor, "DBEdit1", "");
                               typeText(editor, "DBEdit1", QStringLiteral("Soli"));
                               click(editor, "BitBtn1");
                           }});
        FMain->Zvolen1->Click();
    }
    // The list shows the name given in the editor.
    EXPECT_EQ(FMain->TTest->RecordCount(), 1);
    EXPECT_EQ(FMain->TTest->FieldByName("NAZOV").AsString(), "Soli");

    // Random questions chosen: the grid is off, the pop-up still edits its current test.
    find<TRadioGroup>(*FMain, "RGStyle")->SetItemIndex(0);
    ASSERT_FALSE(FMain->DBGTesty->isEnabled());
    auto script = Arm({[](TForm& editor) {
        EXPECT_EQ(text(editor, "DBEdit1"), "Soli");
        // Takes out the test's only question.
        click(editor, "BitBtn5");
        click(editor, "BitBtn1");
    }});
    FMain->Edituj1->Click();
    // Left without questions, the test is gone from the list.
    EXPECT_EQ(FMain->TTest->RecordCount(), 0);
}

TEST_F(CommandsTest, NoTestIsAddedOnceTheNumbersAreUsedUp)
{
    {
        TTable test(QStringLiteral("TEST.DB"));
        test.Open();
        test.Append();
        // The next number is the highest plus one, here 32768, which is not allowed. Gaps are not
        // filled: 2 to 32766 are free, yet the command ends in the message box.
        test.FieldByName("IDX").SetAsInteger(32767);
        test.Post();
    }
    FMain->TTest->Refresh();
    auto script = Arm({password(""), [](TForm& box) {
                           EXPECT_EQ(messageText(box),
                                     "Tabuľka TEST: nový test už nemožno pridať, číslo 32767 je už obsadené.");
                           answer(box, IDOK);
                       }});
    FMain->Nov1->Click();
    EXPECT_EQ(FMain->TTest->RecordCount(), 2);
}

TEST_F(CommandsTest, StudentSeesOwnResultsWithoutTheList)
{
    signInStudent();
    // The only step expects the results form, so a student list or a password prompt opening first
    // would fail the name check.
    auto script = Arm({[](TForm& results) {
        EXPECT_EQ(results.objectName(), "FVyslSel");
        EXPECT_EQ(text(results, "DBEdit1"), "Ján");
        click(results, "BitBtn2");
    }});
    FMain->Podaiaka1->Click();
}

TEST_F(CommandsTest, TeacherChoosesAStudentAndStaysSignedIn)
{
    {
        // The password counts as given even though the list is then cancelled, which is why the
        // second script starts with the list.
        auto script = Arm({password(""), [](TForm& list) { click(list, "BBCancel"); }});
        FMain->Podaiaka1->Click();  // closed without a choice: nothing shown
    }
    auto script = Arm({
        [](TForm& list) {
            find<TDBGrid>(list, "DBGZiak")->SelectRow(1);
            click(list, "BBOk");
        },
        [](TForm& results) {
            EXPECT_EQ(text(results, "DBEdit1"), "Ján");
            click(results, "BitBtn2");
        },
    });
    FMain->Podaiaka1->Click();  // no second password
    // The same list signs a student in when opened from the name box; opened from this command it
    // only picks whose results to show.
    EXPECT_EQ(FMain->StudentIdx(), -1);
    EXPECT_EQ(text(*FMain, "DBEName"), "Učiteľ");
}

TEST_F(CommandsTest, EveryFormsHelpButtonOpensItsTopic)
{
    // The viewer's scroll position serves as the mark of a topic: the topic is opened directly,
    // and a help button must later bring the viewer to the same value.
    const auto section = [](int topic) {
        Application().HelpContext(topic);
        return Application().HelpViewer()->verticalScrollBar()->value();
    };
    const struct {
        TForm* form;
        const char* button;
        int topic;
    } cases[] = {{FEZluc, "BitBtn5", 200}, {FDEZluc, "BBhelp", 200},  {FETest, "BitBtn3", 300},
                 {FQuestSel, "BitBtn3", 300}, {FTrain, "SpeedButton2", 400}, {FTest, "BitBtn4", 500},
                 {FVyslSel, "BitBtn3", 600}};
    for (const auto& c : cases) {
        const int expected = section(c.topic);
        ASSERT_GT(expected, section(0)) << c.topic;  // the viewer is back at the top, away from the topic
        // The forms are not shown; their buttons are clicked directly, so no script is needed.
        find<QAbstractButton>(*c.form, c.button)->click();
        EXPECT_EQ(Application().HelpViewer()->verticalScrollBar()->value(), expected) << c.button << " " << c.topic;
    }
}

TEST_F(CommandsTest, HelpAndAboutAskNoPassword)
{
    // Nothing is armed to answer a prompt here, and the help window does not block: the click
    // returns with the viewer still open.
    FMain->Obsah1->Click();
    ASSERT_NE(Application().HelpViewer(), nullptr);
    EXPECT_TRUE(Application().HelpViewer()->window()->isVisible());
    // A password prompt would take this single step and fail on the caption.
    auto script = Arm({[](TForm& about) {
        EXPECT_EQ(about.Caption(), "O programe");
        EXPECT_EQ(text(about, "Label1"), "Ardeko chemických zlúčenín");
        click(about, "BitBtn1");
    }});
    FMain->Oprograme1->Click();
}

}  // namespace
