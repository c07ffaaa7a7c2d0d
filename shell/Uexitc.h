#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TImage;
class TLabel;
class TPanel;

// The exit box: asks whether the program should end. Its answer is the modal result.
class TFExitc : public TForm {
    Q_OBJECT
public:
    TFExitc();

    TPanel* Panel1;
    TImage* Image1;
    TLabel* Label1;
    TBitBtn* BBYes;
    TBitBtn* BBNo;
};

extern TFExitc* FExitc;
