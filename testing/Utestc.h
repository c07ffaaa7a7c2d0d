#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TPanel;

// Asks whether the test should be handed in; its answer is the modal result.
class TFTestConfirm : public TForm {
    Q_OBJECT
public:
    TFTestConfirm();

    TPanel* Panel1;
    TBitBtn* BBYes;
    TBitBtn* BBNo;
};

extern TFTestConfirm* FTestConfirm;
