#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;

// Asks for the second distribution disk before the database engine's setup is started.
class TFIdapi : public TForm {
    Q_OBJECT
public:
    TFIdapi();

    TLabel* Label1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
};

extern TFIdapi* FIdapi;
