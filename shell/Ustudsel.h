#pragma once

#include "platform/ui/Form.h"

#include <memory>

class TBitBtn;
class TDataSet;
class TDataSource;
class TDBGrid;
class THint;
class TLabel;
class TPanel;
class TQuery;
class TTable;

// The student list: every ZIACI record, the teacher's among them. Hands the chosen record's
// number back; adds students, deletes them after the teacher's password and changes passwords.
class TFStudSel : public TForm {
    Q_OBJECT
public:
    TFStudSel();
    ~TFStudSel() override;

    // Shows the list modally; idx is then the IDX of the current row, however it was closed.
    // Returns 1 when a row was chosen (OK or a double click), else 2.
    int Execute(int& idx);

    TTable* TZiak;
    TDataSource* DSZiak;
    TQuery* QZiak;
    TQuery* QVyslZiak;  // highest student number that the results hold

    TPanel* Panel1;
    TDBGrid* DBGZiak;
    TBitBtn* BBOk;
    TBitBtn* BBCancel;
    TBitBtn* BBAdd;
    TBitBtn* BBDel;
    TBitBtn* BBChp;
    TPanel* Panel2;
    TLabel* LHint;

    void FormShow();
    void FormClose();
    void BBOkClick();
    void BBCancelClick();
    void DBGZiakDblClick();
    void TZiakAfterPost();
    void BBAddClick();
    void BBDelClick();
    void BBChpClick();
    void DBGZiakKeyPress(unsigned char& key);

private:
    void toEditMode();
    void toSelectMode();
    bool pending() const;
    void dropPending();
    int nextStudentIdx();

    std::unique_ptr<THint> FHint;
};

extern TFStudSel* FStudSel;
