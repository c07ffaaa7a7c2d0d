/*
 * Drives the compound list as a user would and checks the rows shown as well as the rows stored.
 * The first step of a script acts on the list, and later steps act on the detail editor, the
 * confirmation or a message box in the order in which they open. Such a step runs while the
 * command that opened its form is still under way, so the checks after a click see the list as it
 * is once the inner form has closed. Tests that need other rows change them before calling
 * createForms().
 */
#include "compound_support.h"
#include "support/CaseName.h"
#include "editors/Uezluc.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Types.h"

#include <QApplication>
#include <QMouseEvent>

using namespace ModalScript;
using namespace compounds;

namespace {

// The forms are not created here, unlike in the detail editor's fixture, so that a test can still
// replace the stored rows first.
class CompoundList : public CompoundTest {};

const QStringList AllNumbers{"1", "2", "3", "4"};
// These values serve both as KIDX and as item index in the list's combo box. The two agree there
// because item 0 is category 0, but the detail's combo box lacks that item and is shifted by one.
constexpr int Acids = 2;  // "Kyseliny": compounds 1 and 4
constexpr int Salts = 3;  // "Soli": compound 2

// Double-clicks the first cell of the current row, so the wanted compound must be chosen
// beforehand. The events go to the viewport, which is where a Qt item view receives its mouse
// input, and the position is in the viewport's coordinates.
void doubleClickRow(TForm& f)
{
    auto* grid = find<TDBGrid>(f, "DBGZluc");
    const QPoint at = grid->visualRect(grid->model()->index(grid->Row(), 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        // On a release the button is named as the cause but no longer counts as held down, hence
        // the differing button state.
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
}

TEST_F(CompoundList, ListsAllCompoundsOrOneCategoryAndEachShowingStartsOnAll)
{
    createForms();
    EXPECT_EQ(showList({[](TForm& f) {
                  EXPECT_EQ(f.Caption(), "Editor zlúčenín");
                  EXPECT_EQ(find<TComboBox>(f, "CBKatg")->Items(),
                            QStringList({"Všetky zlúčeniny", "Oxidy", "Kyseliny", "Soli"}));
                  EXPECT_EQ(find<TComboBox>(f, "CBKatg")->ItemIndex(), 0);
                  auto* grid = find<TDBGrid>(f, "DBGZluc");
                  grid->Refresh();
                  ASSERT_EQ(grid->ColumnCount(), 3);
                  EXPECT_EQ(grid->ColumnTitle(0), "p.č.");
                  EXPECT_EQ(grid->ColumnTitle(1), "Vzorec");
                  EXPECT_EQ(grid->ColumnTitle(2), "Názov");
                  EXPECT_EQ(gridColumn(f, 0), AllNumbers);
                  // Digits are shown as other characters here too: H2SO4 appears as H&SO[.
                  // Formulas without digits look as they are stored.
                  EXPECT_EQ(gridColumn(f, 1), QStringList({"H&SO[", "NaCl", "CaO", "HCl"}));
                  chooseItem(f, "CBKatg", Acids);
                  EXPECT_EQ(gridColumn(f, 2), QStringList({"kyselina sírová", "kyselina chlorovodíková"}));
                  EXPECT_EQ(gridColumn(f, 1), QStringList({"H&SO[", "HCl"}));
                  chooseItem(f, "CBKatg", 0);
                  EXPECT_EQ(gridColumn(f, 0), AllNumbers);
                  chooseItem(f, "CBKatg", Salts);
                  EXPECT_EQ(gridColumn(f, 0), QStringList({"2"}));
                  // One size is larger and the other smaller than the form's own, so the check
                  // covers growing and shrinking. The form must stay at 572 by 341.
                  f.SetWidth(700);
                  f.SetHeight(200);
                  settle();
                  EXPECT_EQ(f.Width(), 572);
                  EXPECT_EQ(f.Height(), 341);
                  click(f, "BitBtn4");
              }}),
              mrCancel);
    // Esc and the close box end it too; every showing starts on all compounds.
    for (const Step& close : {Step([](TForm& f) { pressKey(f, Qt::Key_Escape); }), Step(closeWindow)}) {
        EXPECT_EQ(showList({[close](TForm& f) {
                      EXPECT_EQ(find<TComboBox>(f, "CBKatg")->ItemIndex(), 0);
                      EXPECT_EQ(gridColumn(f, 0), AllNumbers);
                      chooseItem(f, "CBKatg", Acids);
                      close(f);
                  }}),
                  mrCancel);
    }
}

// The new row is stored with its number and the category last chosen before the detail
// opens; "Zrušiť" in the detail removes it again, in either view.
struct AddCase {
    std::vector<int> items;  // chosen in turn before "Pridaj"
    // The category expected in the new row, which need not be the one in view.
    int kidx;
    QStringList shown;  // the list after the detail editor was cancelled
};

// Gives the case a readable text from its items: choosing 2 and then 0 yields "items chosen 2 0".
QString Describe(const AddCase& c)
{
    QString chosen = QStringLiteral("items chosen");
    for (int item : c.items)
        chosen += QStringLiteral(" %1").arg(item);
    return c.items.empty() ? QStringLiteral("no item chosen") : chosen;
}
// GoogleTest finds this overload through the parameter's namespace, so it has to stay beside the
// type.
void PrintTo(const AddCase& c, std::ostream* os) { PrintDescription(Describe(c), os); }

class CompoundAdd : public CompoundList, public ::testing::WithParamInterface<AddCase> {};

// The second step runs inside the click on BitBtn1. The list is compared with c.shown only after
// that click has returned, when the cancelled row must be gone.
TEST_P(CompoundAdd, StoresNumberAndCategoryFirstAndCancelLeavesTheCatalogue)
{
    createForms();
    const AddCase c = GetParam();
    showList({[&c](TForm& f) {
                  for (int item : c.items)
                      chooseItem(f, "CBKatg", item);
                  click(f, "BitBtn1");
                  EXPECT_EQ(gridColumn(f, 0), c.shown);
                  click(f, "BitBtn4");
              },
              [&c](TForm& f) {
                  EXPECT_EQ(f.objectName(), "FDEZluc");
                  // The row is read from the table while the detail is still open, which proves
                  // that it was stored beforehand. It gets number 5 because 4 is the highest in
                  // use.
                  const StoredCompound added = compound(5);
                  EXPECT_EQ(added.idx, 5);
                  EXPECT_EQ(added.kidx, c.kidx);
                  EXPECT_EQ(added.nazov, "");
                  // A category number the detail does not list preselects its first item.
                  EXPECT_EQ(text(f, "CBKatg"), c.kidx == 0 ? "Oxidy" : "Kyseliny");
                  click(f, "BBCancel");
              }});
    EXPECT_EQ(storedIdx(), std::vector<int>({1, 2, 3, 4}));
}

// The third case chooses the acids and then all compounds again. The list shows everything, yet
// the new row still gets category 2, because item 0 does not replace the category chosen before.
INSTANTIATE_TEST_SUITE_P(Views, CompoundAdd,
                         ::testing::Values(AddCase{{}, 0, AllNumbers}, AddCase{{Acids}, Acids, {"1", "4"}},
                                           AddCase{{Acids, 0}, Acids, AllNumbers}),
                         DescribedName());

TEST_F(CompoundList, AddedCompoundSavedInTheDetailIsListed)
{
    createForms();
    showList({[](TForm& f) {
                  chooseItem(f, "CBKatg", Salts);
                  click(f, "BitBtn1");
                  // Compound 5 appears in the category view because it took over the category that
                  // was in view.
                  EXPECT_EQ(gridColumn(f, 0), QStringList({"2", "5"}));
                  EXPECT_EQ(gridColumn(f, 1), QStringList({"NaCl", "Na&SO["}));
                  click(f, "BitBtn4");
              },
              [](TForm& f) {
                  EXPECT_EQ(text(f, "CBKatg"), "Soli");
                  setText(f, "DBEName", QString::fromUtf8("síran sodný"));
                  // The formula of a new row is empty, so the text is typed without clearing the
                  // edit first.
                  typeText(f, "EForm", "Na2SO4");
                  click(f, "BBSave");
              }});
    const StoredCompound added = compound(5);
    EXPECT_EQ(added.kidx, Salts);
    EXPECT_EQ(added.vzorec, "Na2SO4");
    EXPECT_EQ(added.nazov, QString::fromUtf8("síran sodný"));
}

// With no highest number to count on from, numbering begins at 1.
TEST_F(CompoundList, FirstCompoundOfAnEmptyCatalogueIsNumberOne)
{
    clear("ZLUC.DB");
    createForms();
    showList({[](TForm& f) {
                  click(f, "BitBtn1");
                  EXPECT_EQ(gridColumn(f, 0), QStringList({"1"}));
                  click(f, "BitBtn4");
              },
              [](TForm& f) {
                  setText(f, "DBEName", "voda");
                  click(f, "BBSave");
              }});
    EXPECT_EQ(storedIdx(), std::vector<int>({1}));
}

// Numbers 5 to 32766 are free, but the next number follows the highest one and gaps are not
// filled. A message naming the limit appears in place of the detail editor, so the second step
// gets a message box.
TEST_F(CompoundList, AFullCatalogueAddsNothing)
{
    insert("ZLUC.DB", {{"IDX", 32767}, {"KIDX", 1}, {"VZOREC", "Fe"}, {"NAZOV", QString::fromUtf8("železo")}});
    createForms();
    showList({[](TForm& f) {
                  click(f, "BitBtn1");
                  click(f, "BitBtn4");
              },
              [](TForm& box) {
                  EXPECT_TRUE(messageText(box).contains("32767"));
                  answer(box, IDOK);
              }});
    EXPECT_EQ(storedIdx(), std::vector<int>({1, 2, 3, 4, 32767}));
}

struct DeleteCase {
    // Item of the list's combo box that is chosen before the compound.
    int item;
    int idx;
    const char* button;  // nullptr: the confirmation's close box
    QStringList shown;   // the list after the command
};

QString Describe(const DeleteCase& c)
{
    return QStringLiteral("item %1 compound %2 %3")
        .arg(c.item)
        .arg(c.idx)
        .arg(c.button ? QString::fromLatin1(c.button) : QStringLiteral("close box"));
}
void PrintTo(const DeleteCase& c, std::ostream* os) { PrintDescription(Describe(c), os); }

class CompoundDelete : public CompoundList, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(CompoundDelete, DeletesTheChosenCompoundOnlyOnYes)
{
    createForms();
    const DeleteCase c = GetParam();
    showList({[&c](TForm& f) {
                  // The view is set before the compound is chosen, because changing the category
                  // changes the rows in the grid.
                  chooseItem(f, "CBKatg", c.item);
                  chooseCompound(f, c.idx);
                  click(f, "BitBtn2");
                  EXPECT_EQ(gridColumn(f, 0), c.shown);
                  click(f, "BitBtn4");
              },
              [&c](TForm& f) {
                  EXPECT_EQ(f.Caption(), "Potvrdenie");
                  // The focus is on the Yes button when the question opens.
                  EXPECT_EQ(f.focusWidget(), find(f, "BBYes"));
                  EXPECT_EQ(text(f, "Panel1"), "Naozaj mám zmazať zvolenú zlúčeninu ?");
                  if (c.button)
                      click(f, c.button);
                  else
                      closeWindow(f);
              }});
    // Whether the compound was deleted follows from the rows left in the view, which holds four
    // compounds for item 0 and two for the acids. With {"1"} in the acids, 1 < 2 means deleted;
    // with {"1", "4"}, 2 < 2 is false and the compound must still be stored.
    const bool deleted = c.shown.size() < (c.item == 0 ? 4 : 2);
    EXPECT_EQ(compound(c.idx).idx, deleted ? -1 : c.idx);
    EXPECT_EQ(int(storedIdx().size()), deleted ? 3 : 4);
}

// Compound 4 is the second row of the acids and compound 2 the second of the full list, so
// deleting the first row instead of the chosen one would be noticed.
INSTANTIATE_TEST_SUITE_P(Answers, CompoundDelete,
                         ::testing::Values(DeleteCase{Acids, 4, "BBYes", {"1"}},
                                           DeleteCase{Acids, 4, "BBNo", {"1", "4"}},
                                           DeleteCase{0, 2, "BBYes", {"1", "3", "4"}},
                                           DeleteCase{0, 2, nullptr, AllNumbers}),
                         DescribedName());

// The grid's own Ctrl+Del deletes through the list shown, after the library's question.
TEST_F(CompoundList, CtrlDelInTheGridDeletesInEitherView)
{
    createForms();
    // One expected question is armed for each of the two deletions, and both are answered with OK.
    showList({[](TForm& f) {
                  chooseItem(f, "CBKatg", Acids);
                  chooseCompound(f, 4);
                  focus(f, "DBGZluc");
                  pressKey(f, Qt::Key_Delete, Qt::ControlModifier);
                  settle();
                  EXPECT_EQ(gridColumn(f, 0), QStringList({"1"}));
                  chooseItem(f, "CBKatg", 0);
                  chooseCompound(f, 2);
                  focus(f, "DBGZluc");
                  pressKey(f, Qt::Key_Delete, Qt::ControlModifier);
                  click(f, "BitBtn4");
              },
              expectMessage("Zmazať záznam?", IDOK), expectMessage("Zmazať záznam?", IDOK)});
    // Compound 4 went through the category view and compound 2 through the full one.
    EXPECT_EQ(storedIdx(), std::vector<int>({1, 3}));
}

// "Detail" and a double click open the chosen compound; what is saved shows in the list.
class CompoundDetail : public CompoundList, public ::testing::WithParamInterface<bool> {};

TEST_P(CompoundDetail, OpensTheChosenCompound)
{
    createForms();
    const bool doubleClick = GetParam();
    showList({[doubleClick](TForm& f) {
                  chooseCompound(f, 2);
                  if (doubleClick)
                      doubleClickRow(f);
                  else
                      click(f, "BBDetail");
                  // Compound 2 is the second row of the full list, hence index 1. The new name
                  // must show without the list being opened again.
                  EXPECT_EQ(gridColumn(f, 2)[1], QString::fromUtf8("soľ kamenná"));
                  click(f, "BitBtn4");
              },
              [](TForm& f) {
                  EXPECT_EQ(text(f, "DBEName"), "chlorid sodný");
                  EXPECT_EQ(text(f, "EForm"), "NaCl");
                  setText(f, "DBEName", QString::fromUtf8("soľ kamenná"));
                  click(f, "BBSave");
              }});
    EXPECT_EQ(compound(2).nazov, QString::fromUtf8("soľ kamenná"));
}

// The cases are named by hand, since a bare bool would not tell the two ways apart.
INSTANTIATE_TEST_SUITE_P(Ways, CompoundDetail, ::testing::Values(false, true), [](const ::testing::TestParamInfo<bool>& info) {
                             return CaseName(info.index, info.param ? QStringLiteral("double click")
                                                                    : QStringLiteral("Detail button"));
                         });

// The number of the compound the list stands on.
QString currentCompound(TForm& f)
{
    auto* grid = find<TDBGrid>(f, "DBGZluc");
    grid->Refresh();
    return grid->CellText(grid->Row(), 0);
}

// Back from the detail editor, or from a cancelled "Pridaj", the list stands on the compound
// that was current, in either view, and not on its first row.
TEST_F(CompoundList, ListGoesBackToTheCurrentCompound)
{
    createForms();
    // Compound 4 is the last row in both views, so a list that fell back to its first row would
    // fail. One pair of steps serves both commands, as each of them opens the detail editor.
    // Because it is cancelled every time, all four passes start from the same rows.
    for (const int item : {Acids, 0})
        for (const char* command : {"BBDetail", "BitBtn1"}) {
            // A failure inside the steps then names the command and the view it belongs to.
            SCOPED_TRACE(std::string(command) + " in view " + std::to_string(item));
            showList({[&](TForm& f) {
                          chooseItem(f, "CBKatg", item);
                          chooseCompound(f, 4);
                          click(f, command);
                          EXPECT_EQ(currentCompound(f), "4");
                          click(f, "BitBtn4");
                      },
                      [](TForm& detail) { click(detail, "BBCancel"); }});
        }
    EXPECT_EQ(storedIdx(), std::vector<int>({1, 2, 3, 4}));
}

TEST_F(CompoundList, ACompoundMovedToAnotherCategoryLeavesTheCategoryView)
{
    createForms();
    showList({[](TForm& f) {
                  chooseItem(f, "CBKatg", Acids);
                  chooseCompound(f, 4);
                  click(f, "BBDetail");
                  EXPECT_EQ(gridColumn(f, 0), QStringList({"1"}));
                  // The compound that was current has left this view, so the list has to stand on
                  // one that remains.
                  EXPECT_EQ(currentCompound(f), "1");
                  click(f, "BitBtn4");
              },
              [](TForm& f) {
                  EXPECT_EQ(text(f, "CBKatg"), "Kyseliny");
                  chooseItem(f, "CBKatg", 2);  // "Soli": the detail leaves out all compounds
                  click(f, "BBSave");
              }});
    EXPECT_EQ(compound(4).kidx, Salts);
}

// The hint is set three times: "a" with the list on top, "b" with the detail on top and "c" after
// the detail has closed. The last one shows that the list follows the hints again once it is back
// on top.
TEST_F(CompoundList, TheStatusLineOfTheEditorOnTopFollowsTheHints)
{
    createForms();
    showList({[](TForm& f) {
                  EXPECT_EQ(Hint(find(f, "BBDetail")), "Detailné informácie o zlúčenine(tu ju môžete editovať)");
                  EXPECT_EQ(Hint(find(f, "BitBtn1")), "Pridanie novej zlúčeniny");
                  EXPECT_EQ(Hint(find(f, "BitBtn2")), "Vymazanie zvolenej zlúčeniny");
                  EXPECT_EQ(Hint(find(f, "BitBtn4")), "Ukončenie a návrat s editora");
                  Application().SetHint("a");
                  EXPECT_EQ(text(f, "LHint"), "a");
                  click(f, "BBDetail");
                  Application().SetHint("c");
                  EXPECT_EQ(text(f, "LHint"), "c");
                  click(f, "BitBtn4");
              },
              [](TForm& f) {
                  EXPECT_EQ(Hint(find(f, "BBSave")), "Zapísanie zmeny");
                  Application().SetHint("b");
                  EXPECT_EQ(text(f, "LHint"), "b");
                  // The list is reached through its global here, because this step is given the
                  // detail form only.
                  EXPECT_NE(FEZluc->LHint->text(), "b");  // only the label of the form on top
                  click(f, "BBCancel");
              }});
}

// The engine's refusal reaches the standard error box and the list stays as it was.
TEST_F(CompoundList, DeletingFromAnEmptyCategoryTellsTheError)
{
    clear("ZLUC.DB");
    // The only compound is an acid, so the view of the salts is empty while the table is not.
    insert("ZLUC.DB", {{"IDX", 1}, {"KIDX", Acids}, {"VZOREC", "HCl"}, {"NAZOV", "kyselina"}});
    createForms();
    showList({[](TForm& f) {
                  chooseItem(f, "CBKatg", Salts);
                  click(f, "BitBtn2");
                  settle();
                  EXPECT_TRUE(f.Visible());
                  EXPECT_TRUE(gridColumn(f, 0).isEmpty());
                  click(f, "BitBtn4");
              },
              [](TForm& f) { click(f, "BBYes"); },
              [](TForm& box) {
                  EXPECT_TRUE(messageText(box).contains(QString::fromUtf8("nie je čo zmazať")));
                  answer(box, IDOK);
              }});
    // The compound of the other category must survive the failed deletion.
    EXPECT_EQ(storedIdx(), std::vector<int>({1}));
}

TEST_F(CompoundList, DetailOnAnEmptyListOpensNothing)
{
    clear("ZLUC.DB");
    createForms();
    // A single step is armed, since the click on BBDetail must open no form. The next click then
    // closes the list.
    showList({[](TForm& f) {
        click(f, "BBDetail");
        click(f, "BitBtn4");
    }});
    EXPECT_TRUE(storedIdx().empty());
}

}  // namespace
