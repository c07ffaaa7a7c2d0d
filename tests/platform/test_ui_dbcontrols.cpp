/*
 * Drives data-aware controls with simulated keys, focus changes and mouse events, and checks that
 * table, grid and edit agree afterwards. The controls share one data source, so a cursor move or a
 * field change made through one of them has to show in the others. Typed text passes from the
 * control to the field and is stored only by a post, which is why tests look at the field, the
 * table's state and the record read again as separate steps. Modal boxes block their caller, so
 * the script that answers one is armed before the action that opens it.
 */
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"

#include <QApplication>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace ModalScript;

namespace {

// The test table with three rows, shown by a grid and an edit on one form.
class DataControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Connect();
        table.TableName = QStringLiteral("TEST.DB");
        table.Open();
        for (int idx : {1, 2, 3}) {
            table.Append();
            table.FieldByName("IDX").SetAsInteger(idx);
            table.FieldByName("NAZOV").SetAsString(QStringLiteral("Test %1").arg(idx));
            table.Post();
        }
        // The loop leaves the cursor on the record posted last; each test starts from record 1,
        // grid row 0.
        table.First();
        source.SetDataSet(&table);
        table.FieldByName("IDX").SetDisplayLabel(QStringLiteral("Číslo"));
        table.FieldByName("IDX").SetDisplayWidth(6);
        table.FieldByName("NAZOV").SetDisplayLabel(QStringLiteral("Názov testu"));
        table.FieldByName("NAZOV").SetDisplayWidth(51);
        grid = new TDBGrid(form.Client(), QStringLiteral("DBGTesty"));
        grid->setGeometry(6, 83, 495, 151);
        grid->SetDataSource(&source);
        edit = new TDBEdit(form.Client(), QStringLiteral("DBEName"));
        edit->setGeometry(6, 10, 200, 22);
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("NAZOV"));
        other = new TEdit(form.Client(), QStringLiteral("EOther"));
        other->setGeometry(6, 40, 100, 22);
        form.SetClientSize(510, 240);
        form.Show();
    }

    void TearDown() override
    {
        form.Hide();
        table.Close();
    }

    // Called between a change of the table and a look at the grid, so that updates left in the
    // event queue are done by then.
    static void settle() { QCoreApplication::processEvents(); }
    int cursorIdx() const { return table.FieldByName("IDX").AsInteger(); }

    // Members are destroyed in reverse order: the form goes first, with the controls created on
    // its client area, then the source, the table and the directory they depend on. The three
    // control pointers therefore need no delete.
    ProgramDir dir;
    TTable table;
    TDataSource source;
    TForm form{QStringLiteral("FGrid")};
    TDBGrid* grid = nullptr;
    TDBEdit* edit = nullptr;
    TEdit* other = nullptr;
};

TEST_F(DataControlsTest, GridShowsFieldLabelsAndGetTextAndHidesInvisibleFields)
{
    table.FieldByName("NAZOV").OnGetText = [](TField& field, QString& text, bool display) {
        // The two prefixes tell which text was asked for: a cell has to show the display form, "»
        // Test 3", not the edit form, "~ Test 3".
        text = (display ? QStringLiteral("» ") : QStringLiteral("~ ")) + field.AsString();
    };
    grid->Refresh();
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->ColumnTitle(0), "Číslo");
    EXPECT_EQ(grid->ColumnTitle(1), "Názov testu");
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->CellText(1, 0), "2");
    EXPECT_EQ(grid->CellText(2, 1), "» Test 3");
    // The display width counts characters: if a digit is 7 pixels wide, the column needs at least
    // 51 * 7 = 357.
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(grid->columnWidth(1), 51 * digit);

    table.FieldByName("IDX").Visible = false;
    grid->Refresh();
    ASSERT_EQ(grid->ColumnCount(), 1);
    EXPECT_EQ(grid->ColumnTitle(0), "Názov testu");
}

TEST_F(DataControlsTest, ChoosingARowMovesTheCursorAndTheGridFollowsTheCursor)
{
    EXPECT_EQ(grid->Row(), 0);
    grid->SelectRow(2);
    EXPECT_EQ(cursorIdx(), 3);
    grid->SelectRow(1);
    EXPECT_EQ(cursorIdx(), 2);
    EXPECT_EQ(edit->text(), "Test 2");

    // Here the table moves first and the grid has to follow, without its new selection moving the
    // cursor again.
    table.FindKey(1);
    settle();
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(cursorIdx(), 1);
}

TEST_F(DataControlsTest, ReadingTheRowsLeavesTheCursorAndItsEndAsTheyWere)
{
    // Last() leaves the cursor on record 3 with Eof set, so a refresh has to keep the flag as well
    // as the position.
    table.Last();
    ASSERT_TRUE(table.Eof());
    grid->Refresh();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(cursorIdx(), 3);
    EXPECT_EQ(grid->Row(), 2);

    // Record 2 of three lies at neither end: a refresh that ran through the rows and left a trace
    // would show up as Eof or Bof.
    table.First();
    table.Next();
    grid->Refresh();
    EXPECT_FALSE(table.Eof());
    EXPECT_FALSE(table.Bof());
    EXPECT_EQ(cursorIdx(), 2);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(DataControlsTest, EditShowsTheDisplayTextAndTypingWritesTheField)
{
    table.FieldByName("NAZOV").OnGetText = [](TField& field, QString& text, bool display) {
        text = display ? field.AsString().toUpper() : field.AsString();
    };
    edit->Refresh();
    EXPECT_EQ(edit->text(), "TEST 1");
    // Focus swaps the display text for the stored one. Otherwise typing x would write "TEST 1x" to
    // the field in place of "Test 1x".
    focus(form, "DBEName");
    EXPECT_EQ(edit->text(), "Test 1");
    typeText(form, "DBEName", QStringLiteral("x"));
    // The field already holds the typed character while the edit still has the focus; leaving it
    // only brings the display text back.
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Test 1x");
    focus(form, "EOther");
    EXPECT_EQ(edit->text(), "TEST 1X");
    table.Post();
    table.First();
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Test 1x");
}

TEST_F(DataControlsTest, EditKeyFilterReadOnlyAndExitOrder)
{
    edit->OnKeyPress = [](unsigned char& key) {
        // Setting the key to 0 swallows it, so of ".č" only the second character reaches the edit.
        if (key == '.')
            key = 0;
    };
    QStringList log;
    // Logs the field, not the edit's text: the single entry "Test 1č" shows that the field was up
    // to date before the handler ran.
    edit->OnExit = [&] { log << table.FieldByName("NAZOV").AsString(); };
    focus(form, "DBEName");
    typeText(form, "DBEName", QStringLiteral(".č"));
    focus(form, "EOther");
    EXPECT_EQ(log, QStringList({"Test 1č"}));

    // Ends the edit begun by typing, so that dsBrowse below can only mean that the read-only edit
    // did not start another.
    table.Cancel();
    edit->SetReadOnly(true);
    focus(form, "DBEName");
    typeText(form, "DBEName", QStringLiteral("z"));
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit->text(), "Test 1");
}

TEST_F(DataControlsTest, IntegerTheFieldRefusesIsReportedWhenTheEditIsLeft)
{
    edit->SetDataField(QStringLiteral("IDX"));
    focus(form, "DBEName");
    setText(form, "DBEName", QString());
    // A lone minus sign can be typed on the way to a negative number but is no integer, so the
    // refusal comes when the edit is left.
    typeText(form, "DBEName", QStringLiteral("-"));
    auto script = Arm({[](TForm& box) {
        EXPECT_NE(messageText(box).indexOf(QStringLiteral("IDX")), -1);
        answer(box, IDOK);
    }});
    focus(form, "EOther");
    // The refused text stays for correction, and the record keeps its key of 1 once the edit is
    // cancelled.
    EXPECT_EQ(edit->text(), "-");
    table.Cancel();
    EXPECT_EQ(cursorIdx(), 1);
}

TEST_F(DataControlsTest, GridEditsACellAndPostsWhenTheRowIsLeft)
{
    grid->SetOptions(grid->Options() & ~TDBGridOptions(dgRowSelect));
    QList<int> codes;
    grid->OnKeyPress = [&](unsigned char& key) {
        // Logged before the filter acts, so the dropped 5 counts too: "Kyseliny č5" gives 11
        // codes. The handler takes single bytes, and č, at index 9, arrives as 0xE8, its Central
        // European code.
        codes << key;
        if (key >= '0' && key <= '9')
            key = 0;
    };
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    typeText(form, "DBGTesty", QStringLiteral("Kyseliny č5"));
    grid->setCurrentIndex(grid->model()->index(0, 0));  // Tab-like: same row, commits the cell
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Kyseliny č");
    EXPECT_EQ(codes.size(), 11);
    EXPECT_EQ(codes[9], 0xE8);
    // Leaving the row is what posts: the state goes back to dsBrowse, and the text is still there
    // when the record is read again.
    grid->SelectRow(2);
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cursorIdx(), 3);
    table.First();
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Kyseliny č");
}

TEST_F(DataControlsTest, InsertedRowShowsLastAndTakesItsPlaceWhenPosted)
{
    grid->SetOptions(grid->Options() & ~TDBGridOptions(dgRowSelect));
    table.Append();
    // Key 0 sorts before 1, 2 and 3, so the new record must jump from row 3 to row 0 when it is
    // posted.
    table.FieldByName("IDX").SetAsInteger(0);
    settle();
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->model()->headerData(3, Qt::Vertical).toString(), "*");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(3, 1));
    typeText(form, "DBGTesty", QStringLiteral("Nový"));
    pressKey(form, Qt::Key_Return);
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Nový");
    EXPECT_EQ(grid->CellText(3, 1), "Nový");

    // The choice sticks to the record, not to the row number: posting shifts "Test 1" from row 0
    // to row 1, and the cursor has to go there.
    grid->SelectRow(0);  // "Test 1": after the post it is the second row, below the new one
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->CellText(0, 1), "Nový");
    EXPECT_EQ(cursorIdx(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(DataControlsTest, CtrlDelAsksFirstAndOnlyWithConfirmDelete)
{
    grid->setFocus();
    grid->SelectRow(1);
    {
        // The block limits the script to one key press; pressKey() comes back only after the box
        // has been answered.
        auto script = Arm({expectMessage("Zmazať záznam?", IDCANCEL)});
        pressKey(form, Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(table.RecordCount(), 3);
    {
        auto script = Arm({expectMessage("Zmazať záznam?", IDOK)});
        pressKey(form, Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(table.RecordCount(), 2);
    settle();
    EXPECT_EQ(grid->RowCount(), 2);

    // Neither key press below may delete: the first lacks the confirm option, the second has it
    // again but meets a read-only grid. No script is armed, as no question is expected.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(dgConfirmDelete));
    pressKey(form, Qt::Key_Delete, Qt::ControlModifier);
    grid->SetOptions(grid->Options() | dgConfirmDelete);
    grid->SetReadOnly(true);
    pressKey(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(DataControlsTest, DoubleClickAndTheClosedDataSet)
{
    int clicks = 0;
    grid->OnDblClick = [&] { ++clicks; };
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    // Item views take mouse input on their viewport, so events go there in viewport coordinates. A
    // real double click also begins with a press and a release; the press moves the cursor to row
    // 1, record 2.
    QMouseEvent press(QEvent::MouseButtonPress, cell.center(), grid->viewport()->mapToGlobal(cell.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, cell.center(), grid->viewport()->mapToGlobal(cell.center()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, cell.center(), grid->viewport()->mapToGlobal(cell.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &twice);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cursorIdx(), 2);

    table.Close();
    settle();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(DataControlsTest, EscClosesTheFormWithoutLeavingTheEdit)
{
    // The cancel button works without moving the focus: the edit is not left, nothing posts.
    TForm dialog(QStringLiteral("FETest"));
    auto* name = new TDBEdit(dialog.Client(), QStringLiteral("DBEdit1"));
    name->SetDataSource(&source);
    name->SetDataField(QStringLiteral("NAZOV"));
    auto* back = new TBitBtn(dialog.Client(), QStringLiteral("BitBtn1"));
    back->SetKind(TBitBtnKind::bkCancel);
    back->move(0, 40);
    dialog.SetActiveControl(name);
    int exits = 0;
    // Were the edit left on the way out, this handler would store the "!" typed below; the count
    // and the record read again both rule that out.
    name->OnExit = [&] {
        ++exits;
        table.Post();
    };
    auto script = Arm({[](TForm& f) {
        EXPECT_EQ(f.ActiveControl()->objectName(), "DBEdit1");
        typeText(f, "DBEdit1", QStringLiteral("!"));
        pressKey(f, Qt::Key_Escape);
    }});
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    // Closing drops the unposted change, so the reopened table shows what was stored.
    table.Close();
    table.Open();
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Test 1");
}

TEST_F(DataControlsTest, RightClickChoosesTheRowThenOpensThePopupOnIt)
{
    TPopupMenu popup(&form, QStringLiteral("PopupMenu1"));
    popup.Add(QStringLiteral("Edituj1"), QStringLiteral("Edituj"));
    int rowWhenOpened = -1;
    // Takes the cursor at the moment of opening: 3, the record of row 2, proves that the press had
    // moved it before the popup came up.
    popup.OnPopup = [&] { rowWhenOpened = cursorIdx(); };
    grid->SetPopupMenu(&popup);
    const QPoint at = grid->visualRect(grid->model()->index(2, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    // A press sent by hand does not bring a context menu event with it, so the test sends that one
    // too.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menu);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(rowWhenOpened, 3);
    EXPECT_EQ(grid->Row(), 2);
    popup.hide();
}

TEST_F(DataControlsTest, DBTextShowsTheField)
{
    // A local with a parent: it is destroyed at the end of the test, before the form, and so
    // leaves the form's children in time.
    TDBText text(form.Client(), QStringLiteral("DBText2"));
    text.SetDataSource(&source);
    text.SetDataField(QStringLiteral("NAZOV"));
    EXPECT_EQ(text.text(), "Test 1");
    // The label is read without running the event loop, so it has to follow the cursor at once.
    table.Next();
    EXPECT_EQ(text.text(), "Test 2");
}

}  // namespace
