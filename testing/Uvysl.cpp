/*
 * Builds the modal window that details one test run, and fills it for each call of Execute. The
 * constructor creates the data sets, binds the controls to them through data sources and opens
 * everything once, so the columns can be set up before a run is known. Execute then moves the same
 * data sets to the wanted student and run, and the bound controls follow them. The test's number
 * and name come through a master link from the run's row, while the answers come from a query with
 * the run's number as its parameter.
 */
#include "testing/Uvysl.h"

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"

#include <QScopeGuard>

// Starts as null. TFVyslSel::BBDetailClick calls Execute through it, so a form has to be assigned
// before details are asked for.
TFVysl* FVysl = nullptr;

namespace {

// Shared by the constructor and FormResize, so the size first set is also the size that is kept.
constexpr int FormWidth = 592;
constexpr int FormHeight = 434;

}  // namespace

TFVysl::TFVysl() : TForm(QStringLiteral("FVysl"))
{
    SetCaption(QStringLiteral("Výsledky testov"));
    setFont(Face(QStringLiteral("System"), 13));

    QTestLog = new TQuery({QStringLiteral("SELECT * FROM TESTLOG WHERE TIDX = :TIDX")});
    // A placeholder run number that lets the constructor open the query and reach its fields.
    // Execute replaces it with the number of the run to show.
    QTestLog->ParamByName(QStringLiteral("TIDX")).SetAsInteger(0);
    DSTestLog = new TDataSource(this, QStringLiteral("DSTestLog"), QTestLog);
    TVysl = new TTable(QStringLiteral("VYSL.DB"));
    DSVysl = new TDataSource(this, QStringLiteral("DSVysl"), TVysl);
    TTest = new TTable(QStringLiteral("TEST.DB"));
    // Links TEST.DB as a detail of VYSL.DB: its IDX has to equal the TEST field of the current
    // run. When Execute finds a run whose TEST is 5, this table moves to the test with IDX 5
    // without a search of its own.
    TTest->IndexFieldNames = QStringLiteral("IDX");
    TTest->MasterFields = QStringLiteral("TEST");
    TTest->SetMasterSource(DSVysl);
    DSTest = new TDataSource(this, QStringLiteral("DSTest"), TTest);
    TZiak = new TTable(QStringLiteral("ZIACI.DB"));
    DSZiak = new TDataSource(this, QStringLiteral("DSZiak"), TZiak);

    MainMenu1 = new TMainMenu(this, QStringLiteral("MainMenu1"));
    Nvrat1 = MainMenu1->Add(QStringLiteral("Nvrat1"), QStringLiteral("Návrat"));
    SetMenu(MainMenu1);

    const QFont boxes = Face(QStringLiteral("Arial CE"), -13, true);
    // Captions go through fromUtf8 because they hold Slovak letters. The object names are plain
    // ASCII, so QLatin1String is enough for them.
    const auto label = [](QWidget* parent, const char* name, const char* caption, int left, int top) {
        auto* created = new TLabel(parent, QLatin1String(name), QString::fromUtf8(caption));
        created->move(left, top);
        return created;
    };

    GBZiak = new TGroupBox(Client(), QStringLiteral("GBZiak"), QStringLiteral("Žiak"));
    GBZiak->setGeometry(4, 2, 576, 50);
    GBZiak->setFont(boxes);
    const auto studentEdit = [this](const char* name, const char* field, QRect place, int length) {
        auto* edit = new TDBEdit(GBZiak, QLatin1String(name));
        edit->setGeometry(place);
        edit->SetDataSource(DSZiak);
        edit->SetDataField(QLatin1String(field));
        edit->SetMaxLength(length);
        // The student's data are only shown here, so the edit takes no input.
        edit->setEnabled(false);
        return edit;
    };
    Label1 = label(GBZiak, "Label1", "Meno:", 8, 22);
    DBEdit1 = studentEdit("DBEdit1", "MENO", {56, 18, 130, 22}, 16);
    Label2 = label(GBZiak, "Label2", "Priezvisko:", 196, 22);
    DBEdit2 = studentEdit("DBEdit2", "PRIEZV", {276, 18, 130, 22}, 16);
    Label3 = label(GBZiak, "Label3", "Trieda:", 416, 22);
    DBEdit3 = studentEdit("DBEdit3", "TRIEDA", {472, 18, 96, 22}, 10);

    GBTest = new TGroupBox(Client(), QStringLiteral("GBTest"), QStringLiteral("Test"));
    GBTest->setGeometry(4, 54, 576, 282);
    GBTest->setFont(boxes);
    const auto dataText = [this](const char* name, TDataSource* source, const char* field, QRect place) {
        auto* text = new TDBText(GBTest, QLatin1String(name));
        text->setGeometry(place);
        text->SetDataSource(source);
        text->SetDataField(QLatin1String(field));
        return text;
    };
    Label4 = label(GBTest, "Label4", "Číslo:", 8, 20);
    DBText1 = dataText("DBText1", DSTest, "IDX", {56, 20, 48, 16});
    Label5 = label(GBTest, "Label5", "Názov:", 112, 20);
    DBText2 = dataText("DBText2", DSTest, "NAZOV", {164, 20, 404, 16});
    Label6 = label(GBTest, "Label6", "Čas začiatku:", 8, 40);
    DBText4 = dataText("DBText4", DSVysl, "CAS_START", {104, 40, 170, 16});
    Label7 = label(GBTest, "Label7", "Koniec:", 296, 40);
    DBText3 = dataText("DBText3", DSVysl, "CAS_STOP", {356, 40, 170, 16});

    DBGVysl = new TDBGrid(GBTest, QStringLiteral("DBGVysl"));
    DBGVysl->setGeometry(8, 62, 560, 212);
    DBGVysl->setFont(Face(QStringLiteral("Arial CE"), -13));
    SetFontColor(DBGVysl, clBlack);
    DBGVysl->SetTitleFont(boxes);
    DBGVysl->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect});
    DBGVysl->SetReadOnly(true);
    DBGVysl->SetDataSource(DSTestLog);

    Panel2 = new TPanel(Client(), QStringLiteral("Panel2"));
    Panel2->setGeometry(4, 338, 576, 24);
    Panel2->SetBevelInner(TBevelCut::bvLowered);
    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 364, 584, 25);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel1, QStringLiteral("LHint"));
    LHint->setFont(boxes);
    LHint->move(8, 5);

    SetWidth(FormWidth);
    SetHeight(FormHeight);

    // Open from the form's creation.
    QTestLog->Open();
    // The field objects can be reached because the query is open. Execute reopens the query
    // without repeating this setup, so the grid relies on it lasting from here on.
    for (const char* hidden : {"IDX", "TIDX", "DIR", "ZIDX"})
        QTestLog->FieldByName(QLatin1String(hidden)).Visible = false;
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    for (const Column& column : {Column{"QUEST", "Otázka", 32}, Column{"ODP", "Odpoveď", 32}, Column{"HODN", "Hodnotenie", 0}}) {
        TField& field = QTestLog->FieldByName(QLatin1String(column.field));
        field.SetDisplayLabel(QString::fromUtf8(column.title));
        // A width of 0, as HODN has, means that the field keeps its own display width.
        if (column.width > 0)
            field.SetDisplayWidth(column.width);
    }
    // Questions and answers are stored in the form FormulaToDisplay takes as input, so both
    // columns share one handler that converts them while the grid is drawn.
    for (const char* shown : {"QUEST", "ODP"})
        QTestLog->FieldByName(QLatin1String(shown)).OnGetText = [this](TField& sender, QString& text, bool displayText) {
            QTestLogQUESTGetText(sender, text, displayText);
        };
    TVysl->Open();
    TTest->Open();
    TZiak->Open();

    OnResize = [this] { FormResize(); };
    Nvrat1->OnClick = [this] { Nvrat1Click(); };
}

TFVysl::~TFVysl()
{
    // The data sets are created without an owner, so they are deleted here. TTest goes before
    // TVysl, the master it follows.
    delete QTestLog;
    delete TTest;
    delete TVysl;
    delete TZiak;
}

// Moves the data sets to the student and the run first and starts the modal loop last, so the
// window opens already filled. The resultIdx is used twice: as TIDX for the answers and as the key
// of the run's row.
int TFVysl::Execute(int studentIdx, int resultIdx)
{
    SetFace(DBGVysl, QStringLiteral("AIndex"));
    TZiak->FindKey(studentIdx);
    // The parameter takes effect when the query opens, so the query is closed, given the new run
    // number and opened again.
    QTestLog->Close();
    QTestLog->ParamByName(QStringLiteral("TIDX")).SetAsInteger(resultIdx);
    QTestLog->Open();
    // The row is found by its own number: a run without answers has no log row to lead to it.
    TVysl->Open();
    TTest->Open();
    // Shows no other run's row, nor a test: a detail of a closed master holds every row.
    if (!TVysl->FindKey(resultIdx)) {
        TVysl->Close();
        TTest->Close();
    }
    // The hint object exists only while the window is shown. The guard drops it on every way out
    // of this method, an exception included.
    FHint = std::make_unique<THint>(LHint);
    const auto release = qScopeGuard([this] { FHint.reset(); });
    // The points are read once, before the window opens. With BODY 7 and BODY_ALL 10 the panel
    // reads "Celkový počet bodov: 7 z 10 možných."
    const TField& won = TVysl->FieldByName(QStringLiteral("BODY"));
    const TField& possible = TVysl->FieldByName(QStringLiteral("BODY_ALL"));
    Panel2->SetCaption(QStringLiteral("Celkový počet bodov: ") + QString::number(won.AsInteger()) + QStringLiteral(" z ")
                       + QString::number(possible.AsInteger()) + QStringLiteral(" možných."));
    return ShowModal();
}

// Replaces the text to show and leaves the stored value alone. The flag for display or edit text
// is ignored, so both get the converted form.
void TFVysl::QTestLogQUESTGetText(TField& sender, QString& text, bool) { text = FormulaToDisplay(sender.AsString()); }

void TFVysl::Nvrat1Click() { Close(); }

void TFVysl::FormResize() { KeepFormSize(*this, FormWidth, FormHeight); }
