#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;

// Offers to show the result of the run just ended; its answer is the modal result.
class TFResultConfirm : public TForm {
    Q_OBJECT
public:
    TFResultConfirm();

    TLabel* Label1;
    TBitBtn* BBYes;
    TBitBtn* BBNo;
};

extern TFResultConfirm* FResultConfirm;
