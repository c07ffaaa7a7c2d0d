/*
 * Runs the main window against real table files and checks what it shows, what it refuses and
 * which messages appear when the data is unusable. A fixture test first prepares its own program
 * directory, then creates the forms, then reads controls by their object names. Modal boxes are
 * answered by a script that must be armed before the call that opens them. The hint binder tests
 * need no forms, but they share the application-wide hint and its handler, so they leave both
 * empty at the end.
 */
#include "app/Forms.h"
#include "core/Ucommon.h"
#include "editors/Udelc.h"
#include "editors/Udezluc.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "editors/Uqsel.h"
#include "platform/db/DataSet.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Menus.h"
#include "shell/Uabout.h"
#include "shell/Uchem.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "shell/Uexitc.h"
#include "shell/Ustudsel.h"
#include "support/ModalScript.h"
#include "testing/U15.h"
#include "testing/Urcform.h"
#include "testing/Utest.h"
#include "testing/Utestc.h"
#include "testing/Utrain.h"
#include "testing/Uvysl.h"
#include "testing/Uvyslsel.h"
#include "support/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QRawFont>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace ModalScript;

// Starts the program's forms from a fresh program directory, as its main block does.
class MainWindowTest : public ::testing::Test {
protected:
    // Only names the program's location. Creating the forms is left to the test, so that it can
    // add rows or damage files first.
    void SetUp() override
    {
        SetExeName(dir.Path() + QStringLiteral("torva"));
        Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    }

    // FMain is null when a test has already destroyed its forms, hence the check before hiding.
    void TearDown() override
    {
        if (FMain)
            FMain->Hide();
        Application().DestroyForms();
        SetExeName(QString());
    }

    // Call it after addTests, which opens and closes its own connection. It returns void because a
    // fatal assertion needs that; a failed one leaves this helper and not the calling test.
    void start()
    {
        ASSERT_TRUE(CreateForms());
        FMain->Show();
    }

    // Rows are posted in the order given, so a caller can tell sorting by key from insertion
    // order. The number 3 gives the row IDX 3, NAZOV "Test 3".
    void addTests(std::initializer_list<int> numbers)
    {
        dir.Connect();
        TTable test;
        test.TableName = "TEST.DB";
        test.Open();
        for (int idx : numbers) {
            test.Append();
            test.FieldByName("IDX").SetAsInteger(idx);
            test.FieldByName("NAZOV").SetAsString(QStringLiteral("Test %1").arg(idx));
            test.Post();
        }
        test.Close();
        dir.Disconnect();
    }

    // Usable only after start(), since it looks inside FMain and dereferences the result.
    TDBGrid& grid() { return *find<TDBGrid>(*FMain, "DBGTesty"); }

    // The framework builds a new fixture for each test, so removed or overwritten files do not
    // reach the next one.
    ProgramDir dir{ProgramDir::Shipped};
};

TEST_F(MainWindowTest, StartsOnTheTeacherWithTheTestsInKeyOrder)
{
    // Added out of order on purpose: rows reading 1, 2, 3 below cannot come from the order of
    // insertion.
    addTests({3, 1, 2});
    start();
    EXPECT_EQ(Application().Title(), "Ardeko zlúčenín");
    // The comparison covers order as well as membership, so moving a form within the start-up
    // sequence fails here too.
    const QList<TForm*> inOrder{FMain,    FTrain,    FEZluc,       FETest,   FTest, FExitc, FDEZluc,
                                FDelConfirm, FStudSel, FQuestSel, FTestConfirm, FVyslSel, FVysl, FAbout,
                                FResultConfirm, Fcp, FChp, FEAccess, F15};
    EXPECT_EQ(Application().Forms(), inOrder);
    EXPECT_EQ(FMain->Caption(), "Chémia");
    EXPECT_EQ(Application().HelpFile(), dir.Path() + "Zluc.hlp");
    EXPECT_EQ(text(*FMain, "DBEName"), "Učiteľ");
    EXPECT_EQ(text(*FMain, "LClass"), "Priezvisko:");

    grid().Refresh();
    ASSERT_EQ(grid().RowCount(), 3);
    EXPECT_EQ(grid().ColumnTitle(0), "Číslo");
    EXPECT_EQ(grid().ColumnTitle(1), "Názov testu");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid().CellText(row, 0), QString::number(row + 1));
    // Rows count from zero: row 1 is the second one, which holds test number 2.
    grid().SelectRow(1);
    EXPECT_EQ(FMain->ChosenTestIdx(), 2);
}

TEST_F(MainWindowTest, QuestionSourceEnablesTheGridAndChoosesTheTest)
{
    start();
    auto& style = *find<TRadioGroup>(*FMain, "RGStyle");
    EXPECT_EQ(style.ItemIndex(), 1);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(FMain->ChosenTestIdx(), 0);  // "Z testu" with no tests
    // Index 0 turns the test list off, and the choice becomes -1. That differs from the 0 above,
    // which means the list is in use but has no test to offer.
    style.SetItemIndex(0);
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(FMain->ChosenTestIdx(), -1);
    style.SetItemIndex(1);
    EXPECT_TRUE(grid().isEnabled());
}

TEST_F(MainWindowTest, RandomCountStaysWithinFiveToFifty)
{
    start();
    auto& count = *find<TSpinEdit>(*FMain, "SERandomCount");
    EXPECT_EQ(FMain->RandomCount(), 10);
    // 12 is within range and stays, 3 rises to 5 and 99 drops to 50. Text that is no number gives
    // 5, and not the 50 left by the case before it or the 10 at start.
    const std::pair<const char*, int> cases[] = {{"12", 12}, {"3", 5}, {"99", 50}, {"dvanásť", 5}, {"", 5}};
    for (auto [typed, expected] : cases) {
        count.SetText(QString::fromUtf8(typed));
        EXPECT_EQ(FMain->RandomCount(), expected) << typed;
        EXPECT_EQ(FTest->RandomCount(), expected) << "the runner reads the main window's count";
    }
}

TEST_F(MainWindowTest, KeepsItsSize)
{
    start();
    EXPECT_EQ(FMain->Width(), 523);
    EXPECT_EQ(FMain->Height(), 323);
    FMain->SetWidth(700);
    FMain->SetHeight(200);
    // Lets pending resize events be handled, so that the sizes read next are the settled ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(FMain->Width(), 523);
    EXPECT_EQ(FMain->Height(), 323);
}

TEST_F(MainWindowTest, OnlyYesInTheExitBoxEndsTheProgram)
{
    start();
    // One step for each of the three attempts below, in order: No answers Close(), Escape answers
    // the frame's close box, and Yes answers the menu item.
    auto script = Arm({
        [](TForm& box) {
            EXPECT_EQ(box.Caption(), "Potvrď svoje rozhodnutie");
            EXPECT_EQ(text(box, "Label1"), "Naozaj chceš skončiť ?");
            click(box, "BBNo");
        },
        [](TForm& box) { pressKey(box, Qt::Key_Escape); },
        [](TForm& box) { click(box, "BBYes"); },
    });
    FMain->Close();
    EXPECT_TRUE(FMain->Visible());
    closeWindow(*FMain);  // the frame's close box asks too
    EXPECT_TRUE(FMain->Visible());
    for (QAction* item : FMain->Menu()->actions())
        if (item->objectName() == "Sbor1")
            static_cast<TMenuItem*>(item)->Items().front()->Click();  // "&Koniec"
    EXPECT_FALSE(FMain->Visible());
}

TEST_F(MainWindowTest, RegistersTheFormulaFaceFromTheProgramDirectory)
{
    {
        QFile stale(dir.File("cearidx.fot"));  // left over from an earlier start
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    const QString elsewhere = QDir::currentPath();
    // With the working directory moved away, a font path relative to it would find nothing; the
    // face has to come from the program's own directory. The setting is process-wide, so it is put
    // back right after the start.
    QDir::setCurrent(QDir::tempPath());
    start();
    QDir::setCurrent(elsewhere);
    EXPECT_TRUE(QFontDatabase::families().contains("AIndex"));
    EXPECT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                              + "/fonts/cearidx.ttf"));
    // Glyph indexes are compared because the face must draw the converted digits with the very
    // glyphs of the Unicode subscripts, whatever character codes the conversion yields.
    const QRawFont face = QRawFont::fromFont(QFont("AIndex", 20));
    EXPECT_EQ(face.glyphIndexesForString(FormulaToDisplay("0123456789")),
              face.glyphIndexesForString(QString::fromUtf8("₀₁₂₃₄₅₆₇₈₉")));
}

TEST_F(MainWindowTest, MissingDatabaseDirectoryIsOneClearMessage)
{
    // Done before CreateForms, which has to notice the loss itself, return false and name the
    // directory in its message.
    QDir(dir.DbPath()).removeRecursively();
    QString shown;
    auto script = Arm({[&](TForm& box) {
        shown = messageText(box);
        answer(box, IDOK);
    }});
    EXPECT_FALSE(CreateForms());
    EXPECT_TRUE(shown.contains(dir.DbPath())) << shown.toStdString();
}

TEST_F(MainWindowTest, MissingOrDamagedTableIsOneClearMessage)
{
    for (const char* file : {"Ziaci.db", "Test.db"}) {
        // A separate directory for each round keeps one damaged table from hiding the other; the
        // program name is pointed at it in place of the fixture's.
        ProgramDir broken(ProgramDir::Shipped);
        SetExeName(broken.Path() + QStringLiteral("torva"));
        QFile table(broken.DbPath() + "/" + file);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is there and can be read, but it lacks the header of an SQLite database.
        table.write(QByteArray(2048, '?'));
        table.close();
        QStringList shown;
        auto script = Arm({[&](TForm& box) {
            shown << messageText(box);
            answer(box, IDOK);
        }});
        EXPECT_FALSE(CreateForms()) << file;
        ASSERT_EQ(shown.size(), 1) << file;
        // The message names the table and not the file: "Ziaci.db" becomes "ZIACI.DB" and then
        // "ZIACI".
        EXPECT_TRUE(shown[0].contains(QString(file).toUpper().remove(".DB"))) << shown[0].toStdString();
        // Clears this round's forms before its directory goes away; the null pointer also keeps
        // TearDown from hiding a destroyed window.
        Application().DestroyForms();
        FMain = nullptr;
    }
}

TEST_F(MainWindowTest, StatusLineFollowsTheHintOfTheControlUnderTheMouse)
{
    start();
    auto& status = *find<QLabel>(*FMain, "LHint");
    Application().SetHint("Vyber si test");
    EXPECT_EQ(status.text(), "Vyber si test");
    FMain->Hide();  // around a test: the window keeps its one binder
    FMain->Show();
    // A text other than the first, since a label that had stopped following would still show the
    // old one.
    Application().SetHint("Zvoľ si spôsob výberu otázok");
    EXPECT_EQ(status.text(), "Zvoľ si spôsob výberu otázok");
}

TEST(HintBinder, NestedBindersHandBackInReverseOrder)
{
    QLabel mainLabel, modalLabel;
    // A handler left behind by another test would be taken for the one beneath and spoil the check
    // at the end.
    ASSERT_FALSE(Application().OnHint);
    Application().SetHint("pod myšou");
    auto outer = std::make_unique<THint>(&mainLabel);
    EXPECT_EQ(mainLabel.text(), "");  // until the hint changes
    Application().SetHint("a");
    EXPECT_EQ(mainLabel.text(), "a");
    {
        THint inner(&modalLabel);
        Application().SetHint("b");
        EXPECT_EQ(modalLabel.text(), "b");
        EXPECT_EQ(mainLabel.text(), "a");
    }
    // With the inner binder gone the outer one receives hints again, while the modal label keeps
    // its last text, "b".
    Application().SetHint("c");
    EXPECT_EQ(mainLabel.text(), "c");
    EXPECT_EQ(modalLabel.text(), "b");
    outer.reset();
    EXPECT_FALSE(Application().OnHint);
    Application().SetHint(QString());
}

// Binding twice through the same pointer must count as one level. Were the first modal binder
// remembered as the one beneath, a single reset would not bring "a" to the main label.
TEST(HintBinder, BindingAgainWithoutACloseStillHandsBackToTheFormBeneath)
{
    QLabel mainLabel, modalLabel;
    auto outer = std::make_unique<THint>(&mainLabel);
    std::unique_ptr<THint> modal;
    BindHint(modal, &modalLabel);
    BindHint(modal, &modalLabel);  // shown again without its close having run
    Application().SetHint("b");
    EXPECT_EQ(modalLabel.text(), "b");
    modal.reset();
    Application().SetHint("a");
    EXPECT_EQ(mainLabel.text(), "a");
    EXPECT_EQ(modalLabel.text(), "b");
    outer.reset();
    EXPECT_FALSE(Application().OnHint);
    Application().SetHint(QString());
}

// Pictures of the main window and the exit box for a person to look at.
TEST_F(MainWindowTest, WritesPicturesOfTheWindows)
{
    addTests({1, 2});
    start();
    grid().Refresh();
    // The pictures land beside the test executable. grab() renders a widget directly, so the exit
    // box needs no modal run.
    const QString out = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(FMain->grab().save(out + "/mainwindow.png"));
    FExitc->resize(FExitc->size());
    EXPECT_TRUE(FExitc->grab().save(out + "/exitbox.png"));
}

}  // namespace
