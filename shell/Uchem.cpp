/*
 * Builds the main window and steers the program from it. The constructor creates the data sets,
 * menus and controls and binds their events; FormCreate then points Database1 at the DB directory,
 * checks the tables and opens TZiak and TTest. Working commands first pass GuardCommand, which
 * refreshes TZiak, settles the password and tests the role, and then open their form. The sign-in
 * is the pair FSignedIn and FSignedIdx, compared with TZiak's current record, so moving that
 * record ends it at the next check. Editing commands act on TTest's current row.
 */
#include "shell/Uchem.h"

#include "core/TableCheck.h"
#include "core/Tables.h"
#include "core/Ucommon.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/sys/Program.h"
#include "platform/sys/Win.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "shell/Uabout.h"
#include "shell/Uexitc.h"
#include "shell/Ustudsel.h"
#include "testing/Utest.h"
#include "testing/Utrain.h"
#include "testing/Uvyslsel.h"

#include <QFontMetrics>
#include <QScopeGuard>


TFMain* FMain = nullptr;

namespace {

// The constructor sets the first bounds from this size and FormResize hands the same size to
// KeepFormSize, so change it here for both.
constexpr int FormWidth = 523;
constexpr int FormHeight = 323;
// Tests are numbered within 16 bits.
constexpr int MaxTestIdx = 32767;

}  // namespace

TFMain::TFMain() : TForm(QStringLiteral("FMain"))
{
    SetCaption(QStringLiteral("Chémia"));
    setFont(Face(QStringLiteral("System"), 13));

    // Only the names are set here. The path and the table list follow in FormCreate, which also
    // opens the connection.
    Database1.DatabaseName = QStringLiteral("DBCHEM");
    Database1.DriverName = QStringLiteral("STANDARD");
    // The data sets get no parent, so the destructor has to delete them; the data sources below
    // are given this form instead.
    TTest = new TTable(QStringLiteral("TEST.DB"));
    TZiak = new TTable(QStringLiteral("ZIACI.DB"));
    QMaxIdx = new TQuery({QStringLiteral("SELECT MAX(IDX) FROM TEST")});
    DSTest = new TDataSource(this, QStringLiteral("DSTest"), TTest);
    DSZiak = new TDataSource(this, QStringLiteral("DSZiak"), TZiak);

    MainMenu1 = new TMainMenu(this, QStringLiteral("MainMenu1"));
    Sbor1 = MainMenu1->Add(QStringLiteral("Sbor1"), QStringLiteral("&Súbor"));
    Koniec1 = Sbor1->Add(QStringLiteral("Koniec1"), QStringLiteral("&Koniec"));
    Editor1 = MainMenu1->Add(QStringLiteral("Editor1"), QStringLiteral("&Editor"));
    Zleniny1 = Editor1->Add(QStringLiteral("Zleniny1"), QStringLiteral("&Zlúčeniny"));
    Test1 = Editor1->Add(QStringLiteral("Test1"), QStringLiteral("&Test"));
    Nov1 = Test1->Add(QStringLiteral("Nov1"), QStringLiteral("&Nový"));
    Zvolen1 = Test1->Add(QStringLiteral("Zvolen1"), QStringLiteral("&Zvolený"));
    Test2 = MainMenu1->Add(QStringLiteral("Test2"), QStringLiteral("&Test"));
    Cvienie1 = MainMenu1->Add(QStringLiteral("Cvienie1"), QStringLiteral("&Cvičenie"));
    Vsledky1 = MainMenu1->Add(QStringLiteral("Vsledky1"), QStringLiteral("&Výsledky"));
    Podaiaka1 = Vsledky1->Add(QStringLiteral("Podaiaka1"), QStringLiteral("Podľa žiaka"));
    Odhlsi1 = MainMenu1->Add(QStringLiteral("Odhlsi1"), QStringLiteral("&Odhlásiť"));
    Pomoc1 = MainMenu1->Add(QStringLiteral("Pomoc1"), QStringLiteral("&Pomoc"));
    Obsah1 = Pomoc1->Add(QStringLiteral("Obsah1"), QStringLiteral("&Obsah"));
    Pomoc1->AddSeparator();
    Oprograme1 = Pomoc1->Add(QStringLiteral("Oprograme1"), QStringLiteral("O &programe"));
    SetMenu(MainMenu1);

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(3, 2, 509, 240);
    Panel1->SetBevelInner(TBevelCut::bvLowered);

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Edituj1 = PopupMenu1->Add(QStringLiteral("Edituj1"), QStringLiteral("Edituj"));

    DBGTesty = new TDBGrid(Panel1, QStringLiteral("DBGTesty"));
    DBGTesty->setGeometry(6, 83, 495, 151);
    SetHint(DBGTesty, QStringLiteral("Vyber si test"));
    SetColor(DBGTesty, clGray);
    DBGTesty->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                          dgAlwaysShowSelection});
    // The grid serves to choose, not to edit: its current row is TTest's current record, which
    // ChosenTestIdx and EditCurrentTest read.
    DBGTesty->SetReadOnly(true);
    DBGTesty->SetDataSource(DSTest);
    DBGTesty->SetPopupMenu(PopupMenu1);

    GBLogin = new TGroupBox(Panel1, QStringLiteral("GBLogin"), QStringLiteral("Podpis"));
    GBLogin->setGeometry(5, 3, 270, 76);
    SetHint(GBLogin, QStringLiteral("Tvoj podpis prosím"));
    LName = new TLabel(GBLogin, QStringLiteral("LName"), QStringLiteral("Meno:"));
    LName->move(10, 22);
    LClass = new TLabel(GBLogin, QStringLiteral("LClass"), QStringLiteral("Priezvisko:"));
    LClass->move(4, 48);
    // The label column is about 45 pixels wide: narrow the face until the caption fits.
    for (QFont font = LClass->font(); QFontMetrics(font).horizontalAdvance(LClass->Caption()) > 46 && font.pixelSize() > 8;) {
        // Each pass takes one pixel off the font size. The loop ends at a width of 46 or a size of
        // 8, so the size limit may stop it before the caption fits. A font sized in points reports
        // pixelSize() as -1 and is left unchanged.
        font.setStretch(QFont::Condensed);
        font.setPixelSize(font.pixelSize() - 1);
        LClass->setFont(font);
    }
    Label1 = new TLabel(GBLogin, QStringLiteral("Label1"), QStringLiteral("Trieda:"));
    Label1->move(183, 21);
    // The edits made here share DSZiak, so they show one record, and moving TZiak changes the
    // whole person at once.
    const auto dataEdit = [this](const char* name, const char* field, QRect place, bool readOnly) {
        auto* edit = new TDBEdit(GBLogin, QLatin1String(name));
        edit->setGeometry(place);
        edit->SetDataSource(DSZiak);
        edit->SetDataField(QLatin1String(field));
        edit->SetReadOnly(readOnly);
        SetColor(edit, clBtnShadow);
        return edit;
    };
    DBEName = dataEdit("DBEName", "MENO", {51, 18, 121, 22}, true);
    DBESurname = dataEdit("DBESurname", "PRIEZV", {51, 45, 121, 22}, true);
    DBEClass = dataEdit("DBEClass", "TRIEDA", {184, 43, 77, 24}, false);
    Label1->SetFocusControl(DBEClass);

    RGStyle = new TRadioGroup(Panel1, QStringLiteral("RGStyle"), QStringLiteral("Otázky"));
    RGStyle->setGeometry(278, 3, 223, 76);
    SetHint(RGStyle, QStringLiteral("Zvoľ si spôsob výberu otázok"));
    RGStyle->SetItems({QStringLiteral("Náhodné    počet:"), QStringLiteral("Z testu")});
    // Index 1 means questions from the chosen test. OnClick is not bound yet, so RGStyleClick
    // cannot run here; the grid starts enabled, which fits this choice.
    RGStyle->SetItemIndex(1);

    SERandomCount = new TSpinEdit(Panel1, QStringLiteral("SERandomCount"));
    SERandomCount->setGeometry(423, 20, 46, 26);
    SetColor(SERandomCount, clBtnShadow);
    // The limits 5 and 50 appear again in RandomCount, which clamps the typed text itself; change
    // them in both places.
    SERandomCount->SetMinValue(5);
    SERandomCount->SetMaxValue(50);
    SERandomCount->SetValue(10);
    // The spin box lies over the radio group (x 423 to 469 within 278 to 501) and both are
    // children of Panel1, so it is raised to stay on top.
    SERandomCount->raise();

    Panel2 = new TPanel(Client(), QStringLiteral("Panel2"));
    Panel2->setGeometry(3, 245, 509, 30);
    Panel2->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel2, QStringLiteral("LHint"));
    LHint->move(12, 7);

    SetBounds(212, 158, FormWidth, FormHeight);

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnShow = [this] { FormShow(); };
    // The close action is left as it comes; FormClose only releases the hint object.
    OnClose = [this](TCloseAction&) { FormClose(); };
    OnResize = [this] { FormResize(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    RGStyle->OnClick = [this] { RGStyleClick(); };
    Koniec1->OnClick = [this] { Koniec1Click(); };
    Zleniny1->OnClick = [this] { Zleniny1Click(); };
    Nov1->OnClick = [this] { Nov1Click(); };
    Zvolen1->OnClick = [this] { Zvolen1Click(); };
    Edituj1->OnClick = [this] { Edituj1Click(); };
    Test2->OnClick = [this] { Test2Click(); };
    Cvienie1->OnClick = [this] { Cvienie1Click(); };
    Podaiaka1->OnClick = [this] { Podaiaka1Click(); };
    Obsah1->OnClick = [this] { Obsah1Click(); };
    Oprograme1->OnClick = [this] { Oprograme1Click(); };
    // A click on the group box or on one of its three edits opens the same list of students.
    GBLogin->OnClick = [this] { DBENameClick(); };
    DBEName->OnClick = [this] { DBENameClick(); };
    DBESurname->OnClick = [this] { DBENameClick(); };
    DBEClass->OnClick = [this] { DBENameClick(); };
    Odhlsi1->OnClick = [this] { Odhlsi1Click(); };
}

TFMain::~TFMain()
{
    // The data sets go before the connection they use.
    delete QMaxIdx;
    delete TTest;
    delete TZiak;
}

QString RunningProgramDir()
{
    const QString exe = ExeName();
    // Keeps the slash: "/opt/chem/prog" has its last one at index 9, so left(10) gives
    // "/opt/chem/". Without a slash lastIndexOf gives -1 and the result is empty.
    return exe.left(exe.lastIndexOf(QLatin1Char('/')) + 1);
}

QString RunningDatabaseDir() { return RunningProgramDir() + QStringLiteral("DB"); }

void TFMain::FormCreate()
{
    // Every path comes from the directory of the running program.
    FProgramDir = RunningProgramDir();
    Application().SetHelpFile(FProgramDir + QStringLiteral("Zluc.hlp"));
    const QString databaseDir = RunningDatabaseDir();
    Database1.Close();
    // Cleared first, so that running this again would not leave two PATH entries.
    Database1.Params.clear();
    Database1.Params << QStringLiteral("PATH=") + databaseDir;
    Database1.Tables = tables::Files();
    Database1.Open();
    // Every table is checked before any form reads one: a file at fault ends the start with one
    // message and is left as it was. The check and the first reads share one read of each file.
    TReadTransaction reads(Database1);
    tables::CheckDatabase(Database1);
    TZiak->Open();
    TTest->Open();
    TTest->FieldByName(QStringLiteral("IDX")).SetDisplayLabel(QStringLiteral("Číslo"));
    TTest->FieldByName(QStringLiteral("IDX")).SetDisplayWidth(6);
    TTest->FieldByName(QStringLiteral("NAZOV")).SetDisplayLabel(QStringLiteral("Názov testu"));
    TTest->FieldByName(QStringLiteral("NAZOV")).SetDisplayWidth(51);
    // Hidden from display only: StudentIdx still reads this field for the sign-in and the role
    // test.
    TZiak->FieldByName(QStringLiteral("IDX")).Visible = false;
    RegisterFace();
}

// The face files are taken from the program directory, so a program started from elsewhere
// still shows its formulas. Nothing here is checked: without the face the program goes on.
void TFMain::RegisterFace()
{
    const QString resource = FProgramDir + QStringLiteral("cearidx.fot");
    const QString font = FProgramDir + QStringLiteral("cearidx.ttf");
    const QString systemDir = GetSystemDirectory();
    // CreateScalableFontResource does not overwrite an existing file, so the one from an earlier
    // run has to go first.
    DeleteFile(resource);
    CreateScalableFontResource(0, resource, font, QString());
    CopyFile(resource, systemDir + QStringLiteral("/cearidx.fot"));
    CopyFile(font, systemDir + QStringLiteral("/cearidx.ttf"));
    // The face is registered from the program directory, not from the copies; FormDestroy must
    // name the same path to remove it.
    AddFontResource(resource);
    BroadcastFontChange();
}

void TFMain::FormDestroy() { RemoveFontResource(FProgramDir + QStringLiteral("cearidx.fot")); }

void TFMain::FormShow()
{
    // The form can be shown more than once, since RunHidden hides it and shows it again; an
    // existing hint object is then kept.
    if (!FHint)
        FHint = std::make_unique<THint>(LHint);
}

void TFMain::FormClose() { FHint.reset(); }

void TFMain::FormResize() { KeepFormSize(*this, FormWidth, FormHeight); }

// Any result other than mrYes keeps the program open.
void TFMain::FormCloseQuery(bool& canClose) { canClose = FExitc->ShowModal() == mrYes; }

// With random questions (index 0) the grid is disabled, but TTest keeps its current row, so the
// editing commands still work on that test.
void TFMain::RGStyleClick() { DBGTesty->setEnabled(RGStyle->ItemIndex() != 0); }

// Goes through Close(), so the question in FormCloseQuery is asked here as well.
void TFMain::Koniec1Click() { Close(); }

int TFMain::RandomCount() const
{
    bool ok = false;
    // The text is read as typed, so it may lie outside the limits: " 12 " gives 12, "3" gives 5
    // and "70" gives 50. An empty text, or a number too large for int, fails to convert and gives
    // 5, not 50.
    const int count = SERandomCount->Text().trimmed().toInt(&ok);
    if (!ok)
        return 5;
    return qBound(5, count, 50);
}

int TFMain::ChosenTestIdx() const
{
    if (RGStyle->ItemIndex() == 0)
        return -1;
    return TTest->FieldByName(QStringLiteral("IDX")).AsInteger();
}

// --- sign-in and access rules -----------------------------------------------------------

void ShowWrongPassword() { Application().ShowMessage(QStringLiteral("Heslo nebolo zadané správne")); }

void ShowAccessRefused() { FEAccess->Execute(); }

int TFMain::StudentIdx() const { return TZiak->FieldByName(QStringLiteral("IDX")).AsInteger(); }

void TFMain::CheckSignedPerson()
{
    // IsEmpty() is tested first, so that StudentIdx() is not asked for a record in an empty table.
    // With FSignedIdx 7 and record 8 now shown, the sign-in ends. This method clears the flag and
    // never sets it.
    if (FSignedIn && (TZiak->IsEmpty() || StudentIdx() != FSignedIdx))
        FSignedIn = false;
}

bool TFMain::EnsurePassword()
{
    CheckSignedPerson();
    // The prompt appears only when the check above has left no valid sign-in.
    return FSignedIn || AskPassword();
}

bool TFMain::AskPassword()
{
    // The prompt has no cancel: whatever closed it, its text is the answer.
    Fcp->Execute();
    // Read after the prompt has closed, from the same record as HESLO below, so the number kept in
    // FSignedIdx belongs to the password that was compared.
    const int idx = StudentIdx();
    const QString stored = TZiak->FieldByName(QStringLiteral("HESLO")).AsString();
    // The table holds the scrambled form, so the answer is scrambled the same way before
    // comparing. A change to ScramblePassword would make the stored passwords stop matching.
    const bool right = stored == ScramblePassword(Fcp->Password());
    if (!right)
        ShowWrongPassword();
    // A wrong answer also ends an earlier sign-in. FSignedIdx is set in both cases, but it counts
    // only while FSignedIn is true.
    FSignedIn = right;
    FSignedIdx = idx;
    return right;
}

bool TFMain::Admits(TWorkCommand command, int idx)
{
    // The number decides the role: -1 is the teacher, 0 and above are students. Another negative
    // number, such as -2, is admitted to Podaiaka1 alone.
    switch (command) {
    case TWorkCommand::Zleniny1:
    case TWorkCommand::Nov1:
    case TWorkCommand::Zvolen1:
    case TWorkCommand::Edituj1:
        return idx == -1;  // the teacher's record
    case TWorkCommand::Test2:
    case TWorkCommand::Cvienie1:
        return idx >= 0;  // students
    case TWorkCommand::Podaiaka1:
        return true;  // the teacher chooses a student, anyone else sees the own results
    }
    // Reached only by a value that has no case above; such a command is refused, so a new one
    // needs its own case.
    return false;
}

bool TFMain::GuardCommand(TWorkCommand command)
{
    // The person and the role as stored now: another program may have removed the record.
    TZiak->Refresh();
    if (!EnsurePassword())
        return false;
    // EnsurePassword has just confirmed that FSignedIdx is the shown record, so role and password
    // concern the same person. The refresh must stay before it, or the comparison would use old
    // data.
    if (!Admits(command, FSignedIdx)) {
        ShowAccessRefused();
        return false;
    }
    return true;
}

void TFMain::DBENameClick()
{
    int idx = 0;
    // Without mrOk, idx is not used, and the shown person and the sign-in stay as they were.
    if (FStudSel->Execute(idx) != mrOk)
        return;
    // The list may have added, changed or removed records; a refresh off a removed record ends
    // its sign-in (EnsurePassword).
    TZiak->Refresh();
    // Signed in as 3 and choosing 3 again keeps the sign-in and asks nothing. Choosing 5 clears
    // it, looks up record 5 and then asks for the password of the record shown.
    if (idx != StudentIdx()) {
        FSignedIn = false;
        TZiak->FindKey(idx);
    }
    EnsurePassword();
}

void TFMain::Odhlsi1Click()
{
    if (FSignedIn) {
        // TZiak stays on the same record, so the person is still shown and the next working
        // command asks for that password again.
        FSignedIn = false;
        Application().ShowMessage(QStringLiteral("Boli ste úspešne odhlásený"));
    } else {
        Application().ShowMessage(QStringLiteral("Nie ste prihlásení"));
    }
}

void TFMain::Zleniny1Click()
{
    if (GuardCommand(TWorkCommand::Zleniny1))
        FEZluc->ShowModal();
}

void TFMain::Nov1Click()
{
    if (!GuardCommand(TWorkCommand::Nov1))
        return;
    {
        // The number is read and used in one write, so no other program takes it meanwhile.
        TTransaction transaction(Database1, {TTest->TableName});
        // The number 32767 still passes; 32768 throws before Append. The exception skips Commit
        // and the call of the editor, so no test is added.
        const int idx = NextIdxByMaximum(*QMaxIdx);
        // The editor takes a test's number in 16 bits: a larger one would open another test.
        if (idx > MaxTestIdx)
            throw EDatabaseError(QStringLiteral("Tabuľka TEST: nový test už nemožno pridať, číslo %1 je už obsadené.")
                                     .arg(MaxTestIdx));
        TTest->Append();
        TTest->FieldByName(QStringLiteral("IDX")).SetAsInteger(idx);
        TTest->Post();
        transaction.Commit();
    }
    // Called after the block, so the transaction is over before the user starts editing. TTest
    // stands on the row just posted, and that is the test the editor opens.
    EditCurrentTest();
}

void TFMain::Zvolen1Click()
{
    if (GuardCommand(TWorkCommand::Zvolen1))
        EditCurrentTest();
}

void TFMain::Edituj1Click()
{
    if (GuardCommand(TWorkCommand::Edituj1))
        EditCurrentTest();
}

void TFMain::EditCurrentTest()
{
    // The editor receives just the number, so TTest must be refreshed afterwards to show what was
    // changed.
    FETest->Execute(TTest->FieldByName(QStringLiteral("IDX")).AsInteger());
    TTest->Refresh();
}

void TFMain::Test2Click()
{
    // The lambda reads both numbers when it runs, after the guard, so StudentIdx() is the person
    // just confirmed. ChosenTestIdx() passes -1 on when random questions are selected.
    if (GuardCommand(TWorkCommand::Test2))
        RunHidden([this] { FTest->Execute(StudentIdx(), ChosenTestIdx()); });
}

void TFMain::Cvienie1Click()
{
    // Practice receives no student number, unlike the test above.
    if (GuardCommand(TWorkCommand::Cvienie1))
        RunHidden([this] { FTrain->Execute(ChosenTestIdx()); });
}

void TFMain::RunHidden(const std::function<void()>& run)
{
    // While a test or practice runs, its form is all that the program shows.
    Hide();
    // Set up before run() so that the window also comes back when run() throws; otherwise the
    // program would go on with its main window hidden.
    const auto showAgain = qScopeGuard([this] {
        Show();
        raise();
        activateWindow();
    });
    run();
}

void TFMain::Podaiaka1Click()
{
    if (!GuardCommand(TWorkCommand::Podaiaka1))
        return;
    // The guard admits everyone signed in, so the split is made here: student 7 goes straight to
    // the results of 7, while the teacher, -1, is asked for a student first.
    if (StudentIdx() != -1) {
        FVyslSel->Execute(StudentIdx());
        return;
    }
    // The teacher chooses a student; the choice moves only the list, not the signed-in person.
    int chosen = 0;
    // The initial 0 is never used as a choice: the results open only after mrOk.
    if (FStudSel->Execute(chosen) == mrOk)
        FVyslSel->Execute(chosen);
}

// Uses the help file whose path FormCreate has set.
void TFMain::Obsah1Click() { Application().HelpContext(0); }

void TFMain::Oprograme1Click() { FAbout->ShowModal(); }
