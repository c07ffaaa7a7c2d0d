#include "shell/Ustudsel.h"

#include "core/Tables.h"
#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Graphics.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"

#include <algorithm>

TFStudSel* FStudSel = nullptr;

namespace {

TBitBtn* glyphButton(QWidget* parent, const QString& name, const QString& caption, const QString& glyph)
{
    auto* button = new TBitBtn(parent, name);
    button->SetCaption(caption);
    button->SetGlyph(glyph, 2);
    return button;
}

}  // namespace

TFStudSel::TFStudSel() : TForm(QStringLiteral("FStudSel"))
{
    SetCaption(QStringLiteral("Žiaci"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(507, 198);
    setFont(Face(QStringLiteral("System"), -13));

    TZiak = new TTable(QStringLiteral("ZIACI.DB"));
    TZiak->AfterPost = [this](TDataSet&) { TZiakAfterPost(); };
    TZiak->AfterCancel = [this](TDataSet&) { TZiakAfterPost(); };
    // A new student's number is taken again as the row is written: another program may have
    // added a student since the row was begun.
    TZiak->OnNewKey = [this](TDataSet&) {
        TZiak->FieldByName(QStringLiteral("IDX")).SetAsInteger(nextStudentIdx());
    };
    DSZiak = new TDataSource(this, QStringLiteral("DSZiak"), TZiak);

    QZiak = new TQuery({QStringLiteral("SELECT MAX(IDX) FROM ZIACI")});
    QVyslZiak = new TQuery({QStringLiteral("SELECT MAX(ZIAK) FROM VYSL")});

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 507, 167);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    DBGZiak = new TDBGrid(Panel1, QStringLiteral("DBGZiak"));
    DBGZiak->setGeometry(8, 8, 380, 120);
    DBGZiak->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgRowSelect});
    DBGZiak->SetDataSource(DSZiak);

    BBOk = new TBitBtn(Panel1, QStringLiteral("BBOk"));
    BBOk->SetKind(TBitBtnKind::bkOK);
    BBOk->setGeometry(400, 8, 97, 27);
    SetHint(BBOk, QStringLiteral("Návrat a zapísanie zvoleného mena do prechádzajúceho okna"));

    BBCancel = new TBitBtn(Panel1, QStringLiteral("BBCancel"));
    BBCancel->SetKind(TBitBtnKind::bkCancel);
    BBCancel->SetCaption(QStringLiteral("Zrušiť"));
    BBCancel->setGeometry(400, 39, 97, 27);
    SetHint(BBCancel, QStringLiteral("Návrat bez zmeny"));

    BBAdd = glyphButton(Panel1, QStringLiteral("BBAdd"), QStringLiteral("Pridať"), QStringLiteral(":/glyphs/add.xpm"));
    BBAdd->setGeometry(400, 70, 97, 27);
    SetHint(BBAdd, QStringLiteral("Pridanie nového mena"));

    BBDel = glyphButton(Panel1, QStringLiteral("BBDel"), QStringLiteral("Zmazať"), QStringLiteral(":/glyphs/delete.xpm"));
    BBDel->setGeometry(400, 101, 97, 27);
    SetHint(BBDel, QStringLiteral("Zmazanie zvoleného mena"));

    BBChp = glyphButton(Panel1, QStringLiteral("BBChp"), QStringLiteral("Heslo"), QStringLiteral(":/glyphs/key.xpm"));
    BBChp->setGeometry(400, 132, 97, 27);

    Panel2 = new TPanel(Client(), QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 167, 507, 31);
    Panel2->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel2, QStringLiteral("LHint"));
    LHint->move(8, 8);

    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    BBOk->OnClick = [this] { BBOkClick(); };
    BBCancel->OnClick = [this] { BBCancelClick(); };
    BBAdd->OnClick = [this] { BBAddClick(); };
    BBDel->OnClick = [this] { BBDelClick(); };
    BBChp->OnClick = [this] { BBChpClick(); };
    DBGZiak->OnDblClick = [this] { DBGZiakDblClick(); };
    DBGZiak->OnKeyPress = [this](unsigned char& key) { DBGZiakKeyPress(key); };

    TZiak->Open();
    TZiak->FieldByName(QStringLiteral("IDX")).Visible = false;
    TZiak->FieldByName(QStringLiteral("MENO")).SetDisplayLabel(QStringLiteral("Meno"));
    TZiak->FieldByName(QStringLiteral("PRIEZV")).SetDisplayLabel(QStringLiteral("Priezvisko"));
    TZiak->FieldByName(QStringLiteral("TRIEDA")).SetDisplayLabel(QStringLiteral("Trieda"));
    TZiak->FieldByName(QStringLiteral("HESLO")).Visible = false;
    DBGZiak->Refresh();
}

TFStudSel::~TFStudSel()
{
    // The grid and the data source go with the form; the data sets are not widgets.
    DBGZiak->SetDataSource(nullptr);
    DSZiak->SetDataSet(nullptr);
    delete QVyslZiak;
    delete QZiak;
    delete TZiak;
}

int TFStudSel::Execute(int& idx)
{
    // Another program on the same directory may have added or removed students meanwhile.
    TZiak->Refresh();
    const int result = ShowModal();
    idx = TZiak->FieldByName(QStringLiteral("IDX")).AsInteger();
    return result;
}

bool TFStudSel::pending() const
{
    return TZiak->State() == TDataSetState::dsEdit || TZiak->State() == TDataSetState::dsInsert;
}

void TFStudSel::toEditMode()
{
    DBGZiak->SetOptions(DBGZiak->Options() & ~TDBGridOptions(dgRowSelect));
    DBGZiak->SetOptions(DBGZiak->Options() | dgEditing);
}

// Leaving edit mode also closes an open cell editor, writing its text into the current row.
void TFStudSel::toSelectMode()
{
    DBGZiak->SetOptions(DBGZiak->Options() | dgRowSelect);
    DBGZiak->SetOptions(DBGZiak->Options() & ~TDBGridOptions(dgEditing));
}

void TFStudSel::FormShow() { BindHint(FHint, LHint); }

void TFStudSel::FormClose()
{
    FHint.reset();
    // However the list was closed, no row stays half-typed for the next use.
    dropPending();
}

void TFStudSel::BBOkClick()
{
    toSelectMode();  // the text of a cell still being typed goes into the row first
    if (pending())
        TZiak->Post();
}

void TFStudSel::BBCancelClick() { dropPending(); }

void TFStudSel::dropPending()
{
    // The cell editor is closed first: closed after the cancel it would write its text into
    // whichever row the cancel returned to.
    toSelectMode();
    if (pending())
        TZiak->Cancel();
}

void TFStudSel::DBGZiakDblClick() { BBOk->Click(); }

void TFStudSel::TZiakAfterPost() { toSelectMode(); }

int TFStudSel::nextStudentIdx()
{
    int idx = NextStudentIdxByMaximum(*QZiak);
    QZiak->Close();
    // Results outlive their student: a new student must not take over a deleted one's number.
    QVyslZiak->Close();
    QVyslZiak->Open();
    const TField& highest = QVyslZiak->FieldByName(QStringLiteral("MAX of ZIAK"));
    if (!QVyslZiak->IsEmpty() && !highest.IsNull())
        idx = std::max(idx, highest.AsInteger() + 1);
    QVyslZiak->Close();
    return idx;
}

void TFStudSel::BBAddClick()
{
    TZiak->Append();
    TZiak->FieldByName(QStringLiteral("IDX")).SetAsInteger(nextStudentIdx());
    toEditMode();
    DBGZiak->setFocus();
}

void TFStudSel::BBDelClick()
{
    TField& idxField = TZiak->FieldByName(QStringLiteral("IDX"));
    if (idxField.AsInteger() < 0) {
        FEAccess->Execute();
        return;
    }
    if (Application().MessageBox(QStringLiteral("Na túto operáciu potrebujete učiteľské heslo"),
                                 QStringLiteral("Zmazanie ziaka"), MB_OKCANCEL)
        != IDOK)
        return;
    Fcp->Execute();
    const int chosen = idxField.AsInteger();
    // The teacher's record is looked up by its number: a record numbered below it would sort first.
    const bool right = TZiak->FindKey(-1)
                       && ScramblePassword(Fcp->Password()) == TZiak->FieldByName(QStringLiteral("HESLO")).AsString();
    // Without the chosen row the cursor stays on the teacher's record, which is never deleted.
    const bool found = TZiak->FindKey(chosen);
    if (right && found)
        TZiak->Delete();
    else
        FEAccess->Execute();
    DBGZiak->setFocus();
}

void TFStudSel::BBChpClick()
{
    FChp->Execute();
    if (Tag(FChp) != 1)
        return;
    TField& heslo = TZiak->FieldByName(QStringLiteral("HESLO"));
    if (ScramblePassword(FChp->OldPassword()) != heslo.AsString()) {
        FEAccess->Execute();
        return;
    }
    TZiak->Edit();
    heslo.SetAsString(ScramblePassword(FChp->NewPassword()));
    TZiak->Post();
    Application().ShowMessage(QStringLiteral("Heslo bolo zmenene.."));
}

void TFStudSel::DBGZiakKeyPress(unsigned char& key)
{
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    if (!(key == 8 || key == ' ' || letter || key >= 128))
        key = 0;
}
