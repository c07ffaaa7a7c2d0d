/*
 * Builds the fixed About dialog in its constructor: a bevelled panel that holds the title and the
 * OK button.
 */
#include "shell/Uabout.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

TFAbout* FAbout = nullptr;

TFAbout::TFAbout() : TForm(QStringLiteral("FAbout"))
{
    SetCaption(QStringLiteral("O programe"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(336, 141);
    setFont(Face(QStringLiteral("System"), 13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 2, 329, 135);
    Panel1->SetBevelInner(TBevelCut::bvRaised);
    Panel1->SetBevelOuter(TBevelCut::bvLowered);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Ardeko chemických zlúčenín"));
    // Auto-size goes off first, so the label keeps the 317-pixel width set next and the title is
    // centred within it.
    Label1->SetAutoSize(false);
    Label1->setGeometry(5, 10, 317, 23);
    Label1->setAlignment(Qt::AlignCenter);
    QFont title = Face(QStringLiteral("Tahoma"), 19, true);
    title.setItalic(true);
    Label1->setFont(title);
    SetFontColor(Label1, clBlack);

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkOK);
    // The button's middle, 123 + 80 / 2 = 163, lies about on the panel's, 329 / 2 = 164.
    BitBtn1->setGeometry(123, 96, 80, 25);
}
