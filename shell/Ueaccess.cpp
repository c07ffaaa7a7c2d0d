/*
 * Builds a small modal box with a fixed refusal text and an OK button, which Execute shows.
 */
#include "shell/Ueaccess.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

TFEAccess* FEAccess = nullptr;

TFEAccess::TFEAccess() : TForm(QStringLiteral("FEAccess"))
{
    SetCaption(QStringLiteral("Stop"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(212, 83);
    setFont(Face(QStringLiteral("System"), -13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    // A margin of 4 pixels on each side: 4 + 204 + 4 fills the client width of 212, and 4 + 75 + 4
    // its height of 83.
    Panel1->setGeometry(4, 4, 204, 75);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Prístup bol zamietnutý."));
    Label1->move(28, 12);

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkOK);
    BitBtn1->setGeometry(63, 40, 77, 27);
}

void TFEAccess::Execute() { ShowModal(); }
