/*
 * Lists the test runs of one student in a modal dialog and leads from a row to its details.
 * Execute runs the query for the student and moves the student table to the same number, so the
 * grid and the edits above it describe one person. The current row of the query is the shared
 * state: the grid moves it, and BBDetailClick reads it to tell FVysl which run to open. The button
 * and a double click on the grid take the same path, and the list stays open behind the details.
 */
#include "testing/Uvyslsel.h"

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Graphics.h"
#include "testing/Uvysl.h"

#include <QScopeGuard>

TFVyslSel* FVyslSel = nullptr;

namespace {

constexpr int HelpTopic = 600;

}  // namespace

TFVyslSel::TFVyslSel() : TForm(QStringLiteral("FVyslSel"))
{
    SetCaption(QStringLiteral("Výsledky testov"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(492, 341);
    setFont(Face(QStringLiteral("System"), 13));

    QVysl = new TQuery({QStringLiteral("SELECT * FROM VYSL WHERE ZIAK = :ZIDX")});
    // No student is known yet; this value only allows the query to be opened below for the column
    // setup. Execute sets the real number.
    QVysl->ParamByName(QStringLiteral("ZIDX")).SetAsInteger(0);
    DSVysl = new TDataSource(this, QStringLiteral("DSVysl"), QVysl);
    TZiak = new TTable(QStringLiteral("ZIACI.DB"));
    DSZiak = new TDataSource(this, QStringLiteral("DSZiak"), TZiak);

    GroupBox1 = new TGroupBox(Client(), QStringLiteral("GroupBox1"), QStringLiteral("Žiak"));
    GroupBox1->setGeometry(6, 4, 480, 76);
    // Creates a caption and its edit in one call. The label comes back through the reference
    // parameter and the edit as the return value, so each call fills two members of the form.
    const auto studentEdit = [this](TLabel*& caption, const char* labelName, const char* label, QPoint at, const char* name,
                                    const char* field, QRect place, int length) {
        caption = new TLabel(GroupBox1, QLatin1String(labelName), QString::fromUtf8(label));
        caption->move(at);
        auto* edit = new TDBEdit(GroupBox1, QLatin1String(name));
        edit->setGeometry(place);
        edit->SetDataSource(DSZiak);
        edit->SetDataField(QLatin1String(field));
        edit->SetMaxLength(length);
        edit->SetReadOnly(true);
        edit->setEnabled(false);
        return edit;
    };
    DBEdit1 = studentEdit(Label1, "Label1", "Meno:", {10, 20}, "DBEdit1", "MENO", {80, 16, 140, 22}, 16);
    DBEdit2 = studentEdit(Label2, "Label2", "Priezvisko:", {10, 48}, "DBEdit2", "PRIEZV", {80, 44, 140, 22}, 16);
    DBEdit3 = studentEdit(Label3, "Label3", "Trieda:", {250, 20}, "DBEdit3", "TRIEDA", {310, 16, 100, 22}, 10);

    DBGrid1 = new TDBGrid(Client(), QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(6, 86, 480, 182);
    DBGrid1->setFont(Face(QStringLiteral("Arial CE"), -12));
    SetFontColor(DBGrid1, clBlack);
    DBGrid1->SetTitleFont(Face(QStringLiteral("System"), 13));
    // With dgAlwaysShowSelection the chosen row stays marked when the focus moves to a button, so
    // the user still sees which run "Podrobne" will open.
    DBGrid1->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                         dgAlwaysShowSelection});
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DSVysl);

    BBDetail = new TBitBtn(Client(), QStringLiteral("BBDetail"));
    BBDetail->SetCaption(QStringLiteral("Podrobne"));
    BBDetail->SetGlyph(QStringLiteral(":/glyphs/ok.xpm"), 2);
    // Enter opens the details, as this is the default button, while Escape leaves through BitBtn2,
    // the cancel button.
    BBDetail->SetDefault(true);
    BBDetail->setGeometry(6, 276, 100, 27);
    BitBtn2 = new TBitBtn(Client(), QStringLiteral("BitBtn2"));
    BitBtn2->SetCaption(QStringLiteral("Návrat"));
    BitBtn2->SetGlyph(QStringLiteral(":/glyphs/close.xpm"), 2);
    BitBtn2->SetCancel(true);
    // BitBtn2 gets no click handler: its modal result is what ends ShowModal, and Execute returns
    // it as mrOk.
    BitBtn2->SetModalResult(mrOk);
    BitBtn2->setGeometry(114, 276, 100, 27);
    BitBtn3 = new TBitBtn(Client(), QStringLiteral("BitBtn3"));
    BitBtn3->SetKind(TBitBtnKind::bkHelp);
    BitBtn3->SetCaption(QStringLiteral("Pomoc"));
    BitBtn3->setGeometry(386, 276, 100, 27);

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    // The panel fills the bottom of the client area: 310 + 31 gives the height of 341 set above. A
    // change of one needs a change of the other.
    Panel1->setGeometry(0, 310, 492, 31);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel1, QStringLiteral("LHint"));
    LHint->move(8, 8);

    // Open from the form's creation.
    QVysl->Open();
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    for (const Column& column : {Column{"IDX", "p.č.", 5}, Column{"TEST", "Č.testu", 7}, Column{"CAS_START", "Začiatok", 18},
                                 Column{"CAS_STOP", "Koniec", 20}, Column{"BODY", "Poč.bodov", 10},
                                 Column{"POCSPR", "Poč.spr.odp", 11}}) {
        // Titles and widths belong to the fields, so the query has to be open by now. They are set
        // once, and Execute only reopens the query.
        TField& field = QVysl->FieldByName(QLatin1String(column.field));
        field.SetDisplayLabel(QString::fromUtf8(column.title));
        field.SetDisplayWidth(column.width);
    }
    for (const char* hidden : {"ZIAK", "POCSPR", "BODY_ALL"})
        QVysl->FieldByName(QLatin1String(hidden)).Visible = false;
    TZiak->Open();

    BBDetail->OnClick = [this] { BBDetailClick(); };
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
}

TFVyslSel::~TFVyslSel()
{
    // The data sets have no owner and are deleted by hand, unlike the data sources, which were
    // created with this form as theirs.
    delete QVysl;
    delete TZiak;
}

// The query is closed before its parameter changes and opened after it, so each call reads the
// list afresh, with runs stored since the last one.
int TFVyslSel::Execute(int studentIdx)
{
    QVysl->Close();
    QVysl->ParamByName(QStringLiteral("ZIDX")).SetAsInteger(studentIdx);
    QVysl->Open();
    TZiak->FindKey(studentIdx);
    FHint = std::make_unique<THint>(LHint);
    // Ends the hint object together with the modal loop, also when ShowModal throws.
    const auto release = qScopeGuard([this] { FHint.reset(); });
    return ShowModal();
}

void TFVyslSel::BBDetailClick()
{
    // An empty list has no result to show.
    if (QVysl->IsEmpty())
        return;
    // The student is the row Execute found in TZiak, and the run is the row now selected in the
    // grid. This call returns when the detail window closes, and its result is not needed.
    FVysl->Execute(TZiak->FieldByName(QStringLiteral("IDX")).AsInteger(), QVysl->FieldByName(QStringLiteral("IDX")).AsInteger());
}

// Goes through the button instead of repeating its work, so the check for an empty list holds here
// too.
void TFVyslSel::DBGrid1DblClick() { BBDetail->Click(); }

void TFVyslSel::BitBtn3Click() { Application().HelpContext(HelpTopic); }
