#include "app/Forms.h"
#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Menus.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"

#include <gtest/gtest.h>

namespace {

using namespace ModalScript;

// One day of the program, through its menus only: the teacher adds a compound and builds a test
// on it, a student takes the test, practises it and reads the result.
class SchoolDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Connect();
        InsertRow(QStringLiteral("ZIACI.DB"), {{"IDX", 0},
                                               {"MENO", QStringLiteral("Eva")},
                                               {"PRIEZV", QStringLiteral("Malá")},
                                               {"HESLO", ScramblePassword(QStringLiteral("eva"))}});
        dir.Disconnect();

        SetExeName(dir.Path() + QStringLiteral("torva"));
        ASSERT_TRUE(CreateForms());
        FMain->Show();
    }

    void TearDown() override
    {
        Application().DestroyForms();
        FMain = nullptr;
        SetExeName(QString());
    }

    static Step password(const QString& typed)
    {
        return [typed](TForm& prompt) {
            typeText(prompt, "Edit1", typed);
            click(prompt, "BitBtn1");
        };
    }

    ProgramDir dir{ProgramDir::Shipped};
};

TEST_F(SchoolDay, TeacherBuildsATestThatAStudentTakesPractisesAndReviews)
{
    {
        auto script = Arm({
            password(""),
            [](TForm& list) {
                click(list, "BitBtn1");  // the detail's step runs inside
                click(list, "BitBtn4");
            },
            [](TForm& detail) {
                setText(detail, "DBEName", QStringLiteral("oxid xenónový"));
                typeText(detail, "EForm", QStringLiteral("XeO3"));
                click(detail, "BBSave");
            },
        });
        FMain->Zleniny1->Click();
    }
    {
        auto script = Arm({
            [](TForm& editor) {
                typeText(editor, "DBEdit1", QStringLiteral("Xenón"));
                focus(editor, "DBGTestObs");
                click(editor, "BitBtn4");
                click(editor, "BitBtn1");
            },
            [](TForm& picker) {
                auto* grid = find<TDBGrid>(picker, "DBGZluc");
                grid->SelectRow(grid->RowCount() - 1);  // the newest compound comes last
                EXPECT_EQ(grid->CellText(grid->RowCount() - 1, 1), "oxid xenónový");
                chooseItem(picker, "RGOdp", 0);
                setText(picker, "CBBody", QStringLiteral("3"));
                click(picker, "BitBtn1");
            },
        });
        FMain->Nov1->Click();
    }
    EXPECT_EQ(FMain->TTest->FieldByName("NAZOV").AsString(), "Xenón");

    // The student signs in and takes test 1.
    {
        auto script = Arm({[](TForm& box) {
            EXPECT_EQ(messageText(box), "Boli ste úspešne odhlásený");
            answer(box, IDOK);
        }});
        FMain->Odhlsi1->Click();
    }
    {
        auto script = Arm({
            [](TForm& list) {
                find<TDBGrid>(list, "DBGZiak")->SelectRow(1);
                click(list, "BBOk");
            },
            password("eva"),
        });
        FMain->DBENameClick();
    }
    ASSERT_EQ(FMain->StudentIdx(), 0);
    {
        auto script = Arm({
            [](TForm& runner) {
                EXPECT_EQ(text(runner, "LTestName"), "Xenón");
                EXPECT_EQ(text(runner, "DBEQuestion"), "oxid xenónový");
                typeText(runner, "EForm", QStringLiteral("XeO3"));
                click(runner, "BitBtn3");
            },
            [](TForm& confirm) { click(confirm, "BBYes"); },
            [](TForm& offer) { click(offer, "BBNo"); },
        });
        FMain->Test2->Click();
    }
    {
        TTable vysl(QStringLiteral("VYSL.DB"));
        vysl.Open();
        ASSERT_EQ(vysl.RecordCount(), 1);
        EXPECT_EQ(vysl.FieldByName("TEST").AsInteger(), 1);
        EXPECT_EQ(vysl.FieldByName("ZIAK").AsInteger(), 0);
        EXPECT_EQ(vysl.FieldByName("BODY").AsInteger(), 3);
        EXPECT_EQ(vysl.FieldByName("BODY_ALL").AsInteger(), 3);
    }
    {
        auto script = Arm({[](TForm& practice) {
            typeText(practice, "EForm", QStringLiteral("XeO2"));
            click(practice, "BitBtn2");
            EXPECT_EQ(text(practice, "LErr"), "1");
            setText(practice, "EForm", QString());
            typeText(practice, "EForm", QStringLiteral("XeO3"));
            click(practice, "BitBtn2");
            EXPECT_EQ(text(practice, "LRig"), "1");
            EXPECT_TRUE(find(practice, "EndPanel")->isVisible());
            click(practice, "SpeedButton1");
        }});
        FMain->Cvienie1->Click();
    }
    auto script = Arm({[](TForm& results) {
        auto* grid = find<TDBGrid>(results, "DBGrid1");
        ASSERT_EQ(grid->RowCount(), 1);
        click(results, "BitBtn2");
    }});
    FMain->Podaiaka1->Click();
    EXPECT_TRUE(FMain->Visible());
}

}  // namespace
