#include "editors/Udezluc.h"

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Guarded.h"

TFDEZluc* FDEZluc = nullptr;

namespace {

constexpr int HelpTopic = 200;
// Characters that may be typed into the formula.
constexpr int FormulaLength = 9;
constexpr int ElementLabels = 3;

bool isCapital(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isSmall(QChar c) { return c >= u'a' && c <= u'z'; }
bool isDigitChar(QChar c)
{
    const QChar digit = DisplayCharToDigit(c);
    return digit >= u'0' && digit <= u'9';
}
bool isLetterCode(unsigned char key) { return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'); }

// A left edit whose text its field has not taken: a value the field refused. (An edit shows
// its field's text again once it has written it.)
bool unwritten(const TDBEdit* edit)
{
    const TField* field = edit->Field();
    return field && edit->text() != field->Text();
}

}  // namespace

TFDEZluc::TFDEZluc() : TForm(QStringLiteral("FDEZluc"))
{
    SetCaption(QStringLiteral("Editovanie zlúčeniny"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(332, 218);
    setFont(Face(QStringLiteral("System"), 13));

    TZluc = new TTable(QStringLiteral("ZLUC.DB"));
    TZluc->IndexFieldNames = QStringLiteral("IDX");
    DSZluc = new TDataSource(this, QStringLiteral("DSZluc"), TZluc);
    Tkatg = new TTable(QStringLiteral("KATG.DB"));

    const auto label = [](QWidget* parent, const char* name, const QString& caption, int left, int top) {
        auto* created = new TLabel(parent, QLatin1String(name), caption);
        created->move(left, top);
        return created;
    };
    const auto dataEdit = [this](QWidget* parent, const char* name, const char* field, QRect place) {
        auto* edit = new TDBEdit(parent, QLatin1String(name));
        edit->setGeometry(place);
        edit->SetDataSource(DSZluc);
        edit->SetDataField(QLatin1String(field));
        return edit;
    };

    LName = label(Client(), "LName", QStringLiteral("Názov:"), 8, 12);
    DBEName = dataEdit(Client(), "DBEName", "NAZOV", {76, 8, 248, 22});
    LName->SetFocusControl(DBEName);
    LForm = label(Client(), "LForm", QStringLiteral("Vzorec:"), 8, 38);
    EForm = new TEdit(Client(), QStringLiteral("EForm"));
    EForm->setGeometry(76, 34, 120, 22);
    EForm->SetMaxLength(FormulaLength);
    Label1 = label(Client(), "Label1", QStringLiteral("Kategória:"), 8, 64);
    CBKatg = new TComboBox(Client(), QStringLiteral("CBKatg"));
    CBKatg->setGeometry(76, 60, 248, 22);

    GBOxi = new TGroupBox(Client(), QStringLiteral("GBOxi"), QStringLiteral("Oxidačné čísla"));
    GBOxi->setGeometry(8, 88, 316, 54);
    Lx1 = label(GBOxi, "Lx1", QStringLiteral("X1:"), 8, 24);
    DBEx1 = dataEdit(GBOxi, "DBEx1", "X1", {52, 20, 48, 22});
    Lx2 = label(GBOxi, "Lx2", QStringLiteral("X2:"), 112, 24);
    DBEx2 = dataEdit(GBOxi, "DBEx2", "X2", {156, 20, 48, 22});
    Lx3 = label(GBOxi, "Lx3", QStringLiteral("X3:"), 216, 24);
    DBEx3 = dataEdit(GBOxi, "DBEx3", "X3", {260, 20, 48, 22});
    Lx1->SetFocusControl(DBEx1);
    Lx2->SetFocusControl(DBEx2);
    Lx3->SetFocusControl(DBEx3);

    BBSave = new TBitBtn(Client(), QStringLiteral("BBSave"));
    BBSave->SetKind(TBitBtnKind::bkOK);  // the default button, OK
    BBSave->SetCaption(QStringLiteral("Uložiť"));
    BBSave->setGeometry(8, 150, 100, 27);
    SetHint(BBSave, QStringLiteral("Zapísanie zmeny"));
    BBCancel = new TBitBtn(Client(), QStringLiteral("BBCancel"));
    BBCancel->SetKind(TBitBtnKind::bkCancel);  // the cancel button, Cancel
    BBCancel->SetCaption(QStringLiteral("Zrušiť"));
    BBCancel->setGeometry(116, 150, 100, 27);
    SetHint(BBCancel, QStringLiteral("Zrušenie zmien a návrat späť"));
    BBhelp = new TBitBtn(Client(), QStringLiteral("BBhelp"));
    BBhelp->SetKind(TBitBtnKind::bkHelp);
    BBhelp->SetCaption(QStringLiteral("Pomoc"));
    BBhelp->setGeometry(224, 150, 100, 27);

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 186, 332, 32);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel1, QStringLiteral("LHint"));
    LHint->move(8, 8);

    SetActiveControl(DBEName);

    Tkatg->Open();

    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    EForm->OnChange = [this] { EFormChange(); };
    EForm->OnKeyPress = [this](unsigned char& key) { EFormKeyPress(key); };
    DBEName->OnKeyPress = [this](unsigned char& key) { DBENameKeyPress(key); };
    BBSave->OnClick = [this] { BBSaveClick(); };
    BBCancel->OnClick = [this] { BBCancelClick(); };
    BBhelp->OnClick = [this] { BBhelpClick(); };
}

TFDEZluc::~TFDEZluc()
{
    // The edits and the data source go with the form; the tables are not widgets.
    DSZluc->SetDataSet(nullptr);
    delete TZluc;
    delete Tkatg;
}

int TFDEZluc::Execute(int idx)
{
    FLabels = {Lx1, Lx2, Lx3};
    for (QWidget* control : std::initializer_list<QWidget*>{Lx1, Lx2, Lx3, DBEName, EForm})
        SetFace(control, QStringLiteral("AIndex"));
    TZluc->Open();
    // The number is looked up whole, so no other compound is ever opened in its place.
    if (!TZluc->FindKey(idx)) {
        TZluc->Close();
        return mrCancel;
    }
    const QString shown = FormulaToDisplay(TZluc->FieldByName(QStringLiteral("VZOREC")).AsString());
    // Typing is limited, but a longer stored formula is shown whole.
    EForm->SetMaxLength(qMax(FormulaLength, int(shown.size())));
    EForm->SetText(shown);
    TZluc->Edit();
    UpdateElementLabels();
    FillCategories();
    return ShowModal();
}

void TFDEZluc::FirstListedCategory()
{
    Tkatg->First();
    if (!Tkatg->IsEmpty() && Tkatg->FieldByName(QStringLiteral("IDX")).AsInteger() == 0)
        Tkatg->Next();
}

void TFDEZluc::FillCategories()
{
    CBKatg->Clear();
    int selected = 0;
    const int kidx = TZluc->FieldByName(QStringLiteral("KIDX")).AsInteger();
    FirstListedCategory();
    for (int item = 0; !Tkatg->Eof(); Tkatg->Next(), ++item) {
        CBKatg->Add(Tkatg->FieldByName(QStringLiteral("MENO")).AsString());
        if (Tkatg->FieldByName(QStringLiteral("IDX")).AsInteger() == kidx)
            selected = item;
    }
    CBKatg->SetItemIndex(selected);
}

void TFDEZluc::UpdateElementLabels()
{
    if (!FLabels[0])
        return;
    const QString text = EForm->Text();
    const int n = int(text.size());
    int i = 0;  // the next label, counted from 0
    QString pending;
    bool group = false;
    for (int j = 0; j < n; ++j) {
        const QChar c = text[j];
        if (c == u'(')
            group = true;
        if (isCapital(c) && !group) {
            pending = c;
        } else if ((group && isCapital(c)) || isSmall(c) || (group && isDigitChar(c))) {
            pending += c;
        }
        const QChar next = j + 1 < n ? text[j + 1] : QChar();
        const bool labelStep = j == n - 1 || pending.size() == 2 || c == u')' || next == u'(' || next == u')'
                               || isCapital(next);
        if (!labelStep || i >= ElementLabels)
            continue;
        if (c == u')')
            group = false;
        if (!group && !pending.isEmpty()) {
            FLabels[size_t(i)]->setVisible(true);
            FLabels[size_t(i)]->FocusControl()->setVisible(true);
            FLabels[size_t(i)]->SetCaption(pending + u':');
            pending.clear();
            ++i;
        }
    }
    for (; i < ElementLabels; ++i) {
        FLabels[size_t(i)]->setVisible(false);
        FLabels[size_t(i)]->FocusControl()->setVisible(false);
    }
}

// --- handlers ---------------------------------------------------------------------------

void TFDEZluc::FormShow()
{
    BindHint(FHint, LHint);
}

void TFDEZluc::FormClose()
{
    // Closing drops an edit that was not posted.
    TZluc->Close();
    FHint.reset();
}

void TFDEZluc::EFormChange() { UpdateElementLabels(); }

void TFDEZluc::EFormKeyPress(unsigned char& key)
{
    // Brackets pass: a formula with a group in brackets is stored with them.
    if (key >= '0' && key <= '9')
        key = static_cast<unsigned char>(SubscriptDigits[key - '0'].toLatin1());
    else if (!(key == 8 || key == ' ' || key == '(' || key == ')' || isLetterCode(key)))
        key = 0;
    // The edit's own limit lets a longer stored formula show whole; typing still stops at nine.
    if (key != 0 && key != 8 && EForm->text().size() - EForm->selectedText().size() >= FormulaLength)
        key = 0;
}

void TFDEZluc::DBENameKeyPress(unsigned char& key)
{
    if (!(key == 8 || key == ' ' || isLetterCode(key) || key >= 128))
        key = 0;
}

void TFDEZluc::BBSaveClick()
{
    // A value refused or a failed post keeps the dialog open on the record as typed, so that
    // nothing is lost and "Zrušiť" still drops it all.
    if (!Save())
        SetModalResult(mrNone);
}

bool TFDEZluc::Save()
{
    bool written = true;
    for (TDBEdit* edit : {DBEName, DBEx1, DBEx2, DBEx3}) {
        // The edit still focused writes its text now, telling a refusal; one that was left
        // with a refused text told it then.
        const bool refused = focusWidget() == edit ? !edit->UpdateRecord() : unwritten(edit);
        written = written && !refused;
    }
    if (!written)
        return false;
    TZluc->FieldByName(QStringLiteral("VZOREC")).SetAsString(DisplayToFormula(EForm->Text()));
    FirstListedCategory();
    if (CBKatg->ItemIndex() > 0)
        Tkatg->MoveBy(CBKatg->ItemIndex());
    TZluc->FieldByName(QStringLiteral("KIDX")).SetAsInteger(Tkatg->FieldByName(QStringLiteral("IDX")).AsInteger());
    return RunGuarded([this] { TZluc->Post(); });
}

void TFDEZluc::BBCancelClick() { TZluc->Cancel(); }

void TFDEZluc::BBhelpClick() { Application().HelpContext(HelpTopic); }
