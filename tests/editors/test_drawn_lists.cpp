// The editors' lists draw every row they hold while rows are added and after one is removed,
// for a list that fits its grid and for one longer than the grid.

#include "compound_support.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "platform/ui/DataGrid.h"
#include "support/CaseName.h"
#include "test_editor_support.h"

using namespace ModalScript;
using namespace compounds;

namespace {

// The parameter: whether the list fits its grid.
class DrawnCatalogue : public CompoundTest, public ::testing::WithParamInterface<bool> {};

// "Pridaj" stores the new compound before its detail opens: the list behind the detail draws
// it, and after the detail it stays drawn when saved and goes when cancelled.
TEST_P(DrawnCatalogue, AddedCompoundsAreDrawnBesideTheOthersAndACancelledOneGoes)
{
    const bool fits = GetParam();
    QStringList rows{"1", "2", "3", "4"};
    for (int idx = 10; idx < (fits ? 10 : 40); ++idx) {
        insert("ZLUC.DB", {{"IDX", idx}, {"KIDX", 1}, {"VZOREC", "CO"}, {"NAZOV", QStringLiteral("oxid %1").arg(idx)}});
        rows << QString::number(idx);
    }
    createForms();
    const QString saved = QString::number(fits ? 5 : 40);
    const QString cancelled = QString::number(fits ? 6 : 41);
    showList({[&](TForm& f) {
                  click(f, "BitBtn1");
                  EXPECT_TRUE(expectDrawnRun(f, "DBGZluc", rows, fits).contains(saved));
                  click(f, "BitBtn1");
                  rows.removeAll(cancelled);
                  EXPECT_TRUE(expectDrawnRun(f, "DBGZluc", rows, fits).contains(saved));
                  click(f, "BitBtn4");
              },
              [&](TForm& detail) {
                  rows << saved;
                  const QStringList drawn = expectDrawnRun(*list, "DBGZluc", rows, fits);
                  EXPECT_EQ(drawn.value(drawn.size() - 1).toStdString(), saved.toStdString());
                  setText(detail, "DBEName", "voda");
                  click(detail, "BBSave");
              },
              [&](TForm& detail) {
                  rows << cancelled;
                  const QStringList drawn = expectDrawnRun(*list, "DBGZluc", rows, fits);
                  EXPECT_EQ(drawn.value(drawn.size() - 1).toStdString(), cancelled.toStdString());
                  click(detail, "BBCancel");
              }});
}

INSTANTIATE_TEST_SUITE_P(CompoundList, DrawnCatalogue, ::testing::Bool(), FitsName());

class DrawnTestQuestions : public EditorTest, public ::testing::WithParamInterface<bool> {};

// A question picked is drawn below the others, as is the next; a question removed goes.
TEST_P(DrawnTestQuestions, AddedQuestionsAreDrawnBelowTheOthersAndARemovedOneGoes)
{
    const bool fits = GetParam();
    QStringList list{"5"};
    for (int idx = 10; idx < (fits ? 10 : 30); ++idx) {
        insert("TESTOBS.DB", {{"IDX", idx}, {"TIDX", 2}, {"ZIDX", 1 + idx % 4}, {"SMERODP", false}, {"BODY", 1}});
        list << QString::number(idx);
    }
    const QString first = QString::number(fits ? 6 : 30);
    const QString second = QString::number(fits ? 7 : 31);
    const auto pick = [](TForm& picker) {
        find<TDBGrid>(picker, "DBGZluc")->SelectRow(1);
        click(picker, "BitBtn1");
    };
    auto script = Arm({
        [&](TForm& f) {
            for (const QString& added : {first, second}) {
                click(f, "BitBtn4");
                list << added;
                const QStringList drawn = expectDrawnRun(f, "DBGTestObs", list, fits);
                EXPECT_EQ(drawn.value(drawn.size() - 1).toStdString(), added.toStdString());
            }
            click(f, "BitBtn5");
            list.removeAll(second);
            EXPECT_TRUE(expectDrawnRun(f, "DBGTestObs", list, fits).contains(first));
            click(f, "BitBtn1");
        },
        pick,
        pick,
    });
    eTest->Execute(2);
}

INSTANTIATE_TEST_SUITE_P(EditorTest, DrawnTestQuestions, ::testing::Bool(), FitsName());

}  // namespace
