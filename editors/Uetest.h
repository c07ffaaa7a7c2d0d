#pragma once

#include "platform/ui/Form.h"

#include <QHash>
#include <memory>

class TBatchMove;
class TBitBtn;
class TDataSource;
class TDBEdit;
class TDBGrid;
class TField;
class THint;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TQuery;
class TTable;

// The test editor: the name of one test and its list of questions. The questions are edited in
// a copy, the work table TOTmp that this program alone holds, written back into TESTOBS however
// the editor closes; work that cannot be stored keeps the editor open until it is stored or the
// user drops it. A removed question leaves TESTOBS at once, and a test left without questions
// is deleted.
class TFETest : public TForm {
    Q_OBJECT
public:
    TFETest();
    ~TFETest() override;

    // Edits the test with that number modally and writes its questions back. A number that no
    // test row has opens nothing.
    void Execute(int test);
    // Points of the current question, posted at once.
    void SetPoints(int points);

    TTable* TTest;
    TDataSource* DSTest;
    TQuery* QTestObs;
    TTable* TTmp;
    TDataSource* DSQTestObs;
    TBatchMove* BMTmp;
    TTable* TTestobs;
    TBatchMove* BMTestObs;
    TTable* TZluc;
    TQuery* QMaxTestObs;

    TLabel* Label1;
    TDBEdit* DBEdit2;
    TLabel* Label4;
    TDBEdit* DBEdit1;
    TDBGrid* DBGTestObs;
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn5;
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn1;
    TPanel* Panel1;
    TLabel* LHint;
    TPopupMenu* GridPopup;
    TMenuItem* PuO;
    TMenuItem* PuVzorec;
    TMenuItem* PuNazov;
    TMenuItem* PuB;
    TMenuItem* N11;
    TMenuItem* N21;
    TMenuItem* N31;
    TMenuItem* N41;
    TMenuItem* N51;

    void FormShow();
    void FormClose();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn3Click();
    void DBEdit1Exit();
    void DBEdit1KeyPress(unsigned char& key);
    void TTmpZIDXGetText(TField& sender, QString& text, bool displayText);
    void TTmpSMERODPGetText(TField& sender, QString& text, bool displayText);
    void GridPopupPopup();
    void PuVzorecClick();
    void PuNazovClick();
    void N11Click();
    void N21Click();
    void N31Click();
    void N41Click();
    void N51Click();

private:
    void OpenWorkTable();
    bool StoreVisit();
    void EndVisit();
    int NextQuestionIdx();
    void StoreWork();
    bool StoredQuestion(int idx) const;
    void SetDirection(bool nameAsked);
    QString CompoundText(const TField& sender, bool question);

    std::unique_ptr<THint> FHint;
    // The questions of the test that TESTOBS held when the visit began and that the visit has
    // not removed: number -> compound.
    QHash<int, int> FStored;
};

extern TFETest* FETest;
