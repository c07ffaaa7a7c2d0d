/*
 * Runs one test for one student, from the first question to the stored score. Execute calls
 * StartRun, shows the form modally and then calls CompleteRun. Questions come from QTestObs, with
 * TZluc following it as detail, or from FRandomSet; DSZluc points the question edit at the one in
 * use. Answers are typed straight into TTestLog rows, whose master is the run's row in TVysledky.
 * The question source and the log cursor must be stepped together, and TVysledky must stay on the
 * run's row until FinishResult is done.
 */
#include "testing/Utest.h"

#include "core/Random.h"
#include "core/Tables.h"
#include "core/Ucommon.h"
#include "core/Urandset.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Graphics.h"
#include "testing/Uanswer.h"
#include "testing/Urc.h"
#include "testing/Urcform.h"
#include "testing/Utestc.h"
#include "testing/Uvysl.h"

#include <QDateTime>

TFTest* FTest = nullptr;

namespace {

// FormResize passes the same two values to KeepFormSize, so a new layout needs changing here only.
constexpr int FormWidth = 494;
constexpr int FormHeight = 285;
constexpr int HelpTopic = 500;
// A random question has no stored points: each is worth one.
constexpr int RandomQuestionPoints = 1;

}  // namespace

TFTest::TFTest() : TForm(QStringLiteral("FTest"))
{
    SetCaption(QStringLiteral("Test"));
    setFont(Face(QStringLiteral("System"), 13));

    QTestObs = new TQuery({QStringLiteral("SELECT * FROM TESTOBS WHERE TIDX = :TIDX")});
    // A placeholder: the query stays closed until OpenQuestions sets the test's number and opens
    // it.
    QTestObs->ParamByName(QStringLiteral("TIDX")).SetAsInteger(0);
    DSTestObs = new TDataSource(this, QStringLiteral("DSTestObs"), QTestObs);
    TZluc = new TTable(QStringLiteral("ZLUC.DB"));
    // ZLUC rows are found by IDX from the ZIDX of the current TESTOBS row. Stepping QTestObs is
    // therefore enough to bring up the next compound; TZluc is not moved by hand.
    TZluc->IndexFieldNames = QStringLiteral("IDX");
    TZluc->MasterFields = QStringLiteral("ZIDX");
    TZluc->SetMasterSource(DSTestObs);
    DSZluc = new TDataSource(this, QStringLiteral("DSZluc"), TZluc);
    TTest = new TTable(QStringLiteral("TEST.DB"));
    // Used here only to look up the test's name.
    TTest->ReadOnly = true;
    TZiak = new TTable(QStringLiteral("ZIACI.DB"));
    DSZiak = new TDataSource(this, QStringLiteral("DSZiak"), TZiak);
    TVysledky = new TTable(QStringLiteral("VYSL.DB"));
    DSVysledky = new TDataSource(this, QStringLiteral("DSVysledky"), TVysledky);
    // The log shows the run's own rows only: other programs append theirs in between.
    TTestLog = new TTable(QStringLiteral("TESTLOG.DB"));
    TTestLog->IndexFieldNames = QStringLiteral("TIDX");
    TTestLog->MasterFields = QStringLiteral("IDX");
    TTestLog->SetMasterSource(DSVysledky);
    TTestLog->AfterOpen = [this](TDataSet& dataSet) { TTestLogAfterOpen(dataSet); };
    TTestLog->OnNewRecord = [this](TDataSet& dataSet) { TTestLogNewRecord(dataSet); };
    TTestLog->OnNewKey = [this](TDataSet& dataSet) { TTestLogNewKey(dataSet); };
    DSTestOut = new TDataSource(this, QStringLiteral("DSTestOut"), TTestLog);
    // The same file as TTestLog but without a master, so it reaches the rows of other runs too.
    // Numbering a new row needs that wider view.
    TWholeLog = new TTable(QStringLiteral("TESTLOG.DB"));

    const auto label = [this](const char* name, const QString& caption, int left, int top) {
        auto* created = new TLabel(Client(), QLatin1String(name), caption);
        created->move(left, top);
        return created;
    };
    Label1 = label("Label1", QStringLiteral("Názov testu:"), 8, 8);
    LTestName = label("LTestName", QString(), 100, 8);
    Label2 = label("Label2", QStringLiteral("Číslo testu:"), 8, 28);
    LTestNo = label("LTestNo", QString(), 100, 28);
    Label3 = label("Label3", QStringLiteral("Počet otázok:"), 8, 48);
    LQuestCo = label("LQuestCo", QString(), 100, 48);
    Label4 = label("Label4", QStringLiteral("Otázka číslo:"), 150, 48);
    LQNum = label("LQNum", QString(), 242, 48);

    DBStud = new TGroupBox(Client(), QStringLiteral("DBStud"), QStringLiteral("Žiak"));
    DBStud->setGeometry(300, 2, 180, 72);
    const auto studentEdit = [this](const char* name, const char* field, int top) {
        auto* edit = new TDBEdit(DBStud, QLatin1String(name));
        edit->setGeometry(8, top, 164, 22);
        edit->SetDataSource(DSZiak);
        edit->SetDataField(QLatin1String(field));
        edit->SetMaxLength(16);
        // The student's name is for display; disabled edits also stay out of the Tab order.
        edit->setEnabled(false);
        return edit;
    };
    DBEName = studentEdit("DBEName", "MENO", 18);
    DBESurname = studentEdit("DBESurname", "PRIEZV", 44);
    // A long name is cut where the student's box begins.
    LTestName->SetAutoSize(false);
    // With the box at 300 the label gets 300 - 4 - 100 = 196 pixels, which leaves a gap of four
    // before the box.
    LTestName->setGeometry(100, 8, DBStud->x() - 4 - 100, LTestName->fontMetrics().height());

    const QFont edits = Face(QStringLiteral("Arial CE"), -19);
    LQuestion = label("LQuestion", QStringLiteral("Názov zlúčeniny:"), 8, 80);
    DBEQuestion = new TDBEdit(Client(), QStringLiteral("DBEQuestion"));
    DBEQuestion->setGeometry(8, 98, 472, 28);
    DBEQuestion->setFont(edits);
    SetFontColor(DBEQuestion, clBlack);
    SetColor(DBEQuestion, clBtnFace);
    DBEQuestion->SetDataSource(DSZluc);
    DBEQuestion->SetDataField(QStringLiteral("NAZOV"));
    DBEQuestion->SetMaxLength(MaxTextLength);
    DBEQuestion->SetReadOnly(true);
    // Together with the read-only setting this keeps the keyboard in EForm, the one edit meant for
    // typing.
    DBEQuestion->setFocusPolicy(Qt::NoFocus);

    Label5 = label("Label5", QStringLiteral("Zadaj"), 8, 134);
    LAnswer = label("LAnswer", QStringLiteral("vzorec zlúčeniny:"), 44, 134);
    EForm = new TDBEdit(Client(), QStringLiteral("EForm"));
    EForm->setGeometry(8, 152, 472, 28);
    EForm->setFont(edits);
    SetFontColor(EForm, clBlack);
    SetColor(EForm, clBtnFace);
    EForm->SetDataSource(DSTestOut);
    EForm->SetDataField(QStringLiteral("ODP"));
    EForm->SetMaxLength(128);

    const auto button = [this](const char* name, const QString& caption, const QString& hint, int left) {
        auto* created = new TBitBtn(Client(), QLatin1String(name));
        created->SetCaption(caption);
        created->setGeometry(left, 190, 90, 27);
        SetHint(created, hint);
        return created;
    };
    BBPrior = button("BBPrior", QStringLiteral("Späť"), QStringLiteral("Predchádzajúca otázka"), 8);
    // Esc steps back and, with BBNext as the default button, Enter steps on, so a run can be
    // answered without the mouse.
    BBPrior->SetCancel(true);
    BBNext = button("BBNext", QStringLiteral("Ďalšia"), QStringLiteral("Ďalšia otázka"), 104);
    BBNext->SetDefault(true);
    BitBtn4 = new TBitBtn(Client(), QStringLiteral("BitBtn4"));
    BitBtn4->SetKind(TBitBtnKind::bkHelp);
    BitBtn4->SetCaption(QStringLiteral("Pomoc"));
    BitBtn4->setGeometry(294, 190, 90, 27);
    SetHint(BitBtn4, QStringLiteral("Návod k používaniu programu"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Koniec"), QStringLiteral("Ukončenie (odovzdanie) testu"), 390);
    BitBtn3->SetGlyph(QStringLiteral(":/glyphs/close.xpm"), 2);
    BitBtn3->SetModalResult(mrOk);

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 226, 486, 32);
    Panel1->SetBevelInner(TBevelCut::bvLowered);
    LHint = new TLabel(Panel1, QStringLiteral("LHint"));
    LHint->move(8, 8);

    SetWidth(FormWidth);
    SetHeight(FormHeight);

    // The tables are open from the form's creation; the log opens for each run.
    TZluc->Open();
    // Changes only how the formula is shown; the stored text stays as it is and is what AsString
    // reads.
    TZluc->FieldByName(QStringLiteral("VZOREC")).OnGetText = [this](TField& sender, QString& text, bool displayText) {
        TZlucVZORECGetText(sender, text, displayText);
    };
    TTest->Open();
    TZiak->Open();
    TVysledky->Open();

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    OnResize = [this] { FormResize(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    BBNext->OnClick = [this] { BBNextClick(); };
    BBPrior->OnClick = [this] { BBPriorClick(); };
    BitBtn4->OnClick = [this] { BitBtn4Click(); };
    EForm->OnKeyPress = [this](unsigned char& key) { EFormKeyPress(key); };
}

TFTest::~TFTest()
{
    // The controls let go of the data sets before these are freed.
    DSZluc->SetDataSet(nullptr);
    FRandomSet.reset();
    delete TWholeLog;
    // Details go before their masters: the log before TVysledky, and TZluc before QTestObs.
    delete TTestLog;
    delete TVysledky;
    delete TZluc;
    delete QTestObs;
    delete TTest;
    delete TZiak;
}

// The run is completed whatever the modal result is; the caller gets that result only after
// scoring and the results question.
int TFTest::Execute(int studentIdx, int testIdx)
{
    StartRun(studentIdx, testIdx);
    const int result = ShowModal();
    CompleteRun();
    return result;
}

void TFTest::StartRun(int studentIdx, int testIdx)
{
    // The student and test numbers must be set before StartResult, which copies both into the
    // result row.
    SetStudent(studentIdx);
    SetTest(testIdx);
    // Closed before the new result row moves its master: a row that a failed hand-in left
    // unsaved belongs to the run that ended, not to this one.
    TTestLog->Close();
    StartResult();
    // The new result row is now the master, so the log opens empty and stands at its end.
    // TWholeLog has to be open before question 1 is shown, because logging that question asks it
    // for the next number.
    TTestLog->Open();
    TWholeLog->Open();
    ShowQuestion(1);
}

void TFTest::CompleteRun()
{
    // The question on screen at closing has not been left by a step, so its answer may still be
    // unsaved. It must be stored before FinishResult scores the log.
    if (TTestLog->State() == TDataSetState::dsEdit || TTestLog->State() == TDataSetState::dsInsert)
        TTestLog->Post();
    TTestLog->Close();
    TWholeLog->Close();
    FinishResult();
}

// --- handlers ---------------------------------------------------------------------------

void TFTest::FormCreate()
{
    // Needed before the first random run: SetRandomMode uses the set without testing the pointer.
    FRandomSet = std::make_unique<TRandomSet>();
    SetFace(EForm, QStringLiteral("AIndex"));
    SetFace(DBEQuestion, QStringLiteral("AIndex"));
}

void TFTest::FormDestroy()
{
    // After a random run the question edit still reads from the set, so DSZluc is turned back to
    // the table before the set is freed.
    if (DSZluc->DataSet() == FRandomSet.get())
        DSZluc->SetDataSet(TZluc);
    FRandomSet.reset();
}

void TFTest::FormShow()
{
    // The hint binding is made at each showing and dropped in FormClose, so it lasts no longer
    // than one modal run.
    BindHint(FHint, LHint);
    SetActiveControl(EForm);
}

void TFTest::FormClose() { FHint.reset(); }

void TFTest::FormResize() { KeepFormSize(*this, FormWidth, FormHeight); }

void TFTest::FormCloseQuery(bool& canClose)
{
    // Only "Nie" keeps the run going; the confirmation closed by its frame ends it too.
    canClose = FTestConfirm->ShowModal() != mrNo;
}

void TFTest::BBNextClick()
{
    NextQuestion();
    // A click leaves the focus on the button; this returns it to the answer.
    SetActiveControl(EForm);
}

void TFTest::BBPriorClick()
{
    PriorQuestion();
    SetActiveControl(EForm);
}

void TFTest::BitBtn4Click() { Application().HelpContext(HelpTopic); }

void TFTest::EFormKeyPress(unsigned char& key) { AnswerKeyPress(key); }

void TFTest::TZlucVZORECGetText(TField& sender, QString& text, bool) { text = FormulaToDisplay(sender.AsString()); }

// Behind the run's last row, so that the next question shown is logged.
void TFTest::TTestLogAfterOpen(TDataSet&) { TTestLog->Last(); }

// TIDX is also the field that links the log to its master. A row without it would not belong to
// this run's view and would be missed by stepping and scoring.
void TFTest::TTestLogNewRecord(TDataSet&) { TTestLog->FieldByName(QStringLiteral("TIDX")).SetAsInteger(ResultIdx()); }

// Taken inside the write that stores the row: another program may have logged rows meanwhile.
void TFTest::TTestLogNewKey(TDataSet&)
{
    // The number comes from the whole file, since TTestLog sees this run only: if the file's last
    // IDX is 41, the new row gets 42 even when it is the first of its run.
    TTestLog->Tag = ReadLastIdx(*TWholeLog) + 1;
    TTestLog->FieldByName(QStringLiteral("IDX")).SetAsInteger(TTestLog->Tag);
}

// --- the run ----------------------------------------------------------------------------

void TFTest::SetStudent(int studentIdx)
{
    FStudentIdx = studentIdx;
    // Moves the table to the student's row, which the two name edits show through DSZiak.
    TZiak->FindKey(studentIdx);
}

void TFTest::SetTest(int testIdx)
{
    FTestIdx = testIdx;
    // The test number -1 selects random questions. The source must be opened here before
    // QuestionCount is asked below.
    SetRandomMode(testIdx == -1);
    LTestNo->SetCaption(FRandomMode ? QStringLiteral("-") : QString::number(testIdx));
    LQuestCo->SetCaption(QString::number(QuestionCount()));
}

void TFTest::SetRandomMode(bool randomMode)
{
    FRandomMode = randomMode;
    if (randomMode) {
        SetTestName(QStringLiteral("Náhodné otázky"));
        // RandomCount may be left unset; calling an empty std::function throws, so the default
        // count is used then.
        FRandomSet->Generate(qint16(RandomCount ? RandomCount() : DefaultRandomCount));
        OpenQuestions(FRandomSet.get());
    } else {
        OpenQuestions(QTestObs);
    }
}

void TFTest::OpenQuestions(TDataSet* source)
{
    if (source == QTestObs) {
        // A test number without a row in TEST.DB gets a placeholder name, and its questions are
        // still queried.
        if (TTest->FindKey(FTestIdx))
            SetTestName(TTest->FieldByName(QStringLiteral("NAZOV")).AsString());
        else
            SetTestName(QStringLiteral("<neznamy>"));
        // Closed first so that the Open below runs the query again with the new parameter instead
        // of keeping the previous test's rows.
        QTestObs->Close();
        QTestObs->ParamByName(QStringLiteral("TIDX")).SetAsInteger(FTestIdx);
        // An earlier random run may have left DSZluc on the random set.
        DSZluc->SetDataSet(TZluc);
    } else {
        DSZluc->SetDataSet(source);
    }
    source->Open();
}

void TFTest::SetTestName(const QString& name) { LTestName->SetCaption(name); }

int TFTest::QuestionCount() { return FRandomMode ? FRandomSet->PickCount() : QTestObs->RecordCount(); }

TDataSet* TFTest::QuestionSource() const { return DSZluc->DataSet(); }

bool TFTest::SourceAtEnd() const { return FRandomMode ? FRandomSet->IsAfterLast() : QTestObs->Eof(); }

bool TFTest::SourceAtStart() const { return FRandomMode ? FRandomSet->IsBeforeFirst() : QTestObs->Bof(); }

// Reads the current row of TVysledky. New log rows, the scoring and the results window depend on
// it, so moving that table during a run would attach them to another result.
int TFTest::ResultIdx() const { return TVysledky->FieldByName(QStringLiteral("IDX")).AsInteger(); }

// Shows the question on which the source already stands; number only drives the captions and
// buttons. Callers move the source and the log first. A question met for the first time also gets
// its log row here.
void TFTest::ShowQuestion(int number)
{
    const int count = QuestionCount();
    // A test without questions has nothing to show, log or answer.
    const bool none = count == 0;
    if (number >= 1 && number <= count)
        LQNum->SetCaption(QString::number(number));
    else if (none)
        LQNum->SetCaption(QStringLiteral("-"));
    FQuestionNo = number;
    // With three questions, number 1 disables the way back and number 3 the way on. With none,
    // number 1 disables both, since 1 < 0 is false.
    BBPrior->setEnabled(number != 1);
    BBNext->setEnabled(number < count);
    // Without a question there is no log row to type into, so the answer edit is detached from the
    // log.
    TDataSource* answers = none ? nullptr : DSTestOut;
    if (EForm->DataSource() != answers)
        EForm->SetDataSource(answers);
    if (none)
        return;

    // Eof means the cursor has passed the run's last row, so this question has no row yet. When
    // question 3 is first reached, rows 1 and 2 lie behind the cursor; after going back and on
    // again the cursor lands on row 3 and nothing is appended.
    const bool logged = !TTestLog->Eof();
    // A fixed test stores the direction with each question. A random one is drawn once, at its
    // first showing, and then read from the log.
    int direction = 0;
    if (!FRandomMode)
        direction = QTestObs->FieldByName(QStringLiteral("SMERODP")).AsBoolean() ? 1 : 0;
    else if (logged)
        // Shown again: the field that the answer will be judged against.
        direction = TTestLog->FieldByName(QStringLiteral("DIR")).AsBoolean() ? 1 : 0;
    else
        direction = Random(10) > 5 ? 1 : 0;
    // Must come before the logging below, which takes the question's text from the field
    // DBEQuestion is bound to.
    SetDirection(direction);

    if (logged)
        return;
    TDataSet* source = QuestionSource();
    // Append fires TTestLogNewRecord, which fills TIDX; IDX is filled by TTestLogNewKey when the
    // row is posted.
    TTestLog->Append();
    TTestLog->FieldByName(QStringLiteral("QUEST")).SetAsString(source->FieldByName(DBEQuestion->DataField()).AsString());
    TTestLog->FieldByName(QStringLiteral("ZIDX")).SetAsInteger(source->FieldByName(QStringLiteral("IDX")).AsInteger());
    TTestLog->FieldByName(QStringLiteral("DIR")).SetAsBoolean(direction == 1);
    // A question with BODY 3 is logged with HODN 3, a random one with 1. The value is copied, so
    // the log row carries its own points.
    TTestLog->FieldByName(QStringLiteral("HODN"))
        .SetAsInteger(FRandomMode ? RandomQuestionPoints : QTestObs->FieldByName(QStringLiteral("BODY")).AsInteger());
    // Posted before anything is typed, so a question that was seen but not answered still has its
    // row, with ODP left unset. EForm then edits this same row.
    TTestLog->Post();
}

void TFTest::SetDirection(int direction) { SetQuestionDirection(*LQuestion, *LAnswer, *DBEQuestion, direction); }

void TFTest::NextQuestion()
{
    // The source is moved first and its end tested afterwards; at the end the log and the display
    // are left untouched.
    if (FRandomMode)
        FRandomSet->NextPick();
    else
        QTestObs->Next();
    if (SourceAtEnd())
        return;
    // The typed answer and the next question's row are one write of the log file.
    const int number = FQuestionNo;
    // The row key, the edit state and the text are taken before the step, because Next stores the
    // pending edit and leaves the row. The handler below rebuilds the screen from them.
    const qint64 answerRow = TTestLog->CurrentKey();
    const bool typed = TTestLog->State() == TDataSetState::dsEdit && TTestLog->Modified();
    const QString answer = TTestLog->FieldByName(QStringLiteral("ODP")).AsString();
    try {
        TTransaction transaction(TDatabase::Require(TTestLog->DatabaseName), {TTestLog->TableName});
        // Lands on the next question's row if it was shown before; otherwise it passes the last
        // row, and ShowQuestion appends one within the same transaction.
        TTestLog->Next();
        ShowQuestion(FQuestionNo + 1);
        transaction.Commit();
    } catch (...) {
        // Nothing of the step was stored: the student stays on the question, the answer typed.
        TTestLog->Cancel();
        TTestLog->GotoKey(answerRow);
        if (typed) {
            // Reopens the edit with the text as typed; it is again unsaved and will be stored by
            // the next step or by CompleteRun.
            TTestLog->Edit();
            TTestLog->FieldByName(QStringLiteral("ODP")).SetAsString(answer);
        }
        // The question source had already advanced, so it goes back by one to match the log again.
        if (FRandomMode)
            FRandomSet->PriorPick();
        else
            QTestObs->Prior();
        // FQuestionNo may already hold the next number, hence the saved one. The log stands on an
        // existing row, so this call writes nothing.
        ShowQuestion(number);
        throw;
    }
}

void TFTest::PriorQuestion()
{
    if (FRandomMode)
        FRandomSet->PriorPick();
    else
        QTestObs->Prior();
    if (SourceAtStart())
        return;
    // Earlier questions have their rows already, so going back appends nothing and needs no joint
    // write.
    TTestLog->Prior();
    ShowQuestion(FQuestionNo - 1);
}

// --- the result row ---------------------------------------------------------------------

void TFTest::StartResult()
{
    TVysledky->Open();
    // The number is read and used in one write, so no other program takes it meanwhile.
    TTransaction transaction(TDatabase::Require(TVysledky->DatabaseName), {TVysledky->TableName});
    // Leaves the table's last number in Tag, from which the new row's IDX is made below: 17 gives
    // 18.
    ReadLastIdx(*TVysledky);
    TVysledky->Append();
    TVysledky->FieldByName(QStringLiteral("IDX")).SetAsInteger(TVysledky->Tag + 1);
    TVysledky->FieldByName(QStringLiteral("ZIAK")).SetAsInteger(FStudentIdx);
    // For a random run this stores -1.
    TVysledky->FieldByName(QStringLiteral("TEST")).SetAsInteger(FTestIdx);
    TVysledky->FieldByName(QStringLiteral("CAS_START")).SetAsDateTime(QDateTime::currentDateTime());
    // After the post the table stands on the new row, which makes it the master of the log opened
    // next.
    TVysledky->Post();
    transaction.Commit();
}

void TFTest::FinishResult()
{
    {
        // The end time and the scores land together: a run is complete or still started.
        TTransaction transaction(TDatabase::Require(TVysledky->DatabaseName), {TVysledky->TableName, TTestLog->TableName});
        // Edits the row that StartResult added, on the condition that nothing has moved the table
        // since.
        TVysledky->Edit();
        TVysledky->FieldByName(QStringLiteral("CAS_STOP")).SetAsDateTime(QDateTime::currentDateTime());
        TVysledky->Post();
        TEvaluate evaluate(this);
        evaluate.SetDatabase(QStringLiteral("DBCHEM"));
        // Scores the rows logged under this number. The log was posted and closed by CompleteRun
        // beforehand, so the last answer counts too.
        evaluate.EvaluateTest(ResultIdx());
        transaction.Commit();
    }
    // Asked outside the block above, so the tables are not held by the transaction while the
    // dialog waits for the student.
    if (FResultConfirm->ShowModal() == mrYes)
        FVysl->Execute(FStudentIdx, ResultIdx());
}
