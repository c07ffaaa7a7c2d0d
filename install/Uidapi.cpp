/*
 * Builds a small fixed dialog that asks for the second installation disk, to be confirmed with OK
 * or given up with Cancel. It has no handlers; the buttons' kinds supply the modal result.
 */
#include "install/Uidapi.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

TFIdapi* FIdapi = nullptr;

TFIdapi::TFIdapi() : TForm(QStringLiteral("FIdapi"))
{
    SetCaption(QStringLiteral("Inštalácia Torva"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(331, 91);
    setFont(Face(QStringLiteral("System"), -13));

    Label1 = new TLabel(Client(), QStringLiteral("Label1"), QStringLiteral("Vložte disketu č.2 a stlačte ENTER."));
    Label1->move(24, 18);

    BitBtn1 = new TBitBtn(Client(), QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkOK);
    BitBtn1->setGeometry(64, 52, 89, 28);

    BitBtn2 = new TBitBtn(Client(), QStringLiteral("BitBtn2"));
    BitBtn2->SetKind(TBitBtnKind::bkCancel);
    // Follows SetKind, which would otherwise replace this caption with its own.
    BitBtn2->SetCaption(QStringLiteral("Zrušiť"));
    BitBtn2->setGeometry(178, 52, 89, 28);
}
