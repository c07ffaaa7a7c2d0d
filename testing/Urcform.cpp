/*
 * Builds the fixed-size dialog that asks whether to show the results now and answers through its
 * modal result.
 */
#include "testing/Urcform.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

// TFTest::FinishResult calls through this pointer after the scores are stored, so the form must
// exist before a run ends.
TFResultConfirm* FResultConfirm = nullptr;

TFResultConfirm::TFResultConfirm() : TForm(QStringLiteral("FResultConfirm"))
{
    SetCaption(QStringLiteral("Výsledky"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(312, 99);
    setFont(Face(QStringLiteral("System"), 13));

    Label1 = new TLabel(Client(), QStringLiteral("Label1"), QStringLiteral("Mám zobraziť výsledky testu teraz ?"));
    Label1->move(24, 20);

    BBYes = new TBitBtn(Client(), QStringLiteral("BBYes"));
    BBYes->SetKind(TBitBtnKind::bkYes);
    BBYes->SetCaption(QStringLiteral("&Áno"));
    BBYes->SetModalResult(mrYes);
    BBYes->setGeometry(56, 60, 89, 27);

    BBNo = new TBitBtn(Client(), QStringLiteral("BBNo"));
    BBNo->SetKind(TBitBtnKind::bkNo);
    BBNo->SetCaption(QStringLiteral("&Nie"));
    // The runner compares with mrYes only, so this answer and a dialog closed by its frame both
    // skip the results.
    BBNo->SetModalResult(mrNo);
    BBNo->setGeometry(167, 60, 89, 27);
}
