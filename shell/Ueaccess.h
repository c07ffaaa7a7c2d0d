#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;
class TPanel;

// The refusal box, shown whenever an access rule or a password check refuses.
class TFEAccess : public TForm {
    Q_OBJECT
public:
    TFEAccess();

    // Shows the box modally; how it was closed does not matter.
    void Execute();

    TPanel* Panel1;
    TLabel* Label1;
    TBitBtn* BitBtn1;
};

extern TFEAccess* FEAccess;
