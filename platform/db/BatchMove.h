#pragma once

class TDataSet;
class TTable;

enum class TBatchMode { batCopy, batAppendUpdate };

// Copies the rows of a data set into a table in one transaction.
// batCopy creates the destination anew (no key) with the source's fields and copies every row;
// batAppendUpdate replaces the destination row with the same key (IDX) or appends the row.
class TBatchMove {
public:
    TDataSet* Source = nullptr;
    TTable* Destination = nullptr;
    TBatchMode Mode = TBatchMode::batAppendUpdate;

    void Execute();
    int MovedCount() const { return m_moved; }

private:
    int m_moved = 0;
};
