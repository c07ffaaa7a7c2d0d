#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TGauge;
class TPanel;

// The installer's progress window, shown beside the main form while the files are copied.
class TFProgress : public TForm {
    Q_OBJECT
public:
    TFProgress();

    // Sets the gauge; a value outside 0 to 100 leaves it as it is.
    void SetPercent(short percent);
    void FormShow();

    TPanel* Panel1;
    TGauge* Gauge;
    TBitBtn* BitBtn1;
};

extern TFProgress* FProgress;
