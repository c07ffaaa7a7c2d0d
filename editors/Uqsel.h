#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TBitBtn;
class TComboBox;
class TDataSet;
class TDataSource;
class TDBGrid;
class TField;
class TGroupBox;
class THint;
class TLabel;
class TPanel;
class TQuery;
class TRadioGroup;
class TTable;

// The question picker: chooses the compound, the direction of the answer and the points of a
// new question for the test editor. It writes nothing to any table.
class TFQuestSel : public TForm {
    Q_OBJECT
public:
    TFQuestSel();
    ~TFQuestSel() override;

    // Shows the picker and hands back its modal result (OK 1, Cancel 2), the compound's IDX,
    // whether the name is asked and the points. Points that are no whole number raise an error
    // once the picker has closed, whichever button closed it.
    int Execute(int& compoundIdx, bool& nameAsked, int& points);

    TTable* TZluc;
    TQuery* QZluc;
    TTable* TKatg;
    TDataSource* DSZluc;

    TComboBox* CBKatg;
    TDBGrid* DBGZluc;
    TRadioGroup* RGOdp;
    TGroupBox* GBBody;
    TComboBox* CBBody;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TPanel* Panel1;
    TLabel* Label1;

    void FormShow();
    void FormClose();
    void CBKatgChange();
    void BitBtn3Click();
    void TZlucVZORECGetText(TField& sender, QString& text, bool displayText);

private:
    void FillCategories();
    void RefreshList();
    void SetupFields(TDataSet& dataSet);
    void UpdateOk();

    std::unique_ptr<THint> FHint;
};

extern TFQuestSel* FQuestSel;

// The points that a text stands for: a whole number from -32768 to 32767, the range of the 16
// bits they are kept in (leading blanks and a sign are accepted). Raises an error for any other
// text, a larger number among them, rather than store it as another one.
int PointsFromText(const QString& text);
