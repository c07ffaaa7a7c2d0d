/*
 * Lets the user pick a compound, the direction of the answer and the points for a new test
 * question. Execute refreshes the lists, shows the form modally and reads the choices from the
 * controls afterwards. DSZluc switches the grid between TZluc, the whole catalogue, and QZluc, one
 * category; the two sets are independent, so the current compound must be read through DSZluc. The
 * form object outlives a showing, and the view, the row and the chosen direction carry over to the
 * next one, while the points start again from the first item.
 */
#include "editors/Uqsel.h"

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Graphics.h"

#include <QRegularExpression>
#include <limits>
#include <stdexcept>

TFQuestSel* FQuestSel = nullptr;

namespace {

constexpr int HelpTopic = 300;

}  // namespace

int PointsFromText(const QString& text)
{
    // Leading blanks and a sign, then digits and nothing else.
    static const QRegularExpression wholeNumber(QStringLiteral("^ *[+-]?[0-9]+$"));
    bool ok = false;
    // A text that fails the pattern leaves ok false, as does a number too long for 64 bits, so the
    // check below refuses both. " +5" gives 5, while "2.5", "5 " and an empty text are refused,
    // and 40000 converts but falls outside the range.
    const qlonglong value = wholeNumber.match(text).hasMatch() ? text.trimmed().toLongLong(&ok) : 0;
    // The points are kept in 16 bits: a larger number would be stored as another one.
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw std::runtime_error(QStringLiteral("Body: '%1' nie je celé číslo od -32768 do 32767. Otázka nebola pridaná.")
                                     .arg(text)
                                     .toStdString());
    // The range check above ensures that the value fits an int.
    return int(value);
}

TFQuestSel::TFQuestSel() : TForm(QStringLiteral("FQuestSel"))
{
    SetCaption(QStringLiteral("Editor testov - výber zlúčeniny"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(458, 239);
    setFont(Face(QStringLiteral("System"), -13));

    TZluc = new TTable(QStringLiteral("ZLUC.DB"));
    QZluc = new TQuery({QStringLiteral("SELECT * FROM ZLUC WHERE KIDX = :KATG")});
    // No category has been chosen yet; the query is opened below with this value so that its
    // fields can be set up, and CBKatgChange replaces it.
    QZluc->ParamByName(QStringLiteral("KATG")).SetAsInteger(0);
    TKatg = new TTable(QStringLiteral("KATG.DB"));
    DSZluc = new TDataSource(this, QStringLiteral("DSZluc"), TZluc);

    CBKatg = new TComboBox(Client(), QStringLiteral("CBKatg"), TComboStyle::csDropDownList);
    CBKatg->setGeometry(8, 8, 330, 24);
    SetHint(CBKatg, QStringLiteral("Kategória"));
    SetShowHint(CBKatg, true);

    DBGZluc = new TDBGrid(Client(), QStringLiteral("DBGZluc"));
    DBGZluc->setGeometry(8, 38, 330, 160);
    DBGZluc->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                                       dgAlwaysShowSelection});
    DBGZluc->SetReadOnly(true);
    DBGZluc->setFont(Face(QStringLiteral("AIndex"), -13));
    SetFontColor(DBGZluc, clBlack);
    DBGZluc->SetTitleFont(Face(QStringLiteral("System"), -13));
    SetColor(DBGZluc, clBtnShadow);
    DBGZluc->SetDataSource(DSZluc);

    RGOdp = new TRadioGroup(Client(), QStringLiteral("RGOdp"), QStringLiteral("Odpoveď"));
    RGOdp->setGeometry(346, 4, 104, 64);
    // The order matters: Execute takes item 1, the name, as nameAsked.
    RGOdp->SetItems({QStringLiteral("Vzorec"), QStringLiteral("Názov")});
    RGOdp->SetItemIndex(0);

    GBBody = new TGroupBox(Client(), QStringLiteral("GBBody"), QStringLiteral("Body"));
    GBBody->setGeometry(346, 72, 104, 52);
    // This style accepts typed text besides the listed items, which is why Execute passes the text
    // through PointsFromText instead of using the item's index.
    CBBody = new TComboBox(GBBody, QStringLiteral("CBBody"), TComboStyle::csDropDown);
    CBBody->setGeometry(8, 20, 88, 24);
    CBBody->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                      QStringLiteral("5")});

    BitBtn1 = new TBitBtn(Client(), QStringLiteral("BitBtn1"));
    BitBtn1->SetKind(TBitBtnKind::bkOK);
    BitBtn1->setGeometry(346, 130, 104, 25);
    SetHint(BitBtn1, QStringLiteral("Vloženie zlúčeniny do testu"));
    BitBtn2 = new TBitBtn(Client(), QStringLiteral("BitBtn2"));
    BitBtn2->SetKind(TBitBtnKind::bkCancel);
    // Set after the kind, which brings a caption of its own.
    BitBtn2->SetCaption(QStringLiteral("Zruš"));
    BitBtn2->setGeometry(346, 158, 104, 25);
    SetHint(BitBtn2, QStringLiteral("Návrat bez zmeny"));
    BitBtn3 = new TBitBtn(Client(), QStringLiteral("BitBtn3"));
    BitBtn3->SetKind(TBitBtnKind::bkHelp);
    BitBtn3->SetCaption(QStringLiteral("Pomoc"));
    BitBtn3->setGeometry(346, 186, 104, 25);

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 214, 458, 25);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    Label1 = new TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("LHint"));
    Label1->move(8, 5);

    // The OK and Cancel buttons need no handlers: their kinds carry the modal results that end
    // ShowModal.
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    CBKatg->OnChange = [this] { CBKatgChange(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };

    TZluc->Open();
    SetupFields(*TZluc);
    QZluc->Open();
    SetupFields(*QZluc);
    DBGZluc->Refresh();
}

TFQuestSel::~TFQuestSel()
{
    // The grid and DSZluc let go of the data sets before these are deleted, since both belong to
    // the form and are destroyed later.
    DBGZluc->SetDataSource(nullptr);
    DSZluc->SetDataSet(nullptr);
    delete QZluc;
    delete TZluc;
    delete TKatg;
}

void TFQuestSel::SetupFields(TDataSet& dataSet)
{
    // Hidden columns can still be read: Execute takes IDX and KIDX from them, and RefreshList
    // finds its row by IDX.
    for (const char* hidden : {"IDX", "KIDX", "X1", "X2", "X3"})
        dataSet.FieldByName(QLatin1String(hidden)).Visible = false;
    TField& formula = dataSet.FieldByName(QStringLiteral("VZOREC"));
    formula.SetDisplayLabel(QStringLiteral("Vzorec"));
    formula.SetDisplayWidth(12);
    formula.OnGetText = [this](TField& sender, QString& text, bool displayText) {
        TZlucVZORECGetText(sender, text, displayText);
    };
    TField& name = dataSet.FieldByName(QStringLiteral("NAZOV"));
    name.SetDisplayLabel(QStringLiteral("Názov"));
    name.SetDisplayWidth(32);
}

int TFQuestSel::Execute(int& compoundIdx, bool& nameAsked, int& points)
{
    // This clears the combo box, so it has to come before the item is set. RefreshList must also
    // run first, as KIDX is read from the row it leaves the query on.
    FillCategories();
    RefreshList();
    // The category is found again from the compound the list stands on, its number taken as the
    // item; setting the item in code keeps the list and its row of the last opening.
    CBKatg->SetItemIndex(DSZluc->DataSet() == TZluc ? 0 : QZluc->FieldByName(QStringLiteral("KIDX")).AsInteger());
    CBBody->SetItemIndex(0);
    UpdateOk();
    const int result = ShowModal();
    // The results are filled in after Cancel as well, so the caller has to look at the returned
    // value before using them. When the points are refused, compoundIdx and nameAsked have already
    // been set.
    compoundIdx = DSZluc->DataSet()->FieldByName(QStringLiteral("IDX")).AsInteger();
    nameAsked = RGOdp->ItemIndex() == 1;
    points = PointsFromText(CBBody->Text());
    return result;
}

// The compound editors may have changed the catalogue since the last opening; the list keeps
// the compound it stood on.
void TFQuestSel::RefreshList()
{
    if (DSZluc->DataSet() == TZluc) {
        TZluc->Refresh();
    } else {
        // Closing the query loses its row, so the number is kept first. If that compound has left
        // the category, Locate finds nothing and the list stays on the first row.
        const int current = QZluc->FieldByName(QStringLiteral("IDX")).AsInteger();
        QZluc->Close();
        QZluc->Open();
        QZluc->Locate(QStringLiteral("IDX"), current);
    }
    DBGZluc->Refresh();
}

void TFQuestSel::FillCategories()
{
    CBKatg->Clear();
    // The constructor leaves this table closed, so it is opened here. The items follow its row
    // order, which CBKatgChange counts on.
    TKatg->Open();
    for (TKatg->First(); !TKatg->Eof(); TKatg->Next())
        CBKatg->Add(TKatg->FieldByName(QStringLiteral("MENO")).AsString());
}

// No compound, no question: OK stays off while the grid lists nothing.
void TFQuestSel::UpdateOk() { BitBtn1->setEnabled(!DSZluc->DataSet()->IsEmpty()); }

void TFQuestSel::FormShow() { BindHint(FHint, Label1); }

void TFQuestSel::FormClose() { FHint.reset(); }

void TFQuestSel::CBKatgChange()
{
    const int item = CBKatg->ItemIndex();
    // With no item selected the list stays as it is.
    if (item < 0)
        return;
    if (item == 0) {
        DSZluc->SetDataSet(TZluc);
    } else {
        QZluc->Close();
        TKatg->Open();
        TKatg->First();
        // The item's index is the number of rows past the first: item 3 leads to the fourth row,
        // whose IDX becomes the query's category.
        TKatg->MoveBy(item);
        QZluc->ParamByName(QStringLiteral("KATG")).SetAsInteger(TKatg->FieldByName(QStringLiteral("IDX")).AsInteger());
        QZluc->Open();
        DSZluc->SetDataSet(QZluc);
    }
    // Must follow the switch, because it looks at the set DSZluc now shows; a category without
    // compounds turns OK off, and going back to a filled list turns it on again.
    UpdateOk();
}

void TFQuestSel::BitBtn3Click() { Application().HelpContext(HelpTopic); }

void TFQuestSel::TZlucVZORECGetText(TField& sender, QString& text, bool)
{
    text = FormulaToDisplay(sender.AsString());
}
