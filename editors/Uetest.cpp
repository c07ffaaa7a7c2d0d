/*
 * Edits the questions of one test in a temporary work table and writes them back when the dialog
 * closes. Execute copies the test's TESTOBS rows there, remembers them in FStored and shows the
 * form. Adding a question or changing its points or direction touches the work table alone, while
 * deleting a stored question and renaming the test are written at once. StoreVisit merges the work
 * back in one transaction; if that fails, the user may return to the form with the work intact.
 * EndVisit closes the visit's tables however it ended.
 */
#include "editors/Uetest.h"

#include "core/Tables.h"
#include "core/Ucommon.h"
#include "editors/Uqsel.h"
#include "platform/db/BatchMove.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"

#include <algorithm>

TFETest* FETest = nullptr;

namespace {

constexpr int HelpTopic = 300;

TBitBtn* button(QWidget* parent, const QString& name, const QString& caption, int top)
{
    auto* created = new TBitBtn(parent, name);
    created->SetCaption(caption);
    created->setGeometry(396, top, 90, 27);
    return created;
}

}  // namespace

TFETest::TFETest() : TForm(QStringLiteral("FETest"))
{
    SetCaption(QStringLiteral("Editor testu"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(494, 260);
    setFont(Face(QStringLiteral("System"), -13));

    TTest = new TTable(QStringLiteral("TEST.DB"));
    DSTest = new TDataSource(this, QStringLiteral("DSTest"), TTest);
    QTestObs = new TQuery({QStringLiteral("SELECT * FROM TESTOBS "), QStringLiteral("  WHERE TIDX = :TIDX")});
    // Only a starting value; Execute sets the real test number before it opens the query.
    QTestObs->ParamByName(QStringLiteral("TIDX")).SetAsInteger(0);
    TTmp = new TTable(tables::WorkTable().Name);
    TTmp->Temporary = true;
    DSQTestObs = new TDataSource(this, QStringLiteral("DSQTestObs"), TTmp);
    BMTmp = new TBatchMove;
    BMTmp->Source = QTestObs;
    BMTmp->Destination = TTmp;
    BMTmp->Mode = TBatchMode::batCopy;
    TTestobs = new TTable(QStringLiteral("TESTOBS.DB"));
    BMTestObs = new TBatchMove;
    BMTestObs->Source = TTmp;
    BMTestObs->Destination = TTestobs;
    // Rows whose key exists in TESTOBS are updated and the rest are appended. Nothing is deleted
    // by this mode, so a question removed in the editor has to be deleted from TESTOBS separately,
    // as BitBtn5Click does.
    BMTestObs->Mode = TBatchMode::batAppendUpdate;
    TZluc = new TTable(QStringLiteral("ZLUC.DB"));
    QMaxTestObs = new TQuery({QStringLiteral("SELECT MAX(IDX) FROM TestObs")});

    Label1 = new TLabel(Client(), QStringLiteral("Label1"), QStringLiteral("Číslo testu:"));
    Label1->move(8, 10);
    DBEdit2 = new TDBEdit(Client(), QStringLiteral("DBEdit2"));
    DBEdit2->setGeometry(92, 6, 60, 24);
    DBEdit2->setAlignment(Qt::AlignLeft);
    DBEdit2->SetDataSource(DSTest);
    DBEdit2->SetDataField(QStringLiteral("IDX"));
    // The test number is the key by which the questions refer to the test, so it is shown but
    // cannot be typed over.
    DBEdit2->setEnabled(false);
    Label4 = new TLabel(Client(), QStringLiteral("Label4"), QStringLiteral("Názov testu:"));
    Label4->move(164, 10);
    DBEdit1 = new TDBEdit(Client(), QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(250, 6, 236, 24);
    DBEdit1->SetDataSource(DSTest);
    DBEdit1->SetDataField(QStringLiteral("NAZOV"));

    DBGTestObs = new TDBGrid(Client(), QStringLiteral("DBGTestObs"));
    DBGTestObs->setGeometry(8, 38, 380, 184);
    DBGTestObs->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                                          dgAlwaysShowSelection});
    // Cells show looked-up texts instead of the stored values, so changes go through the popup
    // menu.
    DBGTestObs->SetReadOnly(true);
    // Formulas arrive in display form, whose subscript characters need this face to look like
    // digits.
    DBGTestObs->setFont(Face(QStringLiteral("AIndex"), -13));
    SetFontColor(DBGTestObs, clBlack);
    DBGTestObs->SetTitleFont(Face(QStringLiteral("System"), -13));
    SetColor(DBGTestObs, clBtnShadow);
    SetHint(DBGTestObs, QStringLiteral("Pravým tlačítkom môžete editovať otázku"));
    DBGTestObs->SetDataSource(DSQTestObs);

    GridPopup = new TPopupMenu(this, QStringLiteral("GridPopup"));
    PuO = GridPopup->Add(QStringLiteral("PuO"), QStringLiteral("Opoveď"));
    PuVzorec = PuO->Add(QStringLiteral("PuVzorec"), QStringLiteral("Vzorec"));
    PuNazov = PuO->Add(QStringLiteral("PuNazov"), QStringLiteral("Názov"));
    PuB = GridPopup->Add(QStringLiteral("PuB"), QStringLiteral("Body"));
    N11 = PuB->Add(QStringLiteral("N11"), QStringLiteral("1"));
    N21 = PuB->Add(QStringLiteral("N21"), QStringLiteral("2"));
    N31 = PuB->Add(QStringLiteral("N31"), QStringLiteral("3"));
    N41 = PuB->Add(QStringLiteral("N41"), QStringLiteral("4"));
    N51 = PuB->Add(QStringLiteral("N51"), QStringLiteral("5"));
    DBGTestObs->SetPopupMenu(GridPopup);

    BitBtn4 = button(Client(), QStringLiteral("BitBtn4"), QStringLiteral("Pridaj"), 38);
    BitBtn4->SetGlyph(QStringLiteral(":/glyphs/add.xpm"), 2);
    BitBtn5 = button(Client(), QStringLiteral("BitBtn5"), QStringLiteral("Zruš"), 70);
    BitBtn5->SetGlyph(QStringLiteral(":/glyphs/delete.xpm"), 2);
    BitBtn3 = button(Client(), QStringLiteral("BitBtn3"), QString(), 102);
    BitBtn3->SetKind(TBitBtnKind::bkHelp);
    BitBtn3->SetCaption(QStringLiteral("Pomoc"));
    BitBtn1 = button(Client(), QStringLiteral("BitBtn1"), QString(), 195);
    BitBtn1->SetKind(TBitBtnKind::bkCancel);
    BitBtn1->SetCaption(QStringLiteral("Návrat"));
    SetHint(BitBtn1, QStringLiteral("Návrat z editora"));

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 230, 494, 30);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel1, QStringLiteral("LHint"));
    LHint->move(8, 7);

    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    BitBtn4->OnClick = [this] { BitBtn4Click(); };
    BitBtn5->OnClick = [this] { BitBtn5Click(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    DBEdit1->OnExit = [this] { DBEdit1Exit(); };
    DBEdit1->OnKeyPress = [this](unsigned char& key) { DBEdit1KeyPress(key); };
    GridPopup->OnPopup = [this] { GridPopupPopup(); };
    PuVzorec->OnClick = [this] { PuVzorecClick(); };
    PuNazov->OnClick = [this] { PuNazovClick(); };
    N11->OnClick = [this] { N11Click(); };
    N21->OnClick = [this] { N21Click(); };
    N31->OnClick = [this] { N31Click(); };
    N41->OnClick = [this] { N41Click(); };
    N51->OnClick = [this] { N51Click(); };

    // Stays open between visits, because the grid looks up compound texts in it for each cell it
    // draws; EndVisit leaves it alone.
    TZluc->Open();
}

TFETest::~TFETest()
{
    // The controls and data sources are children of the form and outlive this body, so they are
    // detached before the tables they show are deleted. The batch moves go before the tables they
    // point to.
    DBGTestObs->SetDataSource(nullptr);
    DBEdit1->SetDataSource(nullptr);
    DBEdit2->SetDataSource(nullptr);
    DSQTestObs->SetDataSet(nullptr);
    DSTest->SetDataSet(nullptr);
    delete BMTestObs;
    delete BMTmp;
    delete QMaxTestObs;
    delete TZluc;
    delete TTestobs;
    delete TTmp;
    delete QTestObs;
    delete TTest;
}

// Runs one whole visit and returns when the form is closed and its work is stored or dropped. A
// test number that is not in TEST shows nothing.
void TFETest::Execute(int test)
{
    // The parameter is changed while the query is closed, so that opening it selects the rows of
    // the new test.
    QTestObs->Close();
    QTestObs->ParamByName(QStringLiteral("TIDX")).SetAsInteger(test);
    QTestObs->Open();
    TTest->Open();
    // Without its row there is nothing to name, and the name edit would rename another test.
    if (!TTest->FindKey(test)) {
        QTestObs->Close();
        TTest->Close();
        return;
    }
    try {
        // Fills the work table from the query, so it has to run before OpenWorkTable; after it the
        // query is no longer needed.
        BMTmp->Execute();
        QTestObs->Close();
        OpenWorkTable();
        // Records number and compound of each question before the user can change anything: a row
        // with IDX 12 and ZIDX 40 becomes 12 -> 40. StoredQuestion later compares TESTOBS with
        // this.
        FStored.clear();
        for (TTmp->First(); !TTmp->Eof(); TTmp->Next())
            FStored.insert(TTmp->FieldByName(QStringLiteral("IDX")).AsInteger(),
                           TTmp->FieldByName(QStringLiteral("ZIDX")).AsInteger());
        TTmp->First();
        // However the editor was left, the work goes back into TESTOBS.
        do
            ShowModal();
        while (!StoreVisit());
    } catch (...) {
        // Reached when copying, opening or showing throws; the visit is cleaned up before the
        // error goes on to the caller.
        EndVisit();
        throw;
    }
    EndVisit();
}

// Ends the visit's work: true when it is stored or the user has dropped it, false when it could
// not be stored and the user keeps it in the editor, to be stored when it is closed again.
bool TFETest::StoreVisit()
{
    // A name typed but not posted is dropped as the editor is left.
    TTest->Cancel();
    try {
        // The questions are written first. If none are left, the test itself is deleted, so a test
        // does not stay behind without questions.
        StoreWork();
        if (TTmp->IsEmpty())
            TTest->Delete();
        return true;
    } catch (const EDatabaseError& error) {
        // The write was rolled back, the work table with it: the work stands as it was shown.
        TTmp->Cancel();
        TTmp->First();
        const QString question = QStringLiteral(
            "Otázky testu sa nepodarilo uložiť:\n%1\n\n"
            "Zahodiť pridané otázky a zmeny bodov a odpovedí?\n"
            "Ak zvolíte Nie, editor zostane otvorený a otázky sa uložia, keď ho znova zavriete.");
        // The second button, No, is the default, so a hasty Enter keeps the work. Yes returns
        // true, which ends the loop in Execute without storing.
        return Application().MessageBox(question.arg(QString::fromUtf8(error.what())), Application().Title(),
                                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2)
               == IDYES;
    }
}

// Prepares the grid columns. It runs on each visit, since the work table is deleted at the end of
// one and its fields are set up again with the next.
void TFETest::OpenWorkTable()
{
    TTmp->Open();
    const auto column = [this](const char* name, const QString& title, int width) -> TField& {
        TField& field = TTmp->FieldByName(QLatin1String(name));
        field.SetDisplayLabel(title);
        field.SetDisplayWidth(width);
        return field;
    };
    column("IDX", QStringLiteral("p.č."), 6);
    // ZIDX holds a compound number and SMERODP a flag; the hooks put the compound's formula or
    // name in their place, while the stored values stay as they are.
    column("ZIDX", QStringLiteral("Otázka"), 16).OnGetText = [this](TField& sender, QString& text, bool displayText) {
        TTmpZIDXGetText(sender, text, displayText);
    };
    column("SMERODP", QStringLiteral("Odpoveď"), 16).OnGetText = [this](TField& sender, QString& text,
                                                                        bool displayText) {
        TTmpSMERODPGetText(sender, text, displayText);
    };
    column("BODY", QStringLiteral("Body"), 5);
    // Holds the same test number in each row, so the column would tell the user nothing.
    TTmp->FieldByName(QStringLiteral("TIDX")).Visible = false;
    DBGTestObs->Refresh();
}

// The work table lives for one visit only; whatever ended it, the tables of the visit close.
void TFETest::EndVisit()
{
    // The work table is closed before it is deleted. The Exists check covers a visit that failed
    // before the copy had created it.
    QTestObs->Close();
    TTmp->Close();
    if (TTmp->Exists())
        TTmp->DeleteTable();
    TTestobs->Close();
    TTest->Close();
}

// Changes the selected question in the work table only; TESTOBS gets the points when the visit is
// stored.
void TFETest::SetPoints(int points)
{
    if (TTmp->IsEmpty())
        return;
    TTmp->Edit();
    TTmp->FieldByName(QStringLiteral("BODY")).SetAsInteger(points);
    TTmp->Post();
}

// True asks for the name, so the formula is shown as the question; false asks for the formula and
// shows the name.
void TFETest::SetDirection(bool nameAsked)
{
    if (TTmp->IsEmpty())
        return;
    TTmp->Edit();
    TTmp->FieldByName(QStringLiteral("SMERODP")).SetAsBoolean(nameAsked);
    TTmp->Post();
}

// One above every number of TESTOBS and of the questions added in this visit.
int TFETest::NextQuestionIdx()
{
    // Subtracting 1 turns the next free number back into the highest used one, so both tables can
    // be compared. If TESTOBS ends at 40 and the work table at 42, the result is max(40, 42) + 1 =
    // 43.
    int highest = NextIdxByMaximum(*QMaxTestObs) - 1;
    // Closed so that the next call reads a fresh maximum; other programs may add rows in between.
    QMaxTestObs->Close();
    // The visit's own questions by one statement too, not by walking the list.
    TTmp->CheckBrowseMode();
    // The statement sees posted rows only, which is why CheckBrowseMode first settles an edit
    // still pending in the work table.
    TQuery maxTmp({QStringLiteral("SELECT MAX(IDX) FROM ") + tables::WorkTable().Name});
    highest = std::max(highest, NextIdxByMaximum(maxTmp) - 1);
    return highest + 1;
}

// Whether the TESTOBS row that TTestobs stands on, found by that number, is the question of
// this test that it held when the visit began.
bool TFETest::StoredQuestion(int idx) const
{
    // The number alone proves nothing, as it may have been reused: if 12 was stored with compound
    // 40, a row 12 that now has compound 41 or another test does not match. The cend() test comes
    // first because the iterator is dereferenced last.
    const auto stored = FStored.constFind(idx);
    return stored != FStored.cend()
           && TTestobs->FieldByName(QStringLiteral("TIDX")).AsInteger() == TTest->FieldByName(QStringLiteral("IDX")).AsInteger()
           && TTestobs->FieldByName(QStringLiteral("ZIDX")).AsInteger() == *stored;
}

// The work goes back in one write. A question keeps its number when that number is free or
// still holds that very question; else another program has taken it meanwhile, and the
// question takes the next free number, read inside this write.
void TFETest::StoreWork()
{
    // Both tables are named because the loop below may renumber rows of the work table, and a
    // failed write has to undo that as well.
    TTransaction transaction(TDatabase::Require(TTestobs->DatabaseName), {TTestobs->TableName, TTmp->TableName});
    TTestobs->Open();
    int next = NextQuestionIdx();
    for (TTmp->First(); !TTmp->Eof(); TTmp->Next()) {
        TField& idx = TTmp->FieldByName(QStringLiteral("IDX"));
        // FindKey comes first: it tells whether the number is taken and also moves TTestobs to the
        // row that StoredQuestion examines.
        if (!TTestobs->FindKey(idx.AsInteger()) || StoredQuestion(idx.AsInteger()))
            continue;
        TTmp->Edit();
        // Numbers from next upwards lie above those of both tables, so the new one is free in
        // each. With 42 the highest, the first clash takes 43 and next becomes 44.
        idx.SetAsInteger(next++);
        TTmp->Post();
    }
    // Runs after the renumbering, since it overwrites whatever TESTOBS row has the same number.
    BMTestObs->Execute();
    transaction.Commit();
}

// --- handlers ---------------------------------------------------------------------------

void TFETest::FormShow()
{
    // Bound at each showing, not once in the constructor, because FormClose releases it and
    // Execute may show the form again after a failed store.
    BindHint(FHint, LHint);
}

void TFETest::FormClose() { FHint.reset(); }

void TFETest::BitBtn4Click()
{
    int compound = 0;
    bool nameAsked = false;
    int points = 0;
    // The dialog fills the three variables by reference; any result but OK leaves the work table
    // untouched.
    if (FQuestSel->Execute(compound, nameAsked, points) != mrOk)
        return;
    // Taken before Append: NextQuestionIdx calls CheckBrowseMode, which would otherwise end the
    // insertion while the new row is still unfilled.
    const int idx = NextQuestionIdx();
    TTmp->Append();
    TTmp->FieldByName(QStringLiteral("IDX")).SetAsInteger(idx);
    TTmp->FieldByName(QStringLiteral("ZIDX")).SetAsInteger(compound);
    TTmp->FieldByName(QStringLiteral("TIDX")).SetAsInteger(TTest->FieldByName(QStringLiteral("IDX")).AsInteger());
    TTmp->FieldByName(QStringLiteral("BODY")).SetAsInteger(points);
    TTmp->FieldByName(QStringLiteral("SMERODP")).SetAsBoolean(nameAsked);
    TTmp->Post();
}

void TFETest::BitBtn5Click()
{
    if (TTmp->IsEmpty())
        return;
    // A question added in this visit is not in TESTOBS yet, and a row that is no longer the
    // stored question (its number taken anew by another program) is another's.
    const int idx = TTmp->FieldByName(QStringLiteral("IDX")).AsInteger();
    // Deleted from TESTOBS right away, as the append-update at the end of the visit would leave
    // the row there. Closing the editor with a decision to drop the work therefore does not bring
    // it back.
    if (FStored.contains(idx)) {
        TTestobs->Open();
        TTransaction transaction(TDatabase::Require(TTestobs->DatabaseName), {TTestobs->TableName});
        if (TTestobs->FindKey(idx) && StoredQuestion(idx))
            TTestobs->Delete();
        transaction.Commit();
        // Forgotten only after the commit, so a deletion that throws leaves the question known as
        // stored.
        FStored.remove(idx);
    }
    // Comes last: if the TESTOBS part throws, the question is still in the list.
    TTmp->Delete();
}

void TFETest::BitBtn3Click() { Application().HelpContext(HelpTopic); }

void TFETest::DBEdit1Exit()
{
    // Posts only when the name was really being edited. A name still unposted when the form closes
    // is cancelled by StoreVisit.
    if (TTest->State() == TDataSetState::dsEdit)
        TTest->Post();
}

void TFETest::DBEdit1KeyPress(unsigned char& key)
{
    // Setting key to 0 swallows the character. Code 8 is Backspace, and codes from 128 up pass so
    // that accented letters can be typed; punctuation is refused.
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    const bool digit = key >= '0' && key <= '9';
    if (!(key == 8 || key == ' ' || digit || letter || key >= 128))
        key = 0;
}

// Gives the text for one side of a question, the asked side when question is true and the answer
// side otherwise. It moves TZluc to the compound, so that table's position means nothing between
// calls.
QString TFETest::CompoundText(const TField& sender, bool question)
{
    TDataSet& work = sender.DataSet();
    // A compound deleted from the catalogue leaves its question without texts.
    if (work.IsEmpty() || !TZluc->FindKey(work.FieldByName(QStringLiteral("ZIDX")).AsInteger()))
        return QString();
    const bool nameAsked = work.FieldByName(QStringLiteral("SMERODP")).AsBoolean();
    // With nameAsked true the question side gets the formula and the answer side the name; with
    // false they swap. Comparing the two flags covers all four cases.
    if (question == nameAsked)
        return FormulaToDisplay(TZluc->FieldByName(QStringLiteral("VZOREC")).AsString());
    return TZluc->FieldByName(QStringLiteral("NAZOV")).AsString();
}

void TFETest::TTmpZIDXGetText(TField& sender, QString& text, bool) { text = CompoundText(sender, true); }

void TFETest::TTmpSMERODPGetText(TField& sender, QString& text, bool) { text = CompoundText(sender, false); }

void TFETest::GridPopupPopup()
{
    const bool formulaAsked = !TTmp->FieldByName(QStringLiteral("SMERODP")).AsBoolean();
    PuVzorec->SetChecked(formulaAsked);
    PuNazov->SetChecked(!formulaAsked);
    const int points = TTmp->FieldByName(QStringLiteral("BODY")).AsInteger();
    // Ordered by points, so index i stands for i + 1: 3 points check N31 alone, and a value
    // outside 1 to 5 leaves all five unchecked.
    TMenuItem* const items[] = {N11, N21, N31, N41, N51};
    for (int i = 0; i < 5; ++i)
        items[i]->SetChecked(points == i + 1);
}

// The menu names the expected answer: choosing the formula here means that the name is shown as
// the question.
void TFETest::PuVzorecClick() { SetDirection(false); }

void TFETest::PuNazovClick() { SetDirection(true); }

void TFETest::N11Click() { SetPoints(1); }

void TFETest::N21Click() { SetPoints(2); }

void TFETest::N31Click() { SetPoints(3); }

void TFETest::N41Click() { SetPoints(4); }

void TFETest::N51Click() { SetPoints(5); }
