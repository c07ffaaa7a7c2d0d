#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TEdit;
class TLabel;
class TPanel;

// The password prompt: collects a password; the caller scrambles and compares it.
class TFcp : public TForm {
    Q_OBJECT
public:
    TFcp();

    // Empties the entry and shows the prompt modally. The prompt has no cancel, so whatever
    // closed it, the typed text is the answer.
    void Execute();
    QString Password() const;

    TPanel* Panel1;
    TLabel* Label1;
    TEdit* Edit1;
    TBitBtn* BitBtn1;

    void FormShow();
};

extern TFcp* Fcp;
