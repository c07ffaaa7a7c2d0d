#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QObject;
class TQuery;
class TTable;

// Judges answers against the compound table and scores a finished test run.
class TEvaluate {
public:
    explicit TEvaluate(QObject* owner = nullptr);
    ~TEvaluate();
    TEvaluate(const TEvaluate&) = delete;
    TEvaluate& operator=(const TEvaluate&) = delete;

    // Points the components at the database and opens the compound table.
    void SetDatabase(const QString& databaseName);
    // The log query selects the rows of one run (parameter TEST) from that table.
    void OpenLog(const QString& tableName);
    // Scores the run whose VYSL row has this IDX: the wrong answers' HODN become 0 and the
    // totals go into the result row, all in one transaction. Raises EDatabaseError, writing
    // nothing, when VYSL has no such row.
    void EvaluateTest(int resultIdx);
    // True when the answer is right. A formula answer (direction false) is in display form.
    // A compound that ZLUC does not hold makes every answer wrong.
    bool CheckAnswer(int compoundIdx, bool direction, const QString& answer);
    // The same judgement on a compound's formula and name as read.
    static bool IsRightAnswer(const QString& formula, const QString& name, bool direction, const QString& answer);
    // The lower-case Slovak letters of the fold table become their base letters.
    static QString FoldDiacritics(const QString& text);

    QObject* Owner() const { return FOwner; }

private:
    QObject* FOwner;
    std::unique_ptr<TQuery> FLog;
    QString FLogTable;
    std::unique_ptr<TTable> FZluc;
    std::unique_ptr<TTable> FVysl;
};
