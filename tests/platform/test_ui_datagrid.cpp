#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace ModalScript;

namespace {

constexpr int Rows = 5000;

// A grid on a table far larger than it can show; the name's display text counts the rows the
// grid reads.
class LargeGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDatabase& database = dir.Connect();
        table.TableName = QStringLiteral("TEST.DB");
        table.Open();
        database.Connection().exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(Rows)
            + ") INSERT INTO \"TEST\".\"TEST\" (IDX, NAZOV) SELECT i, 'Test ' || i FROM n");
        table.Refresh();
        table.FieldByName("IDX").SetDisplayWidth(6);
        table.FieldByName("NAZOV").SetDisplayWidth(120);  // wider than the grid
        table.FieldByName("NAZOV").OnGetText = [this](TField& field, QString& text, bool) {
            ++texts;
            text = field.AsString();
        };
        source.SetDataSet(&table);
        grid = new TDBGrid(form.Client(), QStringLiteral("DBGTesty"));
        grid->setGeometry(6, 10, 495, 151);
        grid->SetOptions({dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection});
        grid->SetDataSource(&source);
        form.SetClientSize(510, 170);
        form.Show();
        settle();
    }

    void TearDown() override
    {
        form.Hide();
        table.Close();
    }

    static void settle() { QCoreApplication::processEvents(); }
    int cursorIdx() const { return table.FieldByName("IDX").AsInteger(); }
    int topRow() const { return grid->rowAt(0); }
    QString topName() const { return grid->CellText(topRow(), 1); }

    void press(Qt::MouseButton button, int row, int column)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QMouseEvent down(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &up);
    }

    ProgramDir dir;
    TTable table;
    TDataSource source;
    TForm form{QStringLiteral("FGrid")};
    TDBGrid* grid = nullptr;
    int texts = 0;
};

TEST_F(LargeGridTest, ReadsOnlyTheRowsItShowsAndReachesBothEnds)
{
    EXPECT_EQ(grid->RowCount(), Rows);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(topName(), "Test 1");
    EXPECT_LT(texts, 100);

    texts = 0;
    grid->setFocus();
    pressKey(form, Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_EQ(cursorIdx(), Rows);
    EXPECT_EQ(grid->Row(), Rows - 1);
    EXPECT_EQ(grid->CellText(Rows - 1, 1), QStringLiteral("Test %1").arg(Rows));
    EXPECT_EQ(grid->CellText(Rows - 2, 1), QStringLiteral("Test %1").arg(Rows - 1));
    EXPECT_LT(texts, 100);

    texts = 0;
    pressKey(form, Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_EQ(cursorIdx(), 1);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(topName(), "Test 1");
    EXPECT_LT(texts, 100);

    pressKey(form, Qt::Key_PageDown);
    settle();
    EXPECT_GT(cursorIdx(), 3);
    EXPECT_EQ(grid->CellText(grid->Row(), 1), QStringLiteral("Test %1").arg(cursorIdx()));
}

TEST_F(LargeGridTest, TheScrollBarShowsConsecutiveRowsAnywhereAndBothEnds)
{
    QScrollBar* bar = grid->verticalScrollBar();
    for (const double fraction : {0.5, 0.25, 0.9, 0.5}) {
        texts = 0;
        bar->setValue(int(bar->maximum() * fraction));
        settle();
        const int top = topRow();
        const int first = grid->CellText(top, 1).mid(5).toInt();
        EXPECT_GT(first, 1) << fraction;
        EXPECT_EQ(grid->CellText(top + 1, 1), QStringLiteral("Test %1").arg(first + 1)) << fraction;
        EXPECT_EQ(grid->CellText(top + 4, 1), QStringLiteral("Test %1").arg(first + 4)) << fraction;
        EXPECT_LT(texts, 100) << fraction;
    }
    // Scrolling alone leaves the cursor where it was.
    EXPECT_EQ(cursorIdx(), 1);

    bar->setValue(bar->maximum());
    settle();
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    EXPECT_EQ(grid->CellText(bottom < 0 ? Rows - 1 : bottom, 1), QStringLiteral("Test %1").arg(Rows));
    // Scrolling back a row at a time reads row by row the rows before.
    for (int i = 0; i < 30; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    settle();
    const int top = topRow();
    EXPECT_EQ(grid->CellText(top, 1), QStringLiteral("Test %1").arg(grid->CellText(top + 1, 1).mid(5).toInt() - 1));

    bar->setValue(0);
    settle();
    EXPECT_EQ(topName(), "Test 1");

    // A click on a row in the middle moves the cursor to the record it shows.
    bar->setValue(bar->maximum() / 2);
    settle();
    const int row = topRow() + 2;
    const QString shown = grid->CellText(row, 1);
    press(Qt::LeftButton, row, 1);
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), shown);
    EXPECT_EQ(grid->Row(), row);
}

TEST_F(LargeGridTest, WholeRowSelectionNeverScrollsSideways)
{
    grid->setFocus();
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    press(Qt::LeftButton, 2, 1);
    EXPECT_EQ(cursorIdx(), 3);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    for (const int key : {int(Qt::Key_Right), int(Qt::Key_Down), int(Qt::Key_End)})
        pressKey(form, key);
    EXPECT_EQ(cursorIdx(), 4);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
}

TEST_F(LargeGridTest, RightClickMakesTheRowCurrentBeforeThePopup)
{
    TPopupMenu popup(&form, QStringLiteral("PopupMenu1"));
    popup.Add(QStringLiteral("Edituj1"), QStringLiteral("Edituj"));
    int idxWhenOpened = -1;
    popup.OnPopup = [&] { idxWhenOpened = cursorIdx(); };
    grid->SetPopupMenu(&popup);
    press(Qt::RightButton, 4, 0);
    const QPoint at = grid->visualRect(grid->model()->index(4, 0)).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menu);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(idxWhenOpened, 5);
    EXPECT_EQ(grid->Row(), 4);
    popup.hide();
}

TEST_F(LargeGridTest, RefreshShowsARowAnotherConnectionInserted)
{
    TDatabase other;
    other.DatabaseName = QStringLiteral("OTHER");
    other.Params << QStringLiteral("PATH=") + dir.DbPath();
    other.Open();
    {
        TTable writer(QStringLiteral("TEST.DB"));
        writer.DatabaseName = QStringLiteral("OTHER");
        writer.Open();
        writer.Append();
        writer.FieldByName("IDX").SetAsInteger(0);
        writer.FieldByName("NAZOV").SetAsString(QStringLiteral("Nový"));
        writer.Post();
        writer.Close();
    }
    table.Refresh();
    settle();
    EXPECT_EQ(grid->RowCount(), Rows + 1);
    EXPECT_EQ(grid->CellText(0, 1), "Nový");
    EXPECT_EQ(grid->CellText(1, 1), "Test 1");
    EXPECT_EQ(cursorIdx(), 1);
    EXPECT_EQ(grid->Row(), 1);

    // Most rows go behind the grid's back: scrolling still shows rows that are there, and
    // reaching an end the grid shrinks to them.
    other.Connection().exec("DELETE FROM \"TEST\".\"TEST\" WHERE IDX > 99");
    other.Close();
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    const int top = topRow();
    EXPECT_EQ(grid->CellText(top + 1, 1), QStringLiteral("Test %1").arg(grid->CellText(top, 1).mid(5).toInt() + 1));
    grid->setFocus();
    pressKey(form, Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_EQ(grid->RowCount(), 100);
    EXPECT_EQ(cursorIdx(), 99);
    EXPECT_EQ(grid->Row(), 99);
    EXPECT_EQ(grid->CellText(99, 1), "Test 99");
}

// Deleting a record in the middle of a large table: the record after it takes its row.
TEST_F(LargeGridTest, TheRecordAfterADeletedOneTakesItsRow)
{
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    const int row = topRow() + 3;
    press(Qt::LeftButton, row, 1);
    const int idx = cursorIdx();
    table.Delete();
    settle();
    EXPECT_EQ(grid->RowCount(), Rows - 1);
    EXPECT_EQ(cursorIdx(), idx + 1);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_EQ(grid->CellText(row, 1), QStringLiteral("Test %1").arg(idx + 1));
    EXPECT_EQ(grid->CellText(row - 1, 1), QStringLiteral("Test %1").arg(idx - 1));
    EXPECT_EQ(topRow(), row - 3);
}

// A record inserted into a large table shows as the last row, edited in place, and takes its
// place among the rows when posted.
TEST_F(LargeGridTest, InsertingShowsTheNewRowLastThenInItsPlace)
{
    grid->SetOptions(grid->Options() & ~TDBGridOptions(dgRowSelect));
    grid->SetOptions(grid->Options() | dgEditing);
    texts = 0;
    table.Append();
    table.FieldByName("IDX").SetAsInteger(Rows / 2 * 10 + 5);  // not among the keys: goes to the end
    settle();
    ASSERT_EQ(grid->RowCount(), Rows + 1);
    EXPECT_EQ(grid->Row(), Rows);
    EXPECT_EQ(grid->model()->headerData(Rows, Qt::Vertical).toString(), "*");
    EXPECT_EQ(grid->CellText(Rows - 1, 1), QStringLiteral("Test %1").arg(Rows));
    EXPECT_LT(texts, 100);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(Rows, 1));
    typeText(form, "DBGTesty", QStringLiteral("Nový"));
    pressKey(form, Qt::Key_Return);
    EXPECT_EQ(table.FieldByName("NAZOV").AsString(), "Nový");

    table.Post();
    settle();
    EXPECT_EQ(grid->RowCount(), Rows + 1);
    EXPECT_EQ(grid->CellText(grid->Row(), 1), "Nový");
    EXPECT_EQ(grid->CellText(grid->Row() - 1, 1), QStringLiteral("Test %1").arg(Rows));
    pressKey(form, Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_EQ(cursorIdx(), 1);
    EXPECT_EQ(grid->Row(), 0);
}

// A record posted just before the next one is begun, or before another one is edited, shows
// as stored once the grid reads: the rows are read while a record is inserted or edited too.
TEST_F(LargeGridTest, ARowPostedJustBeforeAnInsertOrAnEditShowsAsStored)
{
    table.Last();
    settle();
    table.Append();
    table.FieldByName("IDX").SetAsInteger(Rows + 1);
    table.FieldByName("NAZOV").SetAsString(QStringLiteral("Prvý"));
    table.Append();  // posts the first
    table.FieldByName("IDX").SetAsInteger(Rows + 2);
    settle();
    ASSERT_EQ(grid->RowCount(), Rows + 2);
    EXPECT_EQ(grid->Row(), Rows + 1);
    EXPECT_EQ(grid->CellText(Rows, 1), "Prvý");
    EXPECT_EQ(grid->CellText(Rows - 1, 1), QStringLiteral("Test %1").arg(Rows));
    table.Cancel();
    settle();
    EXPECT_EQ(grid->RowCount(), Rows + 1);

    table.First();
    settle();
    table.Edit();
    table.FieldByName("NAZOV").SetAsString(QStringLiteral("Zmenený"));
    table.Next();  // posts the change
    table.Edit();
    settle();
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->CellText(0, 1), "Zmenený");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical).toString(), "I");
}

// Opening the table and refreshing the grid at once reads the rows once, not again later.
TEST_F(LargeGridTest, OpeningAndRefreshingReadsTheRowsOnce)
{
    table.Close();
    settle();
    texts = 0;
    table.Open();
    settle();
    const int once = texts;
    EXPECT_GT(once, 0);
    table.Close();
    settle();
    texts = 0;
    table.Open();
    grid->Refresh();
    settle();
    EXPECT_EQ(texts, once);
}

// Scrolled sideways and down, a grid whose table is closed and opened again, while shown or
// while hidden, shows the table from its first column and first row.
TEST_F(LargeGridTest, ATableOpenedAgainShowsFromItsFirstColumnAndRow)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
        settle();
        ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
        if (hidden)
            form.Hide();
        table.Close();
        table.Open();
        form.Show();
        settle();
        EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(topRow(), 0);
        EXPECT_EQ(grid->visualRect(grid->model()->index(0, 0)).left(), 0);
    }
}

// A hidden grid reads nothing until it is shown.
TEST_F(LargeGridTest, AHiddenGridReadsWhenShown)
{
    form.Hide();
    texts = 0;
    table.Last();
    grid->Refresh();
    settle();
    EXPECT_EQ(texts, 0);
    form.Show();
    settle();
    EXPECT_GT(texts, 0);
    EXPECT_EQ(grid->Row(), Rows - 1);
}

// A grid first shown while a record is being inserted shows the rows and the new one last.
TEST_F(LargeGridTest, AGridFirstShownWhileInsertingShowsTheRowsAndTheNewOne)
{
    auto* later = new TDBGrid(form.Client(), QStringLiteral("DBGLater"));
    later->setGeometry(6, 10, 495, 151);
    later->hide();
    later->SetDataSource(&source);
    table.Last();
    table.Append();
    settle();
    later->show();
    settle();
    ASSERT_EQ(later->RowCount(), Rows + 1);
    EXPECT_EQ(later->Row(), Rows);
    EXPECT_EQ(later->CellText(Rows - 1, 1), QStringLiteral("Test %1").arg(Rows));
    table.Cancel();
    settle();
    EXPECT_EQ(later->RowCount(), Rows);
    EXPECT_EQ(later->Row(), Rows - 1);
}

}  // namespace
