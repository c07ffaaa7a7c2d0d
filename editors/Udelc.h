#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TPanel;

// Asks whether the chosen compound should be deleted; its answer is the modal result.
class TFDelConfirm : public TForm {
    Q_OBJECT
public:
    TFDelConfirm();

    TPanel* Panel1;
    TBitBtn* BBYes;
    TBitBtn* BBNo;
};

extern TFDelConfirm* FDelConfirm;
