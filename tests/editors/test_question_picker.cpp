/*
 * Opens the question picker with scripted steps and checks both what it shows and what it hands
 * back: the result, the compound, whether the name is asked, and the points. Most tests go through
 * Open, which arms one step and then runs Execute; the step has to close the form for Execute to
 * return. Several tests open the same picker more than once, because category, row and direction
 * carry over between openings while the points start again at 1.
 */
#include "core/Ucommon.h"
#include "editors/Uqsel.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/ModalScript.h"
#include "test_editor_support.h"

using namespace ModalScript;

namespace {

struct Picked {
    int result;
    int compound;
    bool nameAsked;
    int points;
};

// Opens the picker with one step and returns what it handed back.
Picked Open(TFQuestSel& picker, ModalScript::Step step)
{
    auto script = Arm({std::move(step)});
    // No compound is numbered -1, so a compound that Execute never wrote cannot pass for a picked
    // one.
    Picked picked{0, -1, false, -1};
    picked.result = picker.Execute(picked.compound, picked.nameAsked, picked.points);
    return picked;
}

std::vector<QStringList> Listed(const std::vector<int>& compounds)
{
    std::vector<QStringList> rows;
    for (int idx : compounds) {
        // Works because the fixture numbers its compounds from 1 without gaps: compound 3 is at
        // index 2. Only 1 to 4 may be passed; a compound inserted by a test has to be added to the
        // expected rows by hand.
        const FixtureCompound& c = FixtureCompounds[idx - 1];
        rows.push_back({FormulaToDisplay(c.formula), QString::fromUtf8(c.name)});
    }
    return rows;
}

TEST_F(EditorTest, FirstOpeningListsAllCompoundsWithFormulaAndOnePoint)
{
    const Picked picked = Open(*questSel, [](TForm& f) {
        EXPECT_EQ(f.Caption(), "Editor testov - výber zlúčeniny");
        auto* katg = find<TComboBox>(f, "CBKatg");
        EXPECT_EQ(katg->Items(), (QStringList{"Všetky", "Kyseliny", "Soli", "Prázdna"}));
        EXPECT_EQ(katg->ItemIndex(), 0);
        auto* grid = find<TDBGrid>(f, "DBGZluc");
        ASSERT_EQ(grid->ColumnCount(), 2);
        EXPECT_EQ(grid->ColumnTitle(0), "Vzorec");
        EXPECT_EQ(grid->ColumnTitle(1), "Názov");
        EXPECT_EQ(GridRows(f, "DBGZluc"), Listed({1, 2, 3, 4}));
        EXPECT_EQ(find<TRadioGroup>(f, "RGOdp")->ItemIndex(), 0);
        EXPECT_EQ(text(f, "CBBody"), "1");
        // The status line follows the hints while the picker is shown.
        Application().SetHint(Hint(find(f, "BitBtn1")));
        EXPECT_EQ(text(f, "Label1"), "Vloženie zlúčeniny do testu");
        Application().SetHint(QString());
        // Rows count from 0, so row 2 is compound 3. Return then works as OK, with the direction
        // and points left as they opened.
        grid->SelectRow(2);
        pressKey(f, Qt::Key_Return);
    });
    EXPECT_EQ(picked.result, mrOk);
    EXPECT_EQ(picked.compound, 3);
    EXPECT_FALSE(picked.nameAsked);
    EXPECT_EQ(picked.points, 1);
}

TEST_F(EditorTest, CategoryRowAndDirectionStayForTheNextOpeningThePointsDoNot)
{
    Picked picked = Open(*questSel, [](TForm& f) {
        chooseItem(f, "CBKatg", 2);
        EXPECT_EQ(GridRows(f, "DBGZluc"), Listed({2, 4}));
        // The row is counted in the filtered list: row 1 of the salts 2 and 4 is compound 4.
        find<TDBGrid>(f, "DBGZluc")->SelectRow(1);
        chooseItem(f, "RGOdp", 1);
        setText(f, "CBBody", "5");
        click(f, "BitBtn1");
    });
    EXPECT_EQ(picked.result, mrOk);
    EXPECT_EQ(picked.compound, 4);
    EXPECT_TRUE(picked.nameAsked);
    EXPECT_EQ(picked.points, 5);

    picked = Open(*questSel, [](TForm& f) {
        EXPECT_EQ(find<TComboBox>(f, "CBKatg")->ItemIndex(), 2);
        EXPECT_EQ(GridRows(f, "DBGZluc"), Listed({2, 4}));
        EXPECT_EQ(find<TDBGrid>(f, "DBGZluc")->Row(), 1);
        EXPECT_EQ(find<TRadioGroup>(f, "RGOdp")->ItemIndex(), 1);
        EXPECT_EQ(text(f, "CBBody"), "1");
        click(f, "BitBtn2");
    });
    EXPECT_EQ(picked.result, mrCancel);
    // Cancelling still hands back the compound of the current row, so a caller must go by the
    // result and not by the compound.
    EXPECT_EQ(picked.compound, 4);

    // A category without compounds: OK stays off, and that category shows again, though the
    // combo, having no compound to take the category from, stands on its first item.
    Open(*questSel, [](TForm& f) {
        chooseItem(f, "CBKatg", 3);
        EXPECT_TRUE(GridRows(f, "DBGZluc").empty());
        EXPECT_FALSE(find(f, "BitBtn1")->isEnabled());
        // With OK disabled, Return must not close the picker; Escape still does.
        pressKey(f, Qt::Key_Return);
        EXPECT_TRUE(f.Visible());
        pressKey(f, Qt::Key_Escape);
    });
    picked = Open(*questSel, [](TForm& f) {
        EXPECT_EQ(find<TComboBox>(f, "CBKatg")->ItemIndex(), 0);
        EXPECT_TRUE(GridRows(f, "DBGZluc").empty());
        EXPECT_FALSE(find(f, "BitBtn1")->isEnabled());
        // Item 0 is already the one the combo shows, yet choosing it must list all compounds again
        // and put the grid on the first, compound 1.
        chooseItem(f, "CBKatg", 0);
        EXPECT_EQ(GridRows(f, "DBGZluc"), Listed({1, 2, 3, 4}));
        click(f, "BitBtn1");
    });
    EXPECT_EQ(picked.result, mrOk);
    EXPECT_EQ(picked.compound, 1);
}

TEST_F(EditorTest, CompoundsChangedSinceTheLastOpeningAreListed)
{
    Open(*questSel, [](TForm& f) {
        chooseItem(f, "CBKatg", 2);
        find<TDBGrid>(f, "DBGZluc")->SelectRow(1);
        click(f, "BitBtn2");
    });
    // Stored between two openings, so the picker has to read the compounds again. The new salt
    // sorts after 2 and 4, which leaves the remembered row 1 on compound 4.
    insert("ZLUC.DB", {{"IDX", 5}, {"KIDX", 2}, {"VZOREC", "KCl"}, {"NAZOV", "chlorid draselný"}});
    const Picked picked = Open(*questSel, [](TForm& f) {
        std::vector<QStringList> expected = Listed({2, 4});
        expected.push_back({"KCl", "chlorid draselný"});
        EXPECT_EQ(GridRows(f, "DBGZluc"), expected);
        EXPECT_EQ(find<TDBGrid>(f, "DBGZluc")->Row(), 1);
        click(f, "BitBtn1");
    });
    EXPECT_EQ(picked.compound, 4);
}

TEST_F(EditorTest, PointsAreAnySixteenBitWholeNumber)
{
    // Both ends of the range are accepted, and so are leading blanks and a plus sign: "  +3" gives
    // 3.
    const struct {
        const char* typed;
        int points;
    } cases[] = {{"7", 7},         {"0", 0},           {"-2", -2},        {"  +3", 3},
                 {"32767", 32767}, {"-32768", -32768}};
    for (const auto& c : cases) {
        const Picked picked = Open(*questSel, [&](TForm& f) {
            // Return is pressed from inside the points field, where it must still work as OK.
            focus(f, "CBBody");
            setText(f, "CBBody", c.typed);
            pressKey(f, Qt::Key_Return);
        });
        EXPECT_EQ(picked.points, c.points) << c.typed;
    }
}

TEST_F(EditorTest, PointsThatAreNoWholeNumberRaiseTheErrorWhicheverButtonClosed)
{
    // 32768 and -32769 lie one past each end. 70000 would become 4464 if it were merely cut to 16
    // bits, and the twenty nines exceed even 64 bits, so both show that the range is checked and
    // not wrapped. Unlike a leading blank, the trailing one in "3 " is refused. The last case
    // closes with Cancel and must raise the same error.
    const struct {
        const char* typed;
        const char* button;
    } cases[] = {{"", "BitBtn1"},    {"abc", "BitBtn1"},        {"2.5", "BitBtn1"},
                 {"3 ", "BitBtn1"},  {"32768", "BitBtn1"},      {"-32769", "BitBtn1"},
                 {"70000", "BitBtn1"}, {"99999999999999999999", "BitBtn1"},
                 {"abc", "BitBtn2"}};
    for (const auto& c : cases) {
        auto script = Arm({[&](TForm& f) {
            setText(f, "CBBody", c.typed);
            click(f, c.button);
        }});
        int compound = 0;
        bool nameAsked = false;
        int points = 0;
        try {
            questSel->Execute(compound, nameAsked, points);
            ADD_FAILURE() << "accepted '" << c.typed << "' with " << c.button;
        } catch (const std::exception& e) {
            // The message quotes the text exactly as typed, blanks included, and is read as UTF-8
            // for its accented letters.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Body: '%1' nie je celé číslo od -32768 do 32767. Otázka nebola pridaná.").arg(c.typed));
        }
        // The error must leave the picker closed, since the next case opens the same form again.
        EXPECT_FALSE(questSel->Visible());
    }
}

}  // namespace
