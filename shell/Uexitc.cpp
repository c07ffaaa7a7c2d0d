/*
 * Builds a yes/no question box in its constructor and does nothing else. No handler is attached,
 * so the code that shows the form reads mrYes or mrNo from its modal result.
 */
#include "shell/Uexitc.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Image.h"

TFExitc* FExitc = nullptr;

TFExitc::TFExitc() : TForm(QStringLiteral("FExitc"))
{
    SetCaption(QStringLiteral("Potvrď svoje rozhodnutie"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(276, 134);
    setFont(Face(QStringLiteral("MS Sans Serif"), 11, true));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 4, 270, 98);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Image1 = new TImage(Panel1, QStringLiteral("Image1"));
    Image1->setGeometry(12, 7, 87, 81);
    // The picture is scaled to the 87 by 81 box, whatever its own size.
    Image1->SetStretch(true);
    Image1->LoadPicture(QStringLiteral(":/pictures/exit.xpm"));

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Naozaj chceš skončiť ?"));
    Label1->move(108, 40);
    Label1->setFont(Face(QStringLiteral("Times New Roman CE"), 16, true));
    SetFontColor(Label1, clBlack);

    BBYes = new TBitBtn(Client(), QStringLiteral("BBYes"));
    // The kind is set first, so that the caption, default flag and modal result given after it
    // have the last word.
    BBYes->SetKind(TBitBtnKind::bkYes);
    BBYes->SetCaption(QStringLiteral("Áno"));
    BBYes->setGeometry(114, 105, 77, 27);
    BBYes->SetDefault(true);
    BBYes->SetModalResult(mrYes);

    BBNo = new TBitBtn(Client(), QStringLiteral("BBNo"));
    BBNo->SetKind(TBitBtnKind::bkNo);
    BBNo->SetCaption(QStringLiteral("Nie"));
    BBNo->setGeometry(196, 105, 77, 27);
    // Escape therefore answers no, while Enter, through the default button, answers yes.
    BBNo->SetCancel(true);
    BBNo->SetModalResult(mrNo);
}
