#pragma once

#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;
class TPanel;

// The installer's closing box: the installation has ended well.
class TFSucc : public TForm {
    Q_OBJECT
public:
    TFSucc();

    // Says whether the tables found at the destination were kept, or the shipped ones laid out.
    void SetTablesKept(bool kept);

    TPanel* Panel1;
    TLabel* Label1;
    TBitBtn* BitBtn1;
};

extern TFSucc* FSucc;
