/*
 * Types formulas into the compound editor and checks that up to three labels, each with its edit,
 * follow the elements found. One test runs a table of formulas through a single opened form; the
 * other shows that hiding an edit neither clears its value nor keeps it from being saved.
 */
#include "compound_support.h"
#include "editors/Udezluc.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Types.h"

using namespace ModalScript;

namespace {

class ElementLabels : public CompoundTest {
protected:
    ElementLabels() { createForms(); }
};

// The captions of Lx1..Lx3; a hidden label (whose edit must be hidden too) counts as "".
QStringList labels(TForm& f)
{
    QStringList captions;
    for (const char* name : {"Lx1", "Lx2", "Lx3"}) {
        auto* label = find<TLabel>(f, QLatin1String(name));
        EXPECT_EQ(label->isVisible(), label->FocusControl()->isVisible()) << name;
        captions << (label->isVisible() ? label->Caption() : QString());
    }
    return captions;
}

struct LabelCase {
    const char* shown;  // the formula in display form
    QStringList captions;
};

// Only the first three entries get a label, so NaHSO[ shows Na, H and S but no O. A closed group
// is one entry that keeps its inner subscript and loses the outer one: (NH[)&SO[ gives NH[, S and
// O. A repeated element counts again, like the second C of CH@COOH.
const LabelCase Cases[] = {
    {"NaCl", {"Na:", "Cl:", ""}},
    {"H&SO[", {"H:", "S:", "O:"}},
    {"(NH[)&SO[", {"NH[:", "S:", "O:"}},
    {"Ca(OH)&", {"Ca:", "OH:", ""}},
    {"Ba(ClO[)&", {"Ba:", "ClO[:", ""}},
    {"NH[Cl", {"N:", "H:", "Cl:"}},
    {"KMnO[", {"K:", "Mn:", "O:"}},
    {"K&Cr&O{", {"K:", "Cr:", "O:"}},
    {"NaHSO[", {"Na:", "H:", "S:"}},
    {"Fe", {"Fe:", "", ""}},
    {"", {"", "", ""}},
    {"cl", {"cl:", "", ""}},
    {"Abc", {"Ab:", "c:", ""}},
    {"Na Cl", {"Na:", "Cl:", ""}},
    {"(NH[&SO[", {"", "", ""}},  // a group never closed
    {"Na(NH[", {"Na:", "", ""}},
    {"CH@COOH", {"C:", "H:", "C:"}},
};

TEST_F(ElementLabels, FollowTheElementsOfTheFormulaAsItIsTyped)
{
    editCompound(2, {[](TForm& f) {
        EXPECT_EQ(labels(f), QStringList({"Na:", "Cl:", ""}));  // the stored NaCl
        // All cases share one form, so labels must also come back: the empty formula hides all
        // three, then cl shows Lx1 again.
        for (const LabelCase& c : Cases) {
            setText(f, "EForm", QLatin1String(c.shown));
            EXPECT_EQ(labels(f), c.captions) << c.shown;
        }
        click(f, "BBCancel");
    }});
}

TEST_F(ElementLabels, AHiddenEditKeepsItsValueAndSavesIt)
{
    EXPECT_EQ(editCompound(1, {[](TForm& f) {
                  EXPECT_EQ(labels(f), QStringList({"H:", "S:", "O:"}));
                  setText(f, "EForm", "H&");
                  EXPECT_EQ(labels(f), QStringList({"H:", "", ""}));
                  setText(f, "EForm", "H&SO[");
                  EXPECT_EQ(labels(f), QStringList({"H:", "S:", "O:"}));
                  EXPECT_EQ(text(f, "DBEx3"), "-2");
                  // Hides the third edit again before saving, so the -2 expected in x3 comes from
                  // an edit that is not visible.
                  setText(f, "EForm", "H&S");
                  EXPECT_EQ(labels(f), QStringList({"H:", "S:", ""}));
                  click(f, "BBSave");
              }}),
              mrOk);
    const auto saved = compound(1);
    EXPECT_EQ(saved.vzorec, "H2S");
    EXPECT_EQ(saved.x3, QVariant(-2));
}

}  // namespace
