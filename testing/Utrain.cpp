/*
 * Runs a practice: each answer is checked at once, and nothing is written to the result or log
 * tables. Execute prepares the questions, shows the first and opens the form modally. A right
 * answer moves to the next question, while a wrong one leaves the question standing and raises the
 * attempt number. The counts are kept in the label captions themselves and read back from there.
 * After the last right answer EndPanel takes the place of the question panel. Two timers play the
 * feedback over the status line and keep their positions in their tags.
 */
#include "testing/Utrain.h"

#include "core/Random.h"
#include "core/Ucommon.h"
#include "core/Urandset.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Timer.h"
#include "testing/U15.h"
#include "testing/Uanswer.h"
#include "testing/Urc.h"

#include <cmath>

TFTrain* FTrain = nullptr;

namespace {

// The constructor sets this size and FormResize keeps it.
constexpr int FormWidth = 458;
constexpr int FormHeight = 252;
constexpr int HelpTopic = 400;

// Start and end of the cat's run across the status panel, and its step.
constexpr int CatStart = 289;
// From 289 in steps of 10 the cat makes 29 moves and ends at -1; the thirtieth tick clears it
// away. At 100 ms a tick that is about three seconds.
constexpr int CatStep = 10;
// How far the flask slides, and its step.
constexpr int FlaskRun = 140;
// 140 / 4 gives 35 moves, and the next tick hides the flask: about 1.8 seconds at 50 ms a tick.
constexpr int FlaskStep = 4;

TPanel* designPanel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* panel = new TPanel(parent, QLatin1String(name));
    panel->setGeometry(left, top, width, height);
    panel->SetBevelInner(TBevelCut::bvRaised);
    panel->SetBevelOuter(TBevelCut::bvLowered);
    return panel;
}

TLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* created = new TLabel(parent, QLatin1String(name), caption);
    created->move(left, top);
    return created;
}

// A caption and its value in one of the two boxes; the caption is right-aligned to the value.
TLabel* boxLabel(QWidget* box, const char* name, const QString& caption, int top)
{
    auto* created = new TLabel(box, QLatin1String(name), caption);
    created->setFont(Face(QStringLiteral("Arial CE"), -13));
    created->SetAutoSize(false);
    created->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption ends at 4 + 66 = 70 and boxValue starts at 74, so the two positions have to be
    // changed together.
    created->setGeometry(4, top, 66, 16);
    return created;
}

TLabel* boxValue(QWidget* box, const char* name, int top)
{
    auto* created = new TLabel(box, QLatin1String(name));
    created->setFont(Face(QStringLiteral("Arial CE"), -13));
    created->move(74, top);
    return created;
}

TImage* sprite(QWidget* parent, const char* name, const char* picture, int left, bool invert)
{
    auto* image = new TImage(parent, QLatin1String(name));
    image->setGeometry(left, 3, 32, 32);
    image->SetAutoSize(true);
    image->SetInvert(invert);
    image->LoadPicture(QLatin1String(picture));
    // Loaded at creation but kept out of sight until an animation shows it.
    image->hide();
    return image;
}

TTimer* animationTimer(QObject* owner, const char* name, int interval)
{
    auto* timer = new TTimer(owner, QLatin1String(name));
    // Created stopped; the matching start method switches it on and its own handler switches it
    // off again.
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    return timer;
}

// A count as its label shows it; anything but digits reads 0.
qint16 readCount(const TLabel* label)
{
    // A caption not yet set counts as 0, since toInt of an empty string gives 0. The setters rely
    // on this when they read each other's label.
    const QString caption = label->Caption();
    return IsAllDigits(caption) ? qint16(caption.toInt()) : qint16(0);
}

}  // namespace

TFTrain::TFTrain() : TForm(QStringLiteral("FTrain"))
{
    SetCaption(QStringLiteral("Cvičenia"));
    SetBorderStyle(TBorderStyle::bsDialog);
    setFont(Face(QStringLiteral("System"), -13));

    QTestObs = new TQuery({QStringLiteral("SELECT * FROM TESTOBS WHERE TIDX = :IDX")});
    // A placeholder until OpenQuestions puts in the test's number; the query is not opened here.
    QTestObs->ParamByName(QStringLiteral("IDX")).SetAsInteger(0);
    DSTestObs = new TDataSource(this, QStringLiteral("DSTestObs"), QTestObs);
    TZluc = new TTable(QStringLiteral("ZLUC.DB"));
    TZluc->IndexFieldNames = QStringLiteral("IDX");
    // TZluc looks up IDX by the ZIDX of the current TESTOBS row, so the compound changes whenever
    // QTestObs is stepped.
    TZluc->MasterFields = QStringLiteral("ZIDX");
    TZluc->SetMasterSource(DSTestObs);
    DSZluc = new TDataSource(this, QStringLiteral("DSZluc"), TZluc);

    Panel4 = designPanel(Client(), "Panel4", 2, 2, 328, 28);
    Panel4->setFont(Face(QStringLiteral("Arial CE"), -13));
    Panel1 = designPanel(Client(), "Panel1", 2, 32, 328, 148);
    Panel2 = designPanel(Client(), "Panel2", 2, 181, 328, 38);
    Panel3 = designPanel(Client(), "Panel3", 332, 181, 111, 38);

    const QFont edits = Face(QStringLiteral("Arial CE"), -19);
    LQuestion = label(Panel1, "LQuestion", QStringLiteral("Názov zlúčeniny:"), 8, 6);
    DBEQuestion = new TDBEdit(Panel1, QStringLiteral("DBEQuestion"));
    DBEQuestion->setGeometry(8, 24, 312, 30);
    DBEQuestion->setFont(edits);
    SetFontColor(DBEQuestion, clBlack);
    DBEQuestion->SetDataSource(DSZluc);
    DBEQuestion->SetDataField(QStringLiteral("NAZOV"));
    DBEQuestion->SetMaxLength(MaxTextLength);
    // Disabled, so the question can be read but takes neither focus nor typing.
    DBEQuestion->setEnabled(false);
    Label2 = label(Panel1, "Label2", QStringLiteral("Zadaj"), 8, 60);
    LAnswer = label(Panel1, "LAnswer", QStringLiteral("vzorec zlúčeniny:"), 50, 60);
    // A plain edit, not a data-bound one: the answer is compared and then discarded or corrected,
    // not stored.
    EForm = new TEdit(Panel1, QStringLiteral("EForm"));
    EForm->setGeometry(8, 78, 312, 30);
    EForm->setFont(edits);
    SetFontColor(EForm, clBlack);

    BitBtn2 = new TBitBtn(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->SetCaption(QStringLiteral("Skontroluj"));
    BitBtn2->SetGlyph(QStringLiteral(":/glyphs/ok.xpm"), 2);
    BitBtn2->setGeometry(8, 114, 110, 27);
    SetHint(BitBtn2, QStringLiteral("Kontrola odpovede"));
    // Enter checks the answer, so the student need not leave the keyboard.
    BitBtn2->SetDefault(true);
    BitBtn1 = new TBitBtn(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->SetCaption(QStringLiteral("Ťahák"));
    BitBtn1->SetGlyph(QStringLiteral(":/glyphs/help.xpm"), 2);
    BitBtn1->setGeometry(210, 114, 110, 27);
    SetHint(BitBtn1, QStringLiteral("Potrebuješ pomôcť ?"));

    const QFont boxes = Face(QStringLiteral("Arial CE"), -11);
    GroupBox1 = new TGroupBox(Client(), QStringLiteral("GroupBox1"), QStringLiteral("Otázka"));
    GroupBox1->setGeometry(332, 6, 110, 70);
    GroupBox1->setFont(boxes);
    Label1 = boxLabel(GroupBox1, "Label1", QStringLiteral("Číslo:"), 20);
    LQNum = boxValue(GroupBox1, "LQNum", 20);
    Label3 = boxLabel(GroupBox1, "Label3", QStringLiteral("Pokus:"), 42);
    LTNum = boxValue(GroupBox1, "LTNum", 42);

    GroupBox2 = new TGroupBox(Client(), QStringLiteral("GroupBox2"), QStringLiteral("Celkové hodnotenie"));
    GroupBox2->setGeometry(332, 77, 111, 103);
    GroupBox2->setFont(boxes);
    Label7 = boxLabel(GroupBox2, "Label7", QStringLiteral("# otázok:"), 18);
    LQCo = boxValue(GroupBox2, "LQCo", 18);
    Label4 = boxLabel(GroupBox2, "Label4", QStringLiteral("Správne:"), 38);
    LRig = boxValue(GroupBox2, "LRig", 38);
    Label5 = boxLabel(GroupBox2, "Label5", QStringLiteral("Chybne:"), 58);
    LErr = boxValue(GroupBox2, "LErr", 58);
    Label6 = boxLabel(GroupBox2, "Label6", QStringLiteral("Úspešnosť:"), 78);
    LUsp = boxValue(GroupBox2, "LUsp", 78);

    SpeedButton2 = new TSpeedButton(Panel3, QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(14, 5, 40, 28);
    SpeedButton2->SetGlyph(QStringLiteral(":/glyphs/help.xpm"), 2);
    SetHint(SpeedButton2, QStringLiteral("Pomoc k používaniu programu"));
    SpeedButton1 = new TSpeedButton(Panel3, QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(58, 5, 40, 28);
    SpeedButton1->SetGlyph(QStringLiteral(":/glyphs/close.xpm"), 2);
    SetHint(SpeedButton1, QStringLiteral("Koniec cvičenia"));

    // The status panel's pieces from back to front; all but the status line wait hidden.
    LHint = label(Panel2, "LHint", QString(), 16, 10);
    Image1 = sprite(Panel2, "Image1", ":/pictures/cat1.xpm", 293, true);
    LBad = label(Panel2, "LBad", QStringLiteral("Nesprávne ..."), 167, 11);
    LBad->hide();
    Image2 = sprite(Panel2, "Image2", ":/pictures/cat2.xpm", 256, true);
    LCor = label(Panel2, "LCor", QStringLiteral("OK"), 83, 3);
    LCor->SetAutoSize(false);
    // The fixed width of 19 also places the flask: StartRightAnimation sets it a third of this
    // width from the left.
    LCor->resize(19, LCor->height());
    LCor->hide();
    Image3 = sprite(Panel2, "Image3", ":/pictures/flask.xpm", 92, false);
    Timer1 = animationTimer(this, "Timer1", 100);
    Timer2 = animationTimer(this, "Timer2", 50);

    SetWidth(FormWidth);
    SetHeight(FormHeight);

    TZluc->Open();
    TZluc->FieldByName(QStringLiteral("VZOREC")).OnGetText = [this](TField& sender, QString& text, bool displayText) {
        TZlucVZORECGetText(sender, text, displayText);
    };

    FRandomSet = std::make_unique<TRandomSet>();
    // Kept for the life of the form, because each press of the check button uses it.
    FEvaluate = std::make_unique<TEvaluate>();
    FEvaluate->SetDatabase(QStringLiteral("DBCHEM"));

    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    OnResize = [this] { FormResize(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    EForm->OnKeyPress = [this](unsigned char& key) { EFormKeyPress(key); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
}

TFTrain::~TFTrain()
{
    // The question edit lets go of the data sets before these are freed.
    DSZluc->SetDataSet(nullptr);
    FRandomSet.reset();
    FEvaluate.reset();
    // The detail table goes before the query that drives it.
    delete TZluc;
    delete QTestObs;
}

int TFTrain::Execute(int testIdx)
{
    // Opens the question source, so it must come before ShowQuestion and QuestionCount.
    SetTest(qint16(testIdx));
    // The form is reused, and the previous practice may have ended with the panels the other way
    // round.
    Panel1->show();
    EndPanel->hide();
    ShowQuestion(1);
    // Nothing to practise: the practice is over before it starts.
    if (QuestionCount() == 0) {
        LQNum->SetCaption(QStringLiteral("-"));
        FinishPractice();
    }
    return ShowModal();
}

// --- handlers ---------------------------------------------------------------------------

void TFTrain::FormCreate()
{
    SetFonts();
    // Execute uses this panel without testing the pointer, so FormCreate must have run before the
    // first practice.
    EndPanel = new TPanel(Client(), QStringLiteral("EndPanel"));
    // Takes the exact place of Panel1; the two are shown in turn.
    EndPanel->setGeometry(Panel1->geometry());
    EndPanel->SetCaption(QStringLiteral("Koniec cvičenia"));
    EndPanel->hide();
}

void TFTrain::FormShow()
{
    // Paired with FormClose, which drops the binding after each showing.
    BindHint(FHint, LHint);
    SetActiveControl(EForm);
}

void TFTrain::FormClose() { FHint.reset(); }

void TFTrain::FormResize() { KeepFormSize(*this, FormWidth, FormHeight); }

void TFTrain::BitBtn2Click()
{
    // Taken from DSZluc, so the same code serves a fixed test and random questions.
    TDataSet* compound = DSZluc->DataSet();
    const int idx = compound->FieldByName(QStringLiteral("IDX")).AsInteger();
    // The direction is read back from the tag of the question label rather than from a field of
    // its own. It tells CheckAnswer which side of the compound was asked.
    const int direction = Tag(LQuestion);
    if (FEvaluate->CheckAnswer(idx, direction != 0, EForm->Text())) {
        StartRightAnimation();
        // Counts answers, not questions: two misses and then a hit on one question give 1 right, 2
        // wrong and 33 %.
        SetRight(qint16(GetRight() + 1));
        // May end the practice and hide Panel1, which the focus test below allows for.
        NextQuestion();
        EForm->SetText(QString());
    } else {
        // The question and the typed text stay, so the student can correct the answer; each
        // further miss counts again.
        SetWrong(qint16(GetWrong() + 1));
        SetAttempt(qint16(GetAttempt() + 1));
        StartWrongAnimation();
    }
    // EForm sits on Panel1 and cannot take the focus once FinishPractice has hidden it.
    if (!Panel1->isHidden())
        SetActiveControl(EForm);
}

void TFTrain::BitBtn1Click()
{
    TDataSet* compound = DSZluc->DataSet();
    const QString name = compound->FieldByName(QStringLiteral("NAZOV")).AsString();
    // AsString gives the stored formula, not the display form that TZlucVZORECGetText makes from
    // it.
    const QString formula = compound->FieldByName(QStringLiteral("VZOREC")).AsString();
    // Split at the last space, which belongs to neither part; a single word is all tail.
    const qsizetype space = name.lastIndexOf(u' ');
    // "chlorid sodný" gives "chlorid" and "sodný". For "voda" no space is found, so space is -1,
    // the head is empty and mid(0) returns the whole word.
    const QString head = space < 0 ? QString() : name.left(space);
    const QString tail = name.mid(space + 1);
    F15->ShowSheet(head, tail, formula);
    // Using the sheet changes neither the counts nor the attempt number; the student goes on with
    // the same question.
    SetActiveControl(EForm);
}

void TFTrain::EFormKeyPress(unsigned char& key) { AnswerKeyPress(key); }

void TFTrain::TZlucVZORECGetText(TField& sender, QString& text, bool) { text = FormulaToDisplay(sender.AsString()); }

// Closes without a question, as no OnCloseQuery handler is set: a practice has nothing to hand in.
void TFTrain::SpeedButton1Click() { Close(); }

void TFTrain::SpeedButton2Click() { Application().HelpContext(HelpTopic); }

// --- the practice -----------------------------------------------------------------------

void TFTrain::SetTest(qint16 idx)
{
    FTestIdx = idx;
    // The number -1 stands for random questions. This opens the source that QuestionCount reads
    // below.
    SetRandomMode(idx == -1);
    // Each setter recomputes the percentage from both labels, so after this line it may still
    // include the last practice's errors; the next line brings it to 0 %.
    SetRight(0);
    SetWrong(0);
    LQCo->SetCaption(QString::number(QuestionCount()));
}

void TFTrain::SetRandomMode(bool randomMode)
{
    FRandomMode = randomMode;
    if (randomMode) {
        // An unset RandomCount would throw if called, so the default number is used instead.
        FRandomSet->Generate(qint16(RandomCount ? RandomCount() : DefaultRandomCount));
        OpenQuestions(FRandomSet.get());
    } else {
        OpenQuestions(QTestObs);
    }
}

void TFTrain::OpenQuestions(TDataSet* source)
{
    if (source == QTestObs) {
        DSZluc->SetDataSet(TZluc);
        // Closed before the parameter changes, so that the Open below fetches the rows of the new
        // test.
        QTestObs->Close();
        QTestObs->ParamByName(QStringLiteral("IDX")).SetAsInteger(FTestIdx);
    } else {
        DSZluc->SetDataSet(source);
    }
    source->Open();
}

TDataSet* TFTrain::QuestionSource() const
{
    // Tells the source by what DSZluc shows, so it is right only after OpenQuestions has set the
    // binding.
    if (DSZluc->DataSet() == TZluc)
        return QTestObs;
    return FRandomSet.get();
}

int TFTrain::QuestionCount() { return FRandomMode ? FRandomSet->PickCount() : QTestObs->RecordCount(); }

// Shows the question on which the source already stands; the number is only displayed and
// remembered. Callers step the source beforehand.
void TFTrain::ShowQuestion(int number)
{
    int direction = 0;
    if (FRandomMode)
        // Four draws in ten ask the name.
        direction = Random(10) > 5 ? 1 : 0;
    else
        direction = QuestionSource()->FieldByName(QStringLiteral("SMERODP")).AsBoolean() ? 1 : 0;
    SetDirection(direction);
    FQuestionNo = qint16(number);
    // Attempts are counted per question, while right and wrong answers add up over the whole
    // practice.
    SetAttempt(1);
    LQNum->SetCaption(QString::number(number));
}

void TFTrain::SetDirection(int direction) { SetQuestionDirection(*LQuestion, *LAnswer, *DBEQuestion, direction); }

void TFTrain::NextQuestion()
{
    // Tested before the source is stepped, so it stays on a valid row: with five questions, a
    // right answer to number 5 ends the practice instead of moving on.
    if (FQuestionNo >= QuestionCount()) {
        FinishPractice();
        return;
    }
    if (FRandomMode)
        FRandomSet->NextPick();
    else
        QTestObs->Next();
    ShowQuestion(FQuestionNo + 1);
}

void TFTrain::FinishPractice()
{
    // Hiding the panel takes the check button and the answer edit with it, so no more answers can
    // be given. The form stays open with the totals in view until the student closes it.
    Panel1->hide();
    EndPanel->show();
}

// The caption is the only place where the count is kept. Adding any text to it, such as a unit,
// would make readCount return 0 and restart the count.
qint16 TFTrain::GetRight() const { return readCount(LRig); }

qint16 TFTrain::GetWrong() const { return readCount(LErr); }

qint16 TFTrain::GetAttempt() const { return readCount(LTNum); }

void TFTrain::SetRight(qint16 count)
{
    LRig->SetCaption(QString::number(count));
    // Both counts enter the percentage, so either setter has to refresh it.
    UpdateSuccess();
}

void TFTrain::SetWrong(qint16 count)
{
    LErr->SetCaption(QString::number(count));
    UpdateSuccess();
}

void TFTrain::SetAttempt(qint16 count) { LTNum->SetCaption(QString::number(count)); }

void TFTrain::UpdateSuccess()
{
    // Held as doubles, so the quotient keeps its fraction until it is rounded. 3 right and 1 wrong
    // give 300 / 4.001 = 74.98, shown as 75 %; 1 right and 7 wrong give 12.498, shown as 12 %.
    const double right = GetRight();
    const double wrong = GetWrong();
    // The small addend keeps a practice without answers at 0 % and tips halves down; the
    // rounding is to the nearest, halves to even.
    const double percent = std::nearbyint(right * 100.0 / (right + wrong + 0.001));
    LUsp->SetCaption(QString::number(qint64(percent)) + QStringLiteral(" %"));
}

void TFTrain::SetFonts()
{
    SetFace(EForm, QStringLiteral("AIndex"));
    SetFace(DBEQuestion, QStringLiteral("AIndex"));
}

// --- the feedback -----------------------------------------------------------------------

void TFTrain::StartWrongAnimation()
{
    // The cat runs across the same panel as the status line, which comes back on the last tick.
    LHint->hide();
    // The text starts just behind the cat's right edge, and both move by the same step, so the
    // distance holds for the whole run.
    LBad->move(Image1->width() + CatStart, LBad->y());
    LBad->show();
    // Position, frames and tag are all set anew, so a second wrong answer during the run starts it
    // over cleanly from the right. One frame must be visible and the other hidden, or the toggling
    // would show both or neither.
    Image1->move(CatStart, Image1->y());
    Image1->show();
    Image2->hide();
    SetTag(Timer1, CatStart);
    Timer1->SetEnabled(true);
}

void TFTrain::Timer1Timer()
{
    // The tag holds the cat's left edge: 289 at the start, 279 after the first tick.
    const int position = Tag(Timer1);
    if (position > 0) {
        // The two frames take turns.
        Image1->setHidden(!Image1->isHidden());
        Image2->setHidden(!Image2->isHidden());
        SetTag(Timer1, position - CatStep);
        // Both frames are moved, the hidden one too, so that it appears in the right place at the
        // next change.
        Image1->move(position - CatStep, Image1->y());
        Image2->move(position - CatStep, Image2->y());
        LBad->move(LBad->x() - CatStep, LBad->y());
    } else {
        // Reached with the tag at -1. Which frame is showing depends on the number of ticks, so
        // both are hidden.
        Timer1->SetEnabled(false);
        LBad->hide();
        Image1->hide();
        Image2->hide();
        LHint->show();
    }
}

void TFTrain::StartRightAnimation()
{
    LHint->hide();
    LCor->move(0, LCor->y());
    // 19 / 3 is 6 in whole numbers, so the flask stands 6 pixels right of the text's left edge and
    // keeps that offset as both slide.
    Image3->move(LCor->width() / 3, Image3->y());
    Image3->show();
    LCor->show();
    // This tag counts the distance covered, from 0 upwards, unlike the one of Timer1, which holds
    // a position and falls.
    SetTag(Timer2, 0);
    Timer2->SetEnabled(true);
}

void TFTrain::Timer2Timer()
{
    const int position = Tag(Timer2);
    if (position < FlaskRun) {
        // Both pieces move relative to where they are; the tag only decides when to stop. At the
        // end the text stands at 140 and the flask at 146.
        Image3->move(Image3->x() + FlaskStep, Image3->y());
        LCor->move(LCor->x() + FlaskStep, LCor->y());
        SetTag(Timer2, position + FlaskStep);
    } else {
        Image3->hide();
        LCor->hide();
        // The timer is stopped here, or it would go on ticking and hiding the pieces until the
        // next right answer.
        Timer2->SetEnabled(false);
        LHint->show();
    }
}
