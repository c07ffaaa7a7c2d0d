#include "install/Uprogress.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Graphics.h"

TFProgress* FProgress = nullptr;

TFProgress::TFProgress() : TForm(QStringLiteral("FProgress"))
{
    SetCaption(QStringLiteral("Inštálácia programu Ardeko"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(368, 96);
    setFont(Face(QStringLiteral("System"), -13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 368, 96);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Gauge = new TGauge(Panel1, QStringLiteral("Gauge"));
    Gauge->setGeometry(16, 14, 337, 24);
    Gauge->SetForeColor(clBlue);

    // Left without a handler: the copies run to their end whatever is clicked here.
    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkCancel);
    BitBtn1->SetCaption(QStringLiteral("&Zrušiť"));
    BitBtn1->setGeometry(140, 54, 89, 28);

    OnShow = [this] { FormShow(); };
}

void TFProgress::SetPercent(short percent)
{
    if (percent < 0 || percent > 100)
        return;
    Gauge->SetProgress(percent);
    // The copies run without returning to the event loop: paint the step now.
    Gauge->repaint();
}

void TFProgress::FormShow() { SetPercent(0); }
