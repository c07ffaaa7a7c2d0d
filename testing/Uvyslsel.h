#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TBitBtn;
class TDataSource;
class TDBEdit;
class TDBGrid;
class TGroupBox;
class THint;
class TLabel;
class TPanel;
class TQuery;
class TTable;

// The results list: the test runs of one student, one row a run.
class TFVyslSel : public TForm {
    Q_OBJECT
public:
    TFVyslSel();
    ~TFVyslSel() override;

    // Shows the results of the student; returns the modal result.
    int Execute(int studentIdx);

    TQuery* QVysl;
    TDataSource* DSVysl;
    TTable* TZiak;
    TDataSource* DSZiak;

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBEdit* DBEdit3;
    TDBGrid* DBGrid1;
    TBitBtn* BBDetail;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TPanel* Panel1;
    TLabel* LHint;

    void BBDetailClick();
    void DBGrid1DblClick();
    void BitBtn3Click();

private:
    std::unique_ptr<THint> FHint;
};

extern TFVyslSel* FVyslSel;
