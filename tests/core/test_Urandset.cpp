/*
 * Checks a random selection of compounds that is walked like a table. Each test fills ZLUC,
 * generates a number of picks and opens the set; moving between picks moves the table's cursor, so
 * the current record tells which compound was picked. A pick is a position in key order counted
 * from 0, and n picks take the n lowest positions in shuffled order. One extra place lies before
 * the first pick and one after the last, and there the cursor stays on the compound shown before.
 */
#include "core/Urandset.h"

#include "platform/db/Field.h"
#include "support/ProgramDir.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A fresh ZLUC whose compounds carry scattered numbers, written out of key order.
class RandomSetTest : public ::testing::Test {
protected:
    void SetUp() override { program.Connect(); }

    // Compound k (0-based in key order) has IDX 7 + 3k and formula "C<k>H2".
    void fill(int count)
    {
        TTable zluc;
        zluc.TableName = QStringLiteral("ZLUC.DB");
        zluc.Open();
        // With 100 compounds, k runs 0, 37, 74, 11 and so on.
        for (int i = 0; i < count; ++i) {
            const int k = (i * 37) % count;  // every k once, out of order (count not a multiple of 37)
            zluc.Append();
            zluc.FieldByName(QStringLiteral("IDX")).SetAsInteger(idxAt(k));
            zluc.FieldByName(QStringLiteral("KIDX")).SetAsInteger(1);
            zluc.FieldByName(QStringLiteral("VZOREC")).SetAsString(QStringLiteral("C%1H2").arg(k));
            zluc.FieldByName(QStringLiteral("NAZOV")).SetAsString(QStringLiteral("zlúčenina %1").arg(k));
            zluc.Post();
        }
    }
    // The start at 7 and the steps of 3 keep record numbers apart from positions: position 2 has
    // IDX 13, so mixing up the two shows at once.
    static int idxAt(int position) { return 7 + 3 * position; }
    int currentIdx() const { return set.FieldByName(QStringLiteral("IDX")).AsInteger(); }

    // The compound of every pick, walking forward from the first.
    std::vector<int> visit()
    {
        std::vector<int> seen;
        // NextPick on the last pick moves to the place after it, and that ends the loop.
        for (set.GoToPick(0); !set.IsAfterLast(); set.NextPick())
            seen.push_back(currentIdx());
        return seen;
    }

    // Declared before the set and therefore destroyed after it, so the connection still exists
    // while the set is torn down.
    ProgramDir program;
    TRandomSet set;
};

TEST_F(RandomSetTest, VisitsTheLowestNumbersEachOnceInRandomOrder)
{
    fill(100);
    std::vector<int> expected;
    for (int k = 0; k < 10; ++k)
        expected.push_back(idxAt(k));
    QSet<QList<int>> orders;
    for (int run = 0; run < 5; ++run) {
        set.Generate(10);
        set.Open();
        EXPECT_EQ(set.PickCount(), 10);
        std::vector<int> seen = visit();
        orders.insert(QList<int>(seen.begin(), seen.end()));
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, expected);
    }
    // Ten picks can be ordered in 3628800 ways, so five equal runs would mean that nothing is
    // shuffled.
    EXPECT_GT(orders.size(), 1);
}

TEST_F(RandomSetTest, SinglePickIsTheFirstRecord)
{
    fill(20);
    set.Generate(1);
    set.Open();
    EXPECT_EQ(set.CurrentPick(), 0);
    EXPECT_EQ(currentIdx(), idxAt(0));
    set.NextPick();
    EXPECT_TRUE(set.IsAfterLast());
}

TEST_F(RandomSetTest, PicksBeyondTheCatalogueAskTheLastCompoundAgain)
{
    fill(3);
    set.Generate(5);
    set.Open();
    std::vector<int> seen = visit();
    std::sort(seen.begin(), seen.end());
    // Positions 3 and 4 lie past the third and last compound and end up on it, which gives 7, 10,
    // 13, 13, 13 after sorting.
    EXPECT_EQ(seen, (std::vector<int>{idxAt(0), idxAt(1), idxAt(2), idxAt(2), idxAt(2)}));
}

TEST_F(RandomSetTest, BothEndsLeaveTheTableWhereItWas)
{
    fill(30);
    set.Generate(6);
    set.Open();
    // Forward past the last pick.
    for (int i = 0; i < 5; ++i)
        set.NextPick();
    // Five steps from the first of six picks lead to the last one.
    const qint16 lastPick = set.CurrentPick();
    const int lastIdx = currentIdx();
    EXPECT_EQ(lastIdx, idxAt(lastPick));
    set.NextPick();
    EXPECT_TRUE(set.IsAfterLast());
    EXPECT_EQ(currentIdx(), lastIdx);
    set.NextPick();  // stays at the end
    EXPECT_TRUE(set.IsAfterLast());
    // One step back is enough although NextPick was called twice at the end: further calls there
    // are not counted.
    EXPECT_EQ(set.PriorPick(), lastPick);
    EXPECT_FALSE(set.IsAfterLast());
    EXPECT_EQ(currentIdx(), lastIdx);

    // Back before the first pick.
    set.GoToPick(0);
    const qint16 firstPick = set.CurrentPick();
    const int firstIdx = currentIdx();
    set.PriorPick();
    EXPECT_TRUE(set.IsBeforeFirst());
    EXPECT_EQ(currentIdx(), firstIdx);
    set.PriorPick();
    EXPECT_TRUE(set.IsBeforeFirst());
    EXPECT_EQ(set.NextPick(), firstPick);
    EXPECT_EQ(currentIdx(), firstIdx);
}

TEST_F(RandomSetTest, OpeningOrGeneratingStandsOnTheFirstPick)
{
    fill(50);
    set.Generate(8);  // while closed
    set.Open();
    EXPECT_EQ(currentIdx(), idxAt(set.CurrentPick()));
    // One step back reaches the front place only if opening stood on the first pick.
    set.PriorPick();
    EXPECT_TRUE(set.IsBeforeFirst());

    for (int i = 0; i < 4; ++i)
        set.NextPick();
    set.Generate(8);  // while open
    // The set had moved on to its fifth pick. Generating must bring the cursor to the new first
    // pick without another Open.
    EXPECT_EQ(currentIdx(), idxAt(set.CurrentPick()));
    set.PriorPick();
    EXPECT_TRUE(set.IsBeforeFirst());
}

TEST_F(RandomSetTest, IsNewLooksOnlyAtEarlierPicks)
{
    fill(10);
    set.Generate(4);
    set.Open();
    set.GoToPick(2);
    const qint16 third = set.CurrentPick();
    set.GoToPick(0);
    const qint16 first = set.CurrentPick();
    // Nothing comes before the first pick, so even its own value counts as new there.
    EXPECT_TRUE(set.IsNew(first));
    set.GoToPick(2);
    EXPECT_FALSE(set.IsNew(first));
    // The third pick's value stands only at the current place, which is not compared.
    EXPECT_TRUE(set.IsNew(third));
    EXPECT_EQ(set.CurrentPick(), third);  // asking moves nothing
}

TEST_F(RandomSetTest, FormulaReadsInDisplayForm)
{
    fill(12);
    set.Generate(1);
    for (int run = 0; run < 2; ++run) {  // the handler is set again at every opening
        set.Open();
        const TField& formula = set.FieldByName(QStringLiteral("VZOREC"));
        // A single pick is position 0, hence "C0H2". The stored value keeps its digits; only the
        // display texts show "#" for 0 and "&" for 2.
        EXPECT_EQ(formula.AsString(), QStringLiteral("C0H2"));
        EXPECT_EQ(formula.DisplayText(), QStringLiteral("C#H&"));
        EXPECT_EQ(formula.Text(), QStringLiteral("C#H&"));
        set.Close();
    }
}

}  // namespace
