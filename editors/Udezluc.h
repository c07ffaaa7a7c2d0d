#pragma once

#include "platform/ui/Form.h"

#include <array>
#include <memory>

class TBitBtn;
class TComboBox;
class TDataSource;
class TDBEdit;
class TEdit;
class TGroupBox;
class THint;
class TLabel;
class TPanel;
class TTable;

// Edits one compound: its name, its formula (typed in display form, stored with plain digits),
// its category and up to three oxidation numbers, labelled by the elements of the formula.
class TFDEZluc : public TForm {
    Q_OBJECT
public:
    TFDEZluc();
    ~TFDEZluc() override;

    // Edits the compound with that number modally: 1 after "Uložiť", 2 after "Zrušiť", Esc or
    // the close box. Without such a compound nothing is shown and the result is 2.
    int Execute(int idx);
    // Lists the categories (not the all-compounds one) and selects the compound's.
    void FillCategories();
    // Captions the oxidation-number labels with the formula's first three elements or
    // bracketed groups and hides the labels and edits that get none.
    void UpdateElementLabels();

    TTable* TZluc;
    TDataSource* DSZluc;
    TTable* Tkatg;

    TLabel* LName;
    TDBEdit* DBEName;
    TLabel* LForm;
    TEdit* EForm;
    TLabel* Label1;
    TComboBox* CBKatg;
    TGroupBox* GBOxi;
    TLabel* Lx1;
    TLabel* Lx2;
    TLabel* Lx3;
    TDBEdit* DBEx1;
    TDBEdit* DBEx2;
    TDBEdit* DBEx3;
    TBitBtn* BBSave;
    TBitBtn* BBCancel;
    TBitBtn* BBhelp;
    TPanel* Panel1;
    TLabel* LHint;

    void FormShow();
    void FormClose();
    void EFormChange();
    void EFormKeyPress(unsigned char& key);
    void DBENameKeyPress(unsigned char& key);
    void BBSaveClick();
    void BBCancelClick();
    void BBhelpClick();

private:
    // Goes to the first category that the combo lists.
    void FirstListedCategory();
    bool Save();

    std::array<TLabel*, 3> FLabels{};
    std::unique_ptr<THint> FHint;
};

extern TFDEZluc* FDEZluc;
