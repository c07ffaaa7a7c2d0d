/*
 * Builds the fixed-size dialog that asks whether to hand the test in and reports the answer as its
 * modal result.
 */
#include "testing/Utestc.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

// TFTest::FormCloseQuery calls through this pointer, so the form must exist before the test window
// can close.
TFTestConfirm* FTestConfirm = nullptr;

TFTestConfirm::TFTestConfirm() : TForm(QStringLiteral("FTestConfirm"))
{
    SetCaption(QStringLiteral("Koniec testu"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(349, 111);
    setFont(Face(QStringLiteral("System"), 13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 4, 246, 103);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    QFont font = Face(QStringLiteral("Arial CE"), 16, true);
    font.setItalic(true);
    Panel1->setFont(font);
    SetFontColor(Panel1, clBlack);
    // The question is the panel's own caption, which is why the large italic font is set on the
    // panel.
    Panel1->SetCaption(QStringLiteral("Naozaj chceš \"odozdať test\" ?"));

    BBYes = new TBitBtn(Client(), QStringLiteral("BBYes"));
    BBYes->SetKind(TBitBtnKind::bkYes);
    BBYes->SetCaption(QStringLiteral("Áno"));
    BBYes->SetModalResult(mrYes);
    BBYes->setGeometry(260, 22, 83, 27);

    BBNo = new TBitBtn(Client(), QStringLiteral("BBNo"));
    BBNo->SetKind(TBitBtnKind::bkNo);
    BBNo->SetCaption(QStringLiteral("Nie"));
    // The only result that keeps the test open; the runner compares with exactly this value.
    BBNo->SetModalResult(mrNo);
    BBNo->setGeometry(260, 62, 83, 27);
}
