#pragma once

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class TBitBtn;
class TDataSet;
class TDataSource;
class TDBEdit;
class TField;
class TGroupBox;
class THint;
class TLabel;
class TPanel;
class TQuery;
class TRandomSet;
class TTable;

// The test runner: puts the questions of one run before a student, one at a time, logs every
// question shown with the answer typed into it, and stores and scores the run when it closes.
class TFTest : public TForm {
    Q_OBJECT
public:
    TFTest();
    ~TFTest() override;

    // One run of the student on the test, or on random questions for the test -1.
    int Execute(int studentIdx, int testIdx);
    // What a run sets up before its form is shown: student, test, result row, log, question 1.
    void StartRun(int studentIdx, int testIdx);
    // What follows the closing of the form: the pending answer, the log, the result.
    void CompleteRun();

    // The number of random questions, from the main window.
    std::function<int()> RandomCount;

    TQuery* QTestObs;
    TDataSource* DSTestObs;
    TTable* TZluc;
    TDataSource* DSZluc;
    TTable* TTest;
    TTable* TZiak;
    TDataSource* DSZiak;
    TTable* TTestLog;
    TTable* TWholeLog;  // the whole answer log, whose last row numbers a new one
    TDataSource* DSTestOut;
    TTable* TVysledky;
    TDataSource* DSVysledky;  // master of the log: the run's result row

    TLabel* Label1;
    TLabel* LTestName;
    TLabel* Label2;
    TLabel* LTestNo;
    TLabel* Label3;
    TLabel* LQuestCo;
    TLabel* Label4;
    TLabel* LQNum;
    TGroupBox* DBStud;
    TDBEdit* DBEName;
    TDBEdit* DBESurname;
    TLabel* LQuestion;
    TDBEdit* DBEQuestion;
    TLabel* Label5;
    TLabel* LAnswer;
    TDBEdit* EForm;
    TBitBtn* BBPrior;
    TBitBtn* BBNext;
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn3;
    TPanel* Panel1;
    TLabel* LHint;

    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormClose();
    void FormResize();
    void FormCloseQuery(bool& canClose);
    void BBNextClick();
    void BBPriorClick();
    void BitBtn4Click();
    void EFormKeyPress(unsigned char& key);
    void TZlucVZORECGetText(TField& sender, QString& text, bool displayText);
    void TTestLogAfterOpen(TDataSet& dataSet);
    void TTestLogNewRecord(TDataSet& dataSet);
    void TTestLogNewKey(TDataSet& dataSet);

private:
    void SetStudent(int studentIdx);
    void SetTest(int testIdx);
    void SetRandomMode(bool randomMode);
    void OpenQuestions(TDataSet* source);
    void SetTestName(const QString& name);
    int QuestionCount();
    TDataSet* QuestionSource() const;
    bool SourceAtEnd() const;
    bool SourceAtStart() const;
    int ResultIdx() const;
    void ShowQuestion(int number);
    void SetDirection(int direction);
    void NextQuestion();
    void PriorQuestion();
    void StartResult();
    void FinishResult();

    int FStudentIdx = 0;
    int FTestIdx = 0;
    bool FRandomMode = false;
    int FQuestionNo = 0;
    std::unique_ptr<TRandomSet> FRandomSet;
    std::unique_ptr<THint> FHint;
};

extern TFTest* FTest;
