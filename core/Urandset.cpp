/*
 * Draws a random permutation of record positions and steps a table through it. FIndex is the
 * shared state: it runs from -1 to FCount, and at both ends no pick is current. Moves go through
 * GoToPick, which restarts at the first record and skips forward by the pick. Opening the table
 * lands on pick 0 and hooks the formula display.
 */
#include "core/Urandset.h"

#include "core/Random.h"
#include "core/Ucommon.h"
#include "platform/db/Field.h"

TRandomSet::TRandomSet()
{
    DatabaseName = QStringLiteral("DBCHEM");
    TableName = QStringLiteral("zluc.db");
    AfterOpen = [this](TDataSet& dataSet) { DoAfterOpen(dataSet); };
}

TRandomSet::~TRandomSet() = default;

void TRandomSet::Generate(qint16 count)
{
    // A negative count gives an empty list, and the loop below does not run.
    FPicks.assign(size_t(qMax<qint16>(count, 0)), 0);
    FCount = qint16(FPicks.size());
    Randomize();
    for (qint16 i = 0; i < FCount; ++i) {
        FIndex = i;
        qint16 pick;
        // Redraws until the value differs from the slots before FIndex. With FCount 3 and picks 2,
        // 0 only 1 passes for the last slot.
        do {
            pick = qint16(Random(FCount));
            SetPick(pick);
        } while (!IsNew(pick));
    }
    FHasPicks = true;
    if (Active())
        GoToPick(0);
}

void TRandomSet::GoToPick(int index)
{
    FIndex = qint16(index);
    First();
    // Before the first Generate the set simply stands on its first record.
    if (FHasPicks && FIndex >= 0 && FIndex < FCount)
        MoveBy(FPicks[size_t(FIndex)]);
}

qint16 TRandomSet::NextPick()
{
    // Stops at FCount, where the table stays on the last pick's record and -1 comes back.
    if (FIndex < FCount) {
        ++FIndex;
        if (FIndex < FCount)
            GoToPick(FIndex);
    }
    return CurrentPick();
}

qint16 TRandomSet::PriorPick()
{
    if (FIndex >= 0) {
        --FIndex;
        if (FIndex >= 0)
            GoToPick(FIndex);
    }
    return CurrentPick();
}

qint16 TRandomSet::CurrentPick() const
{
    // At either end no pick is read: -1 stands for "none".
    if (!FHasPicks || FIndex < 0 || FIndex >= FCount)
        return -1;
    return FPicks[size_t(FIndex)];
}

void TRandomSet::SetPick(qint16 value)
{
    if (FIndex >= 0 && FIndex < FCount)
        FPicks[size_t(FIndex)] = value;
}

bool TRandomSet::IsNew(qint16 value)
{
    for (qint16 i = 0; i < FIndex && i < FCount; ++i)
        if (FPicks[size_t(i)] == value)
            return false;
    return true;
}

void TRandomSet::DoAfterOpen(TDataSet&)
{
    GoToPick(0);
    HookFormula();
}

void TRandomSet::HookFormula()
{
    FieldByName(QStringLiteral("VZOREC")).OnGetText = [this](TField& sender, QString& text, bool displayText) {
        FormulaGetText(sender, text, displayText);
    };
}

void TRandomSet::FormulaGetText(TField& sender, QString& text, bool)
{
    text = FormulaToDisplay(sender.AsString());
}
