#pragma once

#include "platform/db/DataSet.h"

#include <QtGlobal>
#include <vector>

class TField;

// The compounds of ZLUC visited in a random order: the picks are record positions counted from
// the first record in key order, and the table stands on the record of the current pick.
class TRandomSet : public TTable {
public:
    TRandomSet();
    ~TRandomSet() override;

    // Draws a new order of count picks: a permutation of 0 .. count - 1.
    void Generate(qint16 count);
    void GoToPick(int index);
    qint16 NextPick();
    qint16 PriorPick();
    qint16 CurrentPick() const;
    void SetPick(qint16 value);
    // True when value is not among the picks before the current one.
    bool IsNew(qint16 value);
    bool IsBeforeFirst() const { return FIndex == -1; }
    bool IsAfterLast() const { return FIndex == FCount; }
    qint16 PickCount() const { return FCount; }

    void DoAfterOpen(TDataSet& dataSet);
    void HookFormula();
    void FormulaGetText(TField& sender, QString& text, bool displayText);

private:
    std::vector<qint16> FPicks;
    qint16 FCount = 0;
    qint16 FIndex = -1;
    bool FHasPicks = false;
};
