/*
 * Runs the detail editor on single compounds and checks both what its edits show and what reaches
 * the table. Each step acts as the user inside the modal dialog, and once editCompound() has
 * returned the row is read back from ZLUC. The formula edit shows each digit as another character,
 * so the expected texts differ from the stored formula: 2 appears as & and 4 as [. The tests cover
 * the typing filter, the length limit, the category choice, the ways to save or cancel, and
 * refused numbers.
 */
#include "compound_support.h"
#include "editors/Udezluc.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Types.h"

using namespace ModalScript;
using namespace compounds;

namespace {

class CompoundDetailEditor : public CompoundTest {
protected:
    // The base constructor has stored the rows by now, so the forms can be created here. Rows that
    // a test changes later must be picked up when the editor is executed.
    CompoundDetailEditor() { createForms(); }
};

TEST_F(CompoundDetailEditor, TypedTextsAreFilteredAndTheFormulaIsStoredPlainWithItsBrackets)
{
    EXPECT_EQ(editCompound(3, {[](TForm& f) {
                  EXPECT_EQ(f.Caption(), "Editovanie zlúčeniny");
                  EXPECT_EQ(text(f, "DBEName"), "oxid vápenatý");
                  EXPECT_EQ(f.focusWidget(), find(f, "DBEName"));
                  // The edit is emptied first so that the check sees nothing but the typed text.
                  setText(f, "DBEName", "");
                  typeText(f, "DBEName", QString::fromUtf8("hydroxid2 (chromitý)!"));
                  // The digit, the brackets and the exclamation mark are dropped, while the space
                  // and the accented letter stay.
                  EXPECT_EQ(text(f, "DBEName"), QString::fromUtf8("hydroxid chromitý"));
                  // A paste passes the same filter as typing.
                  setText(f, "EForm", "");
                  paste(f, "EForm", QString::fromUtf8("Ca(OH)2.-"));
                  // Brackets are kept in a formula, unlike in the name. The full stop and the
                  // minus are dropped, and 2 is shown as &.
                  EXPECT_EQ(text(f, "EForm"), "Ca(OH)&");
                  setText(f, "EForm", "");
                  typeText(f, "EForm", QString::fromUtf8("Cr(ÓOH)3,"));
                  // The accented letter and the comma are dropped, and 3 is shown as @. On saving,
                  // the @ must turn back into a plain 3.
                  EXPECT_EQ(text(f, "EForm"), "Cr(OH)@");
                  click(f, "BBSave");
              }}),
              mrOk);
    const auto saved = compound(3);
    EXPECT_EQ(saved.vzorec, "Cr(OH)3");
    EXPECT_EQ(saved.nazov, QString::fromUtf8("hydroxid chromitý"));
    EXPECT_EQ(saved.kidx, 1);
}

TEST_F(CompoundDetailEditor, TypingStopsAtNineCharactersButALongerStoredFormulaShowsWholeAndKeepsIt)
{
    // This formula has ten characters, one more than typing allows.
    insert("ZLUC.DB", {{"IDX", 9}, {"KIDX", 3}, {"VZOREC", "(NH4)2HPO4"}, {"NAZOV", "hydrogenfosforečnan amónny"}});
    EXPECT_EQ(editCompound(9, {[](TForm& f) {
                  EXPECT_EQ(text(f, "EForm"), "(NH[)&HPO[");
                  click(f, "BBSave");
              }}),
              mrOk);
    EXPECT_EQ(compound(9).vzorec, "(NH4)2HPO4");
    // Shortened, the longer formula takes typing only up to the limit again.
    editCompound(9, {[](TForm& f) {
        focus(f, "EForm");
        // The cursor goes behind the last character with nothing selected, so a typed K would be
        // appended and not replace text.
        find<TEdit>(f, "EForm")->end(false);
        typeText(f, "EForm", "K");
        EXPECT_EQ(text(f, "EForm"), "(NH[)&HPO[");
        pressKey(f, Qt::Key_Backspace);
        pressKey(f, Qt::Key_Backspace);
        // Two backspaces cut the ten characters to eight. The O makes nine, and K and L no longer
        // fit.
        typeText(f, "EForm", "OKL");
        EXPECT_EQ(text(f, "EForm"), "(NH[)&HPO");
        click(f, "BBCancel");
    }});
    editCompound(2, {[](TForm& f) {
        setText(f, "EForm", "");
        typeText(f, "EForm", "C12H22O11X");
        // C12H22O11 fills the nine places exactly, so only the X is lost.
        EXPECT_EQ(text(f, "EForm"), "C$&H&&O$$");
        // Brackets count among the nine.
        setText(f, "EForm", "");
        typeText(f, "EForm", "(NH4)2SO4(");
        EXPECT_EQ(text(f, "EForm"), "(NH[)&SO[");
        click(f, "BBCancel");
    }});
}

TEST_F(CompoundDetailEditor, PreselectsTheCategoryAndSavesTheChosenOne)
{
    EXPECT_EQ(editCompound(1, {[](TForm& f) {
                  EXPECT_EQ(find<TComboBox>(f, "CBKatg")->Items(), QStringList({"Oxidy", "Kyseliny", "Soli"}));
                  EXPECT_EQ(text(f, "CBKatg"), "Kyseliny");
                  // The detail's items start at category 1, so item 2 is category 3 and the saved
                  // KIDX is 3.
                  chooseItem(f, "CBKatg", 2);
                  click(f, "BBSave");
              }}),
              mrOk);
    EXPECT_EQ(compound(1).kidx, 3);
}

TEST_F(CompoundDetailEditor, AFirstCategoryOtherThanZeroIsAnOrdinaryOne)
{
    // The forms exist already, so the editor has to read the categories anew when it opens. With
    // no category 0 stored, nothing is left out of its items.
    clear("KATG.DB");
    insert("KATG.DB", {{"IDX", 5}, {"MENO", QString::fromUtf8("Prvá")}});
    insert("KATG.DB", {{"IDX", 6}, {"MENO", QString::fromUtf8("Druhá")}});
    editCompound(1, {[](TForm& f) {
        EXPECT_EQ(find<TComboBox>(f, "CBKatg")->Items(), QStringList({"Prvá", "Druhá"}));
        EXPECT_EQ(text(f, "CBKatg"), "Prvá");  // KIDX 2 is none of them
        click(f, "BBSave");
    }});
    // Saving stores the preselected first item, so a KIDX that matched no category is replaced by
    // 5 even though the user chose nothing.
    EXPECT_EQ(compound(1).kidx, 5);
}

// "Zrušiť", Esc and the close box save nothing and give Cancel.
TEST_F(CompoundDetailEditor, CancelEscAndTheCloseBoxSaveNothing)
{
    const Step closes[] = {[](TForm& f) { click(f, "BBCancel"); }, [](TForm& f) { pressKey(f, Qt::Key_Escape); },
                           closeWindow};
    // All three ways can use the same compound because none of them may change it. A way that
    // saved would show up in the checks of its own pass.
    for (const Step& close : closes) {
        EXPECT_EQ(editCompound(2, {[&close](TForm& f) {
                      setText(f, "DBEName", "zmena");
                      setText(f, "DBEx1", "3");
                      setText(f, "EForm", "K");
                      close(f);
                  }}),
                  mrCancel);
        const auto kept = compound(2);
        EXPECT_EQ(kept.nazov, "chlorid sodný");
        EXPECT_EQ(kept.vzorec, "NaCl");
        EXPECT_EQ(kept.x1, QVariant(1));
    }
}

TEST_F(CompoundDetailEditor, EnterInAnEditSaves)
{
    for (const char* edit : {"DBEName", "EForm", "DBEx1", "DBEx2"}) {
        EXPECT_EQ(editCompound(2, {[edit](TForm& f) {
                      // The name is set to that of the edit under test, so each pass proves its
                      // own save. setText() does not go through the typing filter, otherwise the
                      // digit in "DBEx1" would be lost.
                      setText(f, "DBEName", QLatin1String(edit));
                      focus(f, edit);
                      setText(f, "DBEx2", "-2");
                      pressKey(f, Qt::Key_Return);
                  }}),
                  mrOk)
            << edit;
        EXPECT_EQ(compound(2).nazov, edit);
        EXPECT_EQ(compound(2).x2, QVariant(-2));
    }
}

// A number that the field refuses is told once, and the dialog stays open with all that was
// typed; the same by Enter in the edit.
TEST_F(CompoundDetailEditor, ARefusedOxidationNumberKeepsTheDialogOpen)
{
    // The first step drives the dialog, and the two others answer the message boxes in the order
    // in which they appear. One box is expected for each refused value.
    EXPECT_EQ(editCompound(2, {[](TForm& f) {
                                   setText(f, "DBEName", "soľ");
                                   focus(f, "DBEx1");
                                   setText(f, "DBEx1", "x");
                                   click(f, "BBSave");
                                   // Queued work runs before the check, so that a close still
                                   // pending would be noticed.
                                   settle();
                                   EXPECT_TRUE(f.Visible());
                                   EXPECT_EQ(text(f, "DBEName"), "soľ");
                                   // DBEx1 has not been typed into again at this point, yet the
                                   // next box must name the value in the edit that has the focus.
                                   focus(f, "DBEx2");
                                   setText(f, "DBEx2", "99999");
                                   pressKey(f, Qt::Key_Return);
                                   settle();
                                   EXPECT_TRUE(f.Visible());
                                   setText(f, "DBEx1", "2");
                                   setText(f, "DBEx2", "-1");
                                   click(f, "BBSave");
                               },
                               [](TForm& box) {
                                   EXPECT_TRUE(messageText(box).contains("'x'"));
                                   answer(box, IDOK);
                               },
                               [](TForm& box) {
                                   EXPECT_TRUE(messageText(box).contains("'99999'"));
                                   answer(box, IDOK);
                               }}),
              mrOk);
    // Only the last attempt may have stored anything: the name typed at the start, which outlived
    // both refusals, and the two corrected numbers.
    const auto saved = compound(2);
    EXPECT_EQ(saved.nazov, "soľ");
    EXPECT_EQ(saved.x1, QVariant(2));
    EXPECT_EQ(saved.x2, QVariant(-1));
}

TEST_F(CompoundDetailEditor, AnUnknownNumberOpensNothing)
{
    // No steps are armed, since no dialog is to appear. 65537 is 65536 + 1, so a number cut to 16
    // bits would wrongly find compound 1.
    for (int idx : {0, 99, 65537})
        EXPECT_EQ(detail->Execute(idx), mrCancel) << idx;
}

}  // namespace
