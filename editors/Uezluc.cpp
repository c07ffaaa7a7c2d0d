/*
 * Shows the compound table ZLUC in a grid, whole or narrowed to one category, and lets the user
 * add, delete and edit compounds. DSList decides which set the grid shows: TZluc for the whole
 * table, Qzluc for one category. TZluc is linked to Qzluc by IDX, so in a category view it follows
 * the query's row, and the handlers read and delete through TZluc in both views. A category view
 * takes in a change only when its query runs again, so the handlers that change rows finish with
 * UpdateList or UpdateListAt.
 */
#include "editors/Uezluc.h"

#include "core/Tables.h"
#include "core/Ucommon.h"
#include "editors/Udelc.h"
#include "editors/Udezluc.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Graphics.h"

TFEZluc* FEZluc = nullptr;

namespace {

constexpr int FormWidth = 572;
constexpr int FormHeight = 341;
constexpr int HelpTopic = 200;

}  // namespace

TFEZluc::TFEZluc() : TForm(QStringLiteral("FEZluc"))
{
    SetCaption(QStringLiteral("Editor zlúčenín"));
    setFont(Face(QStringLiteral("Arial CE"), 13));

    Qzluc = new TQuery({QStringLiteral("SELECT * FROM ZLUC WHERE KIDX = :KATG")});
    Qzluc->RequestLive = true;
    // A starting value: CBKatgChange puts in the chosen category before it opens the query.
    Qzluc->ParamByName(QStringLiteral("KATG")).SetAsInteger(0);
    DSZluc = new TDataSource(this, QStringLiteral("DSZluc"), Qzluc);
    TZluc = new TTable(QStringLiteral("ZLUC.DB"));
    // The order by IDX serves both the link to Qzluc and FindKey in SelectCompound. While Qzluc
    // stands on compound 12, TZluc stands on 12 too; once Qzluc is closed, TZluc holds the whole
    // table again.
    TZluc->IndexFieldNames = QStringLiteral("IDX");
    TZluc->MasterFields = QStringLiteral("IDX");
    TZluc->SetMasterSource(DSZluc);
    DSList = new TDataSource(this, QStringLiteral("DSList"), TZluc);
    TKatg = new TTable(QStringLiteral("KATG.DB"));
    QMaxIdx = new TQuery({QStringLiteral("SELECT MAX(IDX) FROM ZLUC")});

    Label1 = new TLabel(Client(), QStringLiteral("Label1"), QStringLiteral("Kategória:"));
    Label1->move(8, 10);
    CBKatg = new TComboBox(Client(), QStringLiteral("CBKatg"));
    CBKatg->setGeometry(80, 6, 240, 22);
    Label1->SetFocusControl(CBKatg);

    DBGZluc = new TDBGrid(Client(), QStringLiteral("DBGZluc"));
    DBGZluc->setGeometry(8, 34, 440, 244);
    DBGZluc->SetOptions({dgTitles, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection,
                         dgConfirmDelete, dgCancelOnExit});
    DBGZluc->setFont(Face(QStringLiteral("Arial CE"), 15));
    SetFontColor(DBGZluc, clBlack);
    DBGZluc->SetTitleFont(Face(QStringLiteral("Arial CE"), 13));
    DBGZluc->SetDataSource(DSList);

    const auto button = [this](const char* name, const QString& caption, const QString& hint, int top) {
        auto* created = new TBitBtn(Client(), QLatin1String(name));
        created->SetCaption(caption);
        created->setGeometry(456, top, 100, 27);
        SetHint(created, hint);
        return created;
    };
    BBDetail = button("BBDetail", QStringLiteral("Detail"),
                      QStringLiteral("Detailné informácie o zlúčenine(tu ju môžete editovať)"), 34);
    BitBtn1 = button("BitBtn1", QStringLiteral("Pridaj"), QStringLiteral("Pridanie novej zlúčeniny"), 66);
    BitBtn2 = button("BitBtn2", QStringLiteral("Vymaž"), QStringLiteral("Vymazanie zvolenej zlúčeniny"), 98);
    BitBtn5 = button("BitBtn5", QStringLiteral("Pomoc"), QStringLiteral("Pomoc k používaniu editoru zlúčenín"), 130);
    BitBtn5->SetGlyph(QStringLiteral(":/glyphs/help.xpm"), 2);
    BitBtn4 = button("BitBtn4", QStringLiteral("Návrat"), QStringLiteral("Ukončenie a návrat s editora"), 251);
    // Escape acts as this button, and its modal result closes the form without a click handler.
    BitBtn4->SetCancel(true);
    BitBtn4->SetModalResult(mrCancel);

    // The size must be set before Panel1 is placed, because the panel's position is computed from
    // ClientWidth and ClientHeight.
    SetWidth(FormWidth);
    SetHeight(FormHeight);
    // The status line along the bottom of the client area.
    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    Panel1->setGeometry(0, ClientHeight() - 32, ClientWidth(), 32);
    LHint = new TLabel(Panel1, QStringLiteral("LHint"));
    LHint->move(8, 8);

    // Open from the form's creation; the category query opens with a category view.
    TZluc->Open();
    SetUpFields(*TZluc, 0);
    TKatg->Open();

    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    OnResize = [this] { FormResize(); };
    CBKatg->OnChange = [this] { CBKatgChange(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BBDetail->OnClick = [this] { BBDetailClick(); };
    BitBtn5->OnClick = [this] { BitBtn5Click(); };
    DBGZluc->OnDblClick = [this] { DBGZlucDblClick(); };
}

TFEZluc::~TFEZluc()
{
    // The grid and the data sources go with the form; the data sets are not widgets.
    DBGZluc->SetDataSource(nullptr);
    // DSList may stand on either set, so it lets go before both are deleted; TZluc then goes
    // before Qzluc, the set it follows.
    DSList->SetDataSet(nullptr);
    delete TZluc;
    delete Qzluc;
    delete TKatg;
    delete QMaxIdx;
}

// The grid's columns: number, formula in display form and name.
void TFEZluc::SetUpFields(TDataSet& dataSet, int idxWidth)
{
    TField& idx = dataSet.FieldByName(QStringLiteral("IDX"));
    idx.SetDisplayLabel(QStringLiteral("p.č."));
    idx.SetDisplayWidth(idxWidth);
    for (const char* hidden : {"KIDX", "X1", "X2", "X3"})
        dataSet.FieldByName(QLatin1String(hidden)).Visible = false;
    TField& formula = dataSet.FieldByName(QStringLiteral("VZOREC"));
    formula.SetDisplayLabel(QStringLiteral("Vzorec"));
    formula.SetDisplayWidth(11);
    formula.OnGetText = [this](TField& sender, QString& text, bool displayText) {
        TZlucVZORECGetText(sender, text, displayText);
    };
    TField& name = dataSet.FieldByName(QStringLiteral("NAZOV"));
    name.SetDisplayLabel(QStringLiteral("Názov"));
    name.SetDisplayWidth(52);
}

// Items are added in the table's row order, so an item's index is also the distance of its row
// from the first one. CBKatgChange relies on this, and the table's first row is the one that
// stands for all compounds.
void TFEZluc::FillCategories()
{
    CBKatg->Clear();
    for (TKatg->First(); !TKatg->Eof(); TKatg->Next())
        CBKatg->Add(TKatg->FieldByName(QStringLiteral("MENO")).AsString());
    TKatg->First();
    CBKatg->SetItemIndex(0);
}

void TFEZluc::ShowAll()
{
    // The grid moves to TZluc before the query closes, so it is not left on a closed set. Closing
    // Qzluc is what frees TZluc from following a single compound.
    DSList->SetDataSet(TZluc);
    Qzluc->Close();
}

void TFEZluc::UpdateList()
{
    if (DSList->DataSet() == Qzluc) {
        // A query's rows are fixed when it runs, so it has to be reopened to take in changes. This
        // loses the current row; callers that need it go through UpdateListAt.
        Qzluc->Close();
        Qzluc->Open();
    } else {
        TZluc->Refresh();
    }
}

bool TFEZluc::SelectCompound(int idx)
{
    if (DSList->DataSet() != Qzluc)
        return TZluc->FindKey(idx);
    // A compound added a moment ago is missing from the query's rows until it runs again. Locate
    // then moves Qzluc, and TZluc follows to the same compound.
    UpdateList();
    return Qzluc->Locate(QStringLiteral("IDX"), idx);
}

void TFEZluc::UpdateListAt(int idx)
{
    // A category view reruns its query while it looks for the compound.
    if (DSList->DataSet() != Qzluc)
        UpdateList();
    // In a category view the search also fails when the compound still exists but its KIDX no
    // longer matches the category.
    if (!SelectCompound(idx))
        DSList->DataSet()->First();
}

// --- handlers ---------------------------------------------------------------------------

void TFEZluc::FormShow()
{
    BindHint(FHint, LHint);
    SetFace(DBGZluc, QStringLiteral("AIndex"));
    FillCategories();
    // Setting the combo's item in code does not run CBKatgChange, so the list is put back to all
    // compounds here, in step with item 0.
    ShowAll();
}

void TFEZluc::FormClose() { FHint.reset(); }

void TFEZluc::FormResize() { KeepFormSize(*this, FormWidth, FormHeight); }

void TFEZluc::CBKatgChange()
{
    const int item = CBKatg->ItemIndex();
    if (item <= 0) {
        ShowAll();
        return;
    }
    TKatg->First();
    // Item 2, for example, is two rows past the first, so the third row's IDX becomes the query's
    // category.
    TKatg->MoveBy(item);
    Qzluc->Close();
    Qzluc->ParamByName(QStringLiteral("KATG")).SetAsInteger(TKatg->FieldByName(QStringLiteral("IDX")).AsInteger());
    Qzluc->Open();
    SetUpFields(*Qzluc, 5);
    DSList->SetDataSet(Qzluc);
}

void TFEZluc::BitBtn1Click()
{
    int idx = 0;
    // Read before Append moves the cursor, so a cancelled addition can return to this compound.
    const int current = TZluc->FieldByName(QStringLiteral("IDX")).AsInteger();
    {
        // The number is read and used in one write, so no other program takes it meanwhile.
        TTransaction transaction(TDatabase::Require(TZluc->DatabaseName), {TZluc->TableName});
        // Raises, before anything is stored, once the last number is taken.
        idx = NextCompoundIdx(*QMaxIdx);
        TZluc->Append();
        TZluc->FieldByName(QStringLiteral("IDX")).SetAsInteger(idx);
        TZluc->FieldByName(QStringLiteral("KIDX")).SetAsInteger(TKatg->FieldByName(QStringLiteral("IDX")).AsInteger());
        TZluc->Post();
        // The block ends before the detail editor opens, so the transaction is not held while the
        // user types.
        transaction.Commit();
    }
    // The new row is found again by its number: the list's cursor may have moved meanwhile.
    if (FDEZluc->Execute(idx) == mrCancel) {
        // The row is already stored, so cancelling has to delete it. Delete runs only when the new
        // number was found, since otherwise TZluc would stand on another compound. With 12 chosen
        // and 41 added, row 41 is deleted and the list goes back to 12.
        if (SelectCompound(idx))
            TZluc->Delete();
        UpdateListAt(current);
        return;
    }
    UpdateList();
}

void TFEZluc::BitBtn2Click()
{
    if (FDelConfirm->ShowModal() != mrYes)
        return;
    // TZluc stands on the chosen compound in both views, so one call serves them both.
    TZluc->Delete();
    UpdateList();
}

void TFEZluc::BBDetailClick()
{
    const int idx = TZluc->FieldByName(QStringLiteral("IDX")).AsInteger();
    FDEZluc->Execute(idx);
    // Runs whatever the detail editor returned, and idx was read beforehand because rerunning the
    // query loses the row.
    UpdateListAt(idx);
    DBGZluc->Refresh();
}

void TFEZluc::DBGZlucDblClick() { BBDetail->Click(); }

void TFEZluc::BitBtn5Click() { Application().HelpContext(HelpTopic); }

// Changes only the text that is shown; the field keeps the formula as stored.
void TFEZluc::TZlucVZORECGetText(TField& sender, QString& text, bool) { text = FormulaToDisplay(sender.AsString()); }
