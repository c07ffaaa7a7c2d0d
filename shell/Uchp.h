#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TEdit;
class TLabel;
class TPanel;

// The change-of-password form: old password, new password and its repetition. It only
// checks that the repetition matches; the caller compares the old one and stores the new.
class TFChp : public TForm {
    Q_OBJECT
public:
    TFChp();

    // Empties the three entries and shows the form modally; the form's Tag is then 1 when it
    // was closed with OK, else 0.
    void Execute();
    QString OldPassword() const;
    QString NewPassword() const;

    TPanel* Panel1;
    TLabel* Label1;
    TEdit* EOld;
    TLabel* Label2;
    TEdit* ENew;
    TLabel* Label3;
    TEdit* ENewc;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void BitBtn2Click();
};

extern TFChp* FChp;
