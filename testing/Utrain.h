#pragma once

#include "platform/ui/Form.h"

#include <QtGlobal>
#include <functional>
#include <memory>

class TBitBtn;
class TDataSet;
class TDataSource;
class TDBEdit;
class TEdit;
class TEvaluate;
class TField;
class TGroupBox;
class THint;
class TImage;
class TLabel;
class TPanel;
class TQuery;
class TRandomSet;
class TSpeedButton;
class TTable;
class TTimer;

// Practice: puts compounds before a student one at a time and judges each answer at once. A
// question stays until it is answered right; nothing of a practice is stored.
class TFTrain : public TForm {
    Q_OBJECT
public:
    TFTrain();
    ~TFTrain() override;

    // One practice on the questions of a test, or on random questions for the test -1.
    int Execute(int testIdx);

    // The number of random questions, from the main window.
    std::function<int()> RandomCount;

    TQuery* QTestObs;
    TDataSource* DSTestObs;
    TTable* TZluc;
    TDataSource* DSZluc;

    TPanel* Panel4;
    TPanel* Panel1;
    TLabel* LQuestion;
    TDBEdit* DBEQuestion;
    TLabel* Label2;
    TLabel* LAnswer;
    TEdit* EForm;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn1;
    TGroupBox* GroupBox1;
    TLabel* Label1;
    TLabel* LQNum;
    TLabel* Label3;
    TLabel* LTNum;
    TGroupBox* GroupBox2;
    TLabel* Label7;
    TLabel* LQCo;
    TLabel* Label4;
    TLabel* LRig;
    TLabel* Label5;
    TLabel* LErr;
    TLabel* Label6;
    TLabel* LUsp;
    TPanel* Panel3;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton1;
    TPanel* Panel2;
    TLabel* LHint;
    TImage* Image1;
    TLabel* LBad;
    TImage* Image2;
    TLabel* LCor;
    TImage* Image3;
    TTimer* Timer1;
    TTimer* Timer2;
    TPanel* EndPanel = nullptr;

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void BitBtn2Click();
    void BitBtn1Click();
    void EFormKeyPress(unsigned char& key);
    void TZlucVZORECGetText(TField& sender, QString& text, bool displayText);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Timer1Timer();
    void Timer2Timer();

private:
    void SetTest(qint16 idx);
    void SetRandomMode(bool randomMode);
    void OpenQuestions(TDataSet* source);
    TDataSet* QuestionSource() const;
    int QuestionCount();
    void ShowQuestion(int number);
    void SetDirection(int direction);
    void NextQuestion();
    void FinishPractice();
    qint16 GetRight() const;
    qint16 GetWrong() const;
    qint16 GetAttempt() const;
    void SetRight(qint16 count);
    void SetWrong(qint16 count);
    void SetAttempt(qint16 count);
    void UpdateSuccess();
    void SetFonts();
    void StartRightAnimation();
    void StartWrongAnimation();

    std::unique_ptr<THint> FHint;
    bool FRandomMode = false;
    qint16 FQuestionNo = 0;
    qint16 FTestIdx = -1;
    std::unique_ptr<TEvaluate> FEvaluate;
    std::unique_ptr<TRandomSet> FRandomSet;
};

extern TFTrain* FTrain;
