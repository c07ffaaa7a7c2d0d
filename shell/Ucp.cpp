/*
 * Builds the modal password prompt and hands back what was typed. Execute empties the entry and
 * returns once the form closes; Password then reads the edit, which keeps its text until the next
 * Execute.
 */
#include "shell/Ucp.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

TFcp* Fcp = nullptr;

TFcp::TFcp() : TForm(QStringLiteral("Fcp"))
{
    SetCaption(QStringLiteral("Heslo"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(207, 101);
    setFont(Face(QStringLiteral("System"), -13));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 4, 199, 93);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Ešte zadajte svoje heslo:"));
    Label1->move(12, 8);

    Edit1 = new TEdit(Panel1, QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 28, 175, 24);
    Edit1->SetPasswordChar(u'#');
    Label1->SetFocusControl(Edit1);

    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkOK);
    BitBtn1->setGeometry(61, 60, 77, 27);

    SetActiveControl(Edit1);
    OnShow = [this] { FormShow(); };
}

void TFcp::Execute()
{
    // The form object is reused, so without this the prompt would open with the previous password
    // still in it.
    Edit1->SetText(QString());
    ShowModal();
}

QString TFcp::Password() const { return Edit1->Text(); }

// Runs at every show, so the entry has the focus again even if the button held it last.
void TFcp::FormShow() { Edit1->setFocus(); }
