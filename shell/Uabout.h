#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;
class TPanel;

// The About box: the program's title and an OK button.
class TFAbout : public TForm {
    Q_OBJECT
public:
    TFAbout();

    TPanel* Panel1;
    TLabel* Label1;
    TBitBtn* BitBtn1;
};

extern TFAbout* FAbout;
