#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TBitBtn;
class TComboBox;
class TDataSet;
class TDataSource;
class TDBGrid;
class TField;
class THint;
class TLabel;
class TPanel;
class TQuery;
class TTable;

// The compound catalogue, all of it or one category: adds compounds, deletes the chosen one
// after a confirmation, and opens it in the detail editor.
class TFEZluc : public TForm {
    Q_OBJECT
public:
    TFEZluc();
    ~TFEZluc() override;

    // Lists every category; item 0 stands for all compounds.
    void FillCategories();

    TTable* TZluc;  // the chosen compound: follows Qzluc while that is open
    TQuery* Qzluc;
    TDataSource* DSZluc;
    TDataSource* DSList;
    TTable* TKatg;
    TQuery* QMaxIdx;

    TLabel* Label1;
    TComboBox* CBKatg;
    TDBGrid* DBGZluc;
    TBitBtn* BBDetail;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn5;
    TBitBtn* BitBtn4;
    TPanel* Panel1;
    TLabel* LHint;

    void FormShow();
    void FormClose();
    void FormResize();
    void CBKatgChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BBDetailClick();
    void DBGZlucDblClick();
    void BitBtn5Click();
    void TZlucVZORECGetText(TField& sender, QString& text, bool displayText);

private:
    void ShowAll();
    void SetUpFields(TDataSet& dataSet, int idxWidth);
    void UpdateList();
    // Puts the list on the compound with that number; false when the list does not hold it.
    bool SelectCompound(int idx);
    // Brings the list up to date and goes back to the compound numbered idx, or to the first row
    // when it is gone from the list.
    void UpdateListAt(int idx);

    std::unique_ptr<THint> FHint;
};

extern TFEZluc* FEZluc;
