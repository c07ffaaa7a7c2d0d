// The program's forms as a desktop shows them: where the focus starts, where a form opens, how
// a disabled edit reads and what a paste brings in.

#include "app/Forms.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Menus.h"
#include "shell/Uchem.h"
#include "shell/Ustudsel.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"
#include "test_program_support.h"
#include "testing/Utest.h"
#include "testing/Utrain.h"
#include "testing/Uvysl.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using namespace ModalScript;

// The program started on its shipped tables (the teacher without a password, the catalogue),
// its main window shown.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override { StartProgram(dir); }
    void TearDown() override { StopProgram(); }

    // The control a form takes the focus to last in its tab order, other than `first`.
    static QWidget* lastFocusable(TForm& form, QWidget* first)
    {
        QWidget* last = nullptr;
        for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain())
            if (w != first && form.isAncestorOf(w) && w->isVisibleTo(&form) && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus))
                last = w;
        return last;
    }

    // Whether a window stands centred over a point: a form shown for the first time is placed
    // before its frame is known, so its real frame may be a caption's height off.
    static bool centredOver(const TForm& form, QPoint point)
    {
        const int off = (form.frameGeometry().center() - point).manhattanLength();
        EXPECT_LE(off, 16) << "centre " << form.frameGeometry().center().x() << "," << form.frameGeometry().center().y();
        return off <= 16;
    }

    static bool onScreen(const TForm& form)
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return area.contains(form.frameGeometry());
    }

    ProgramDir dir{ProgramDir::Shipped};
};

// Shown again after the focus was left on another control, each form starts where it started
// the first time: at its first focus control, else at the first control in tab order.
TEST_F(DesktopTest, EveryShowingOfAFormStartsAtItsFirstControl)
{
    const std::map<QString, QString> first{
        {"FTrain", "EForm"},       {"FEZluc", "CBKatg"},       {"FETest", "DBEdit1"},   {"FTest", "EForm"},
        {"FExitc", "BBYes"},       {"FDEZluc", "DBEName"},     {"FDelConfirm", "BBYes"}, {"FStudSel", "DBGZiak"},
        {"FQuestSel", "CBKatg"},   {"FTestConfirm", "BBYes"},  {"FVyslSel", "DBGrid1"}, {"FVysl", "DBGVysl"},
        {"FAbout", "BitBtn1"},     {"FResultConfirm", "BBYes"}, {"Fcp", "Edit1"},        {"FChp", "EOld"},
        {"FEAccess", "BitBtn1"},   {"F15", "BitBtn1"},
    };
    for (TForm* form : Application().Forms()) {
        if (form == FMain)
            continue;
        SCOPED_TRACE(form->objectName().toStdString());
        for (int showing = 1; showing <= 2; ++showing) {
            auto script = Arm({[&](TForm& f) {
                QWidget* focused = f.focusWidget();
                ASSERT_NE(focused, nullptr);
                EXPECT_EQ(focused->objectName(), first.at(f.objectName())) << "showing " << showing;
                if (QWidget* other = lastFocusable(f, focused))
                    other->setFocus(Qt::TabFocusReason);
                f.AbortModal(mrCancel);
            }});
            form->ShowModal();
        }
    }
}

// "Detail", a click into an oxidation number and Esc: the next "Pridaj" starts on the name,
// so the name typed goes there and a space does not work "Zrušiť".
TEST_F(DesktopTest, CompoundDetailStartsOnTheNameAfterAnEditWasLeftWithEsc)
{
    auto script = Arm({
        [](TForm& list) {
            click(list, "BBDetail");
            click(list, "BitBtn1");
            click(list, "BitBtn4");
        },
        [](TForm& detail) {
            focus(detail, "DBEx1");
            pressKey(detail, Qt::Key_Escape);
        },
        [](TForm& detail) {
            ASSERT_EQ(detail.focusWidget(), find(detail, "DBEName"));
            typeText(detail, "DBEName", QStringLiteral("oxid meďnatý"));
            EXPECT_TRUE(detail.Modal());
            EXPECT_EQ(text(detail, "DBEName"), QStringLiteral("oxid meďnatý"));
            pressKey(detail, Qt::Key_Escape);
        },
    });
    FEZluc->ShowModal();
}

// The second "Nový" of a session starts on the test's name, not on "Zruš" used before; a name
// pasted there passes the name's key filter as typing would.
TEST_F(DesktopTest, SecondNewTestStartsOnItsNameWhereAPasteIsTyped)
{
    {
        auto script = Arm({[](TForm& prompt) { click(prompt, "BitBtn1"); },
                           [](TForm& editor) {
                               focus(editor, "BitBtn5");
                               pressKey(editor, Qt::Key_Escape);
                           }});
        FMain->Nov1Click();
    }
    auto script = Arm({[](TForm& editor) {
        ASSERT_EQ(editor.focusWidget(), find(editor, "DBEdit1"));
        paste(editor, "DBEdit1", QStringLiteral("Kyseliny (táto stránka), 2. časť 😀"));
        EXPECT_EQ(text(editor, "DBEdit1"), QStringLiteral("Kyseliny táto stránka 2 časť "));
        pressKey(editor, Qt::Key_Escape);
    }});
    FMain->Nov1Click();
}

// After "Heslo" the student list opens again on its grid, so Down and Enter choose a row; the
// change of password opens over the list.
TEST_F(DesktopTest, StudentListStartsOnItsGridAndThePasswordChangeOpensOverIt)
{
    for (int showing = 1; showing <= 2; ++showing) {
        auto script = Arm({
            [](TForm& list) {
                EXPECT_EQ(list.focusWidget(), find(list, "DBGZiak"));
                click(list, "BBChp");
                click(list, "BBCancel");
            },
            [](TForm& change) {
                EXPECT_EQ(change.Caption(), "Zmena hesla");
                EXPECT_TRUE(centredOver(change, FStudSel->frameGeometry().center()));
                click(change, "BitBtn2");
            },
        });
        FStudSel->ShowModal();
    }
}

// A form placed nowhere opens centred over the window that opened it, here the main window;
// the exit box and the delete confirmation are centred on the screen, the cheat sheet stands
// where it was placed. None reaches off the screen, wherever the main window stands.
TEST_F(DesktopTest, FormsOpenOverTheMainWindowAndWhollyOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint mainAt : {QPoint(212, 158), QPoint(area.right() - 300, area.bottom() - 100)}) {
        FMain->move(mainAt);
        for (TForm* form : Application().Forms()) {
            if (form == FMain)
                continue;
            SCOPED_TRACE(form->objectName().toStdString());
            auto script = Arm({[&](TForm& f) {
                EXPECT_TRUE(onScreen(f));
                const QString name = f.objectName();
                if (name == "FExitc" || name == "FDelConfirm") {
                    EXPECT_TRUE(centredOver(f, area.center()));
                } else if (name == "F15") {
                    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(226, 136));
                } else if (mainAt == QPoint(212, 158)) {
                    EXPECT_TRUE(centredOver(f, FMain->frameGeometry().center()));
                }
                f.AbortModal(mrCancel);
            }});
            form->ShowModal();
        }
    }
}

// A disabled or read-only edit draws its text in its own black on its own background.
TEST_F(DesktopTest, DisabledAndReadOnlyEditsKeepTheirTextBlack)
{
    const auto blackOnOwnBackground = [](TForm& f, const char* name) {
        SCOPED_TRACE(name);
        auto* edit = find<TEdit>(f, QLatin1String(name));
        ASSERT_FALSE(edit->text().isEmpty());
        const Painted painted = paintedColours(f, QLatin1String(name));
        EXPECT_LT(qGray(painted.darkest.rgb()), 40) << painted.darkest.name().toStdString();
        EXPECT_EQ(painted.background, edit->palette().color(QPalette::Active, QPalette::Base));
    };
    blackOnOwnBackground(*FMain, "DBEName");
    {
        auto script = Arm({[&](TForm& practice) {
            EXPECT_FALSE(find(practice, "DBEQuestion")->isEnabled());
            blackOnOwnBackground(practice, "DBEQuestion");
            click(practice, "SpeedButton1");
        }});
        FTrain->Execute(-1);
    }
    auto script = Arm(endRun([&](TForm& runner) {
        blackOnOwnBackground(runner, "DBEName");
        blackOnOwnBackground(runner, "DBEQuestion");
        // A long test name ends where the student's box begins.
        const QRect name = find(runner, "LTestName")->geometry();
        EXPECT_LE(name.right(), find<QGroupBox>(runner, "DBStud")->x());
    }));
    FTest->Execute(-1, -1);
}

// What a paste brings into an answer is what typing could: the answer's key filter keeps the
// brackets, drops the dots and turns the digits into subscripts.
TEST_F(DesktopTest, PastedAnswerPassesTheAnswersKeyFilter)
{
    {
        auto script = Arm({[](TForm& practice) {
            paste(practice, "EForm", QStringLiteral("Ca(OH)2."));
            EXPECT_EQ(text(practice, "EForm"), "Ca(OH)&");
            click(practice, "SpeedButton1");
        }});
        FTrain->Execute(-1);
    }
    auto script = Arm(endRun([](TForm& runner) {
        setText(runner, "EForm", QString());
        paste(runner, "EForm", QStringLiteral("Ca(OH)2.\u0000x"));
        EXPECT_EQ(text(runner, "EForm"), "Ca(OH)&x");
    }));
    FTest->Execute(-1, -1);
    TTable log(QStringLiteral("TESTLOG.DB"));
    log.Open();
    log.Last();
    EXPECT_EQ(log.FieldByName(QStringLiteral("ODP")).AsString(), "Ca(OH)&x");
}

// A count typed outside 5..50 shows the bound it counts as once the spin edit is left.
TEST_F(DesktopTest, CountShowsTheValueItCountsWithOnceLeft)
{
    for (auto [typed, shown] : {std::pair{"3", "5"}, {"99", "50"}, {"12", "12"}, {"", "5"}}) {
        setText(*FMain, "SERandomCount", QString());
        typeText(*FMain, "SERandomCount", QString::fromLatin1(typed));
        focus(*FMain, "DBEClass");
        EXPECT_EQ(text(*FMain, "SERandomCount"), QString::fromLatin1(shown)) << typed;
        EXPECT_EQ(FMain->RandomCount(), QString::fromLatin1(shown).toInt());
    }
}

// A question and an answer of 32 characters show whole in their columns, neither cut short
// nor pushed out of the grid, in the face the detail shows them in.
TEST_F(DesktopTest, ResultDetailShowsAQuestionAndAnAnswerOf32CharactersWhole)
{
    const QString question = QString::fromUtf8("tetrahydrogendifosforečnan sodný");
    const QString typed = QStringLiteral("tetrahydrogendifosforecnan sodny");
    ASSERT_EQ(question.size(), 32);
    ASSERT_EQ(typed.size(), 32);
    InsertRow(QStringLiteral("VYSL.DB"), {{"IDX", 1}, {"TEST", -1}, {"ZIAK", -1}, {"BODY", 0}, {"BODY_ALL", 1}});
    InsertRow(QStringLiteral("TESTLOG.DB"),
              {{"IDX", 1}, {"TIDX", 1}, {"QUEST", question}, {"ODP", typed}, {"HODN", 0}, {"DIR", false}, {"ZIDX", 1}});
    auto script = Arm({[&](TForm& f) {
        auto* grid = find<TDBGrid>(f, "DBGVysl");
        drawnColumn(f, "DBGVysl");
        const QFontMetrics metrics(grid->font());
        // The item view's own margin on each side of a cell's text.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        for (int column : {0, 1}) {
            SCOPED_TRACE(column);
            const QString shown = grid->CellText(0, column);
            EXPECT_EQ(shown, column == 0 ? question : typed);
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            EXPECT_TRUE(grid->viewport()->rect().contains(cell));
            EXPECT_EQ(metrics.elidedText(shown, grid->textElideMode(), cell.width() - 2 * margin).toStdString(),
                      shown.toStdString());
        }
        f.findChild<TMenuItem*>("Nvrat1")->Click();
    }});
    FVysl->Execute(-1, 1);
}

}  // namespace
