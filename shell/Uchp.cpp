/*
 * Asks for the old password and twice for the new one, and keeps the texts for the caller to read.
 * Execute empties the entries, runs the form modally and leaves the outcome in its Tag. While it
 * is open, FormCloseQuery refuses to close on a wrong repetition, and BitBtn2Click empties the new
 * entries so that cancelling gets past that check.
 */
#include "shell/Uchp.h"

#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

TFChp* FChp = nullptr;

namespace {

TEdit* passwordEdit(QWidget* parent, const QString& name)
{
    auto* edit = new TEdit(parent, name);
    edit->SetPasswordChar(u'#');
    return edit;
}

}  // namespace

TFChp::TFChp() : TForm(QStringLiteral("FChp"))
{
    SetCaption(QStringLiteral("Zmena hesla"));
    SetBorderStyle(TBorderStyle::bsSizeable);
    SetWidth(195);
    SetHeight(225);
    setFont(Face(QStringLiteral("System"), -13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 4, 179, 190);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Zadajte pôvodné heslo:"));
    Label1->move(10, 8);
    EOld = passwordEdit(Panel1, QStringLiteral("EOld"));
    EOld->setGeometry(10, 26, 159, 24);

    Label2 = new TLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Zadajte nové heslo:"));
    Label2->move(10, 56);
    ENew = passwordEdit(Panel1, QStringLiteral("ENew"));
    ENew->setGeometry(10, 74, 159, 24);

    Label3 = new TLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("Opakujte nové heslo:"));
    Label3->move(10, 104);
    ENewc = passwordEdit(Panel1, QStringLiteral("ENewc"));
    ENewc->setGeometry(10, 122, 159, 24);

    Label1->SetFocusControl(EOld);
    Label2->SetFocusControl(ENew);
    Label3->SetFocusControl(ENewc);

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkOK);
    BitBtn1->setGeometry(8, 156, 77, 27);

    BitBtn2 = new TBitBtn(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->SetKind(TBitBtnKind::bkCancel);
    BitBtn2->SetCaption(QStringLiteral("Zrušiť"));
    BitBtn2->setGeometry(94, 156, 77, 27);

    // Tab order: old, new, repetition, then the buttons.
    setTabOrder(EOld, ENew);
    // Each call links one pair, so the chain holds only if a call starts with the control that
    // ended the one before.
    setTabOrder(ENew, ENewc);
    setTabOrder(ENewc, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    SetActiveControl(EOld);
    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
}

void TFChp::Execute()
{
    // The form object can be used again, so texts from an earlier run are removed before it is
    // shown. They are not cleared after closing, because OldPassword() and NewPassword() read them
    // then.
    EOld->SetText(QString());
    ENew->SetText(QString());
    ENewc->SetText(QString());
    // The caller must test the Tag before using the passwords: after cancelling it is 0, though
    // EOld may still hold text.
    SetTag(this, ShowModal() == mrOk ? 1 : 0);
}

QString TFChp::OldPassword() const { return EOld->Text(); }

QString TFChp::NewPassword() const { return ENew->Text(); }

// Puts the cursor back into the first entry at each showing, wherever the last use left it.
void TFChp::FormShow() { EOld->setFocus(); }

void TFChp::FormCloseQuery(bool& canClose)
{
    // Every way of closing is checked, the window's close command too; "Zrušiť" has emptied
    // both entries first, so it always passes.
    if (ENewc->Text() != ENew->Text()) {
        // With "abc" and "abd" the message appears and the form stays open with its entries kept.
        // Equal texts leave canClose as it came.
        Application().ShowMessage(QStringLiteral("Nesprávne zopakované nové heslo"));
        canClose = false;
    }
}

void TFChp::BitBtn2Click()
{
    ENew->SetText(QString());
    ENewc->SetText(QString());
}
