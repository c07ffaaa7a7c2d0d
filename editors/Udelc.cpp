/*
 * Lays out a fixed-size question box with two buttons; it sets no click handlers, because the
 * kinds given to the buttons supply the modal result.
 */
#include "editors/Udelc.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

// Starts null and the constructor does not set it, so whoever creates the dialog has to assign it
// before use.
TFDelConfirm* FDelConfirm = nullptr;

TFDelConfirm::TFDelConfirm() : TForm(QStringLiteral("FDelConfirm"))
{
    SetCaption(QStringLiteral("Potvrdenie"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(349, 111);
    setFont(Face(QStringLiteral("MS Sans Serif"), 11, true));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 4, 246, 103);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    Panel1->setFont(Face(QStringLiteral("Arial CE"), 12, true));
    SetFontColor(Panel1, clBlack);
    Panel1->SetCaption(QStringLiteral("Naozaj mám zmazať zvolenú zlúčeninu ?"));

    BBYes = new TBitBtn(Client(), QStringLiteral("BBYes"));
    BBYes->SetKind(TBitBtnKind::bkYes);  // the default button, Yes
    BBYes->SetCaption(QStringLiteral("Áno"));
    BBYes->setGeometry(260, 22, 83, 27);

    BBNo = new TBitBtn(Client(), QStringLiteral("BBNo"));
    BBNo->SetKind(TBitBtnKind::bkNo);  // the cancel button, No
    BBNo->SetCaption(QStringLiteral("Nie"));
    BBNo->setGeometry(260, 62, 83, 27);

    // Focus starts on the default button, so pressing Enter straight away answers Yes.
    SetActiveControl(BBYes);
}
