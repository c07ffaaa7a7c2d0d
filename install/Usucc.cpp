/*
 * Lays out a small fixed dialog with one message and one button, and lets the caller choose the
 * message before showing it modally.
 */
#include "install/Usucc.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

TFSucc* FSucc = nullptr;

namespace {
const QString Installed = QStringLiteral("Program bol úspešne nainštalovaný.");
}  // namespace

TFSucc::TFSucc() : TForm(QStringLiteral("FSucc"))
{
    SetCaption(QStringLiteral("Inštalácia programu Ardeko"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(288, 106);
    setFont(Face(QStringLiteral("System"), -13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 288, 106);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), Installed);
    Label1->move(24, 22);

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetCaption(QStringLiteral("&Koniec"));
    // The modal result is what ends ShowModal; the button needs no click handler.
    BitBtn1->SetModalResult(mrOk);
    BitBtn1->setGeometry(100, 62, 89, 28);

    SetActiveControl(BitBtn1);
}

void TFSucc::SetTablesKept(bool kept)
{
    // Built from the base text on each call, so a repeated call replaces the second line instead
    // of adding another.
    Label1->SetCaption(kept ? Installed + QStringLiteral("\nÚdaje školy v DB zostali zachované.") : Installed);
}
