/*
 * Plays whole practices on the TFTrain form and checks what it shows: questions, counters, the end
 * panel, the hint sheet and the feedback animations. The fixture adds compounds and tests to the
 * runner's database and creates both forms. A test arms a script with one step for each window it
 * expects and then calls Execute, so the steps act as the user while the form is open. Two of the
 * tests also check that practising leaves the answer and result tables empty.
 */
#include "core/Random.h"
#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Timer.h"
#include "support/ModalScript.h"
#include "test_run_support.h"
#include "testing/U15.h"
#include "testing/Utrain.h"

#include <QPushButton>
#include <set>

using namespace ModalScript;

namespace {

// Compounds beyond the runner's catalogue: enough for ten random questions, and a name of
// three words, asked by the test 4; the test 5 asks a name of one word.
constexpr int ThreeWordsIdx = 8;

// A practice form and its cheat sheet, created as at start-up, over the runner's database.
class PracticeTest : public RunTest {
protected:
    PracticeTest()
    {
        insert("ZLUC.DB", {{"IDX", ThreeWordsIdx}, {"KIDX", 1}, {"VZOREC", "CuSO4"},
                           {"NAZOV", QString::fromUtf8("síran meďnatý bezvodý")}});
        insert("ZLUC.DB", {{"IDX", 9}, {"KIDX", 1}, {"VZOREC", "KOH"}, {"NAZOV", QString::fromUtf8("hydroxid draselný")}});
        insert("ZLUC.DB", {{"IDX", 10}, {"KIDX", 1}, {"VZOREC", "HCl"}, {"NAZOV", QString::fromUtf8("kyselina chlorovodíková")}});
        insert("TEST.DB", {{"IDX", 4}, {"NAZOV", "Tri slová"}});
        // With SMERODP true the formula is shown and the name asked, as the practice of test 4
        // further down checks.
        insert("TESTOBS.DB", {{"IDX", 5}, {"TIDX", 4}, {"ZIDX", ThreeWordsIdx}, {"SMERODP", true}, {"BODY", 1}});
        insert("TEST.DB", {{"IDX", 5}, {"NAZOV", "Jedno slovo"}});
        insert("TESTOBS.DB", {{"IDX", 6}, {"TIDX", 5}, {"ZIDX", 3}, {"SMERODP", false}, {"BODY", 1}});
        train.reset(new TFTrain());
        train->DoCreate();
        FTrain = train.get();
        sheet.reset(new TF15());
        sheet->DoCreate();
        F15 = sheet.get();
    }
    ~PracticeTest() override
    {
        // Cleared while the forms still exist; the members are destroyed after this body.
        FTrain = nullptr;
        F15 = nullptr;
    }

    FormPtr<TFTrain> train;
    FormPtr<TF15> sheet;
};

// The counts and the place in the practice as the form shows them.
struct Progress {
    QString question;
    // Tries at the current question, counted from 1; a wrong answer raises it and the next
    // question starts again at 1.
    QString attempt;
    QString right;
    QString wrong;
    // Right answers as a percentage of all checks, right and wrong together.
    QString success;
};

void expectProgress(TForm& f, const Progress& expected)
{
    EXPECT_EQ(text(f, "LQNum"), expected.question);
    EXPECT_EQ(text(f, "LTNum"), expected.attempt);
    EXPECT_EQ(text(f, "LRig"), expected.right);
    EXPECT_EQ(text(f, "LErr"), expected.wrong);
    EXPECT_EQ(text(f, "LUsp"), expected.success);
}

bool ended(TForm& f) { return find(f, "Panel1")->isHidden() && !find(f, "EndPanel")->isHidden(); }
// Not simply the opposite of ended: if both panels were shown or both hidden, neither function
// would return true.
bool practising(TForm& f) { return !find(f, "Panel1")->isHidden() && find(f, "EndPanel")->isHidden(); }

// The right answer to the question shown, as typed (plain digits, no diacritics needed).
QString rightAnswer(TForm& f)
{
    const bool formulaShown = text(f, "LQuestion") == FormulaShown;
    const QString question = text(f, "DBEQuestion");
    TTable zluc;
    zluc.TableName = QStringLiteral("ZLUC.DB");
    zluc.Open();
    for (zluc.First(); !zluc.Eof(); zluc.Next()) {
        // The form shows formulas in display form, so the stored H2SO4 has to be turned into H&SO[
        // before it is compared.
        const QString formula = zluc.FieldByName("VZOREC").AsString();
        const QString name = zluc.FieldByName("NAZOV").AsString();
        if ((formulaShown ? FormulaToDisplay(formula) : name) == question)
            return formulaShown ? name : formula;
    }
    // ADD_FAILURE does not stop the test; the empty text returned then counts as a wrong answer.
    ADD_FAILURE() << "no compound shows as " << question.toStdString();
    return QString();
}

void answer(TForm& f, const QString& typed)
{
    // A wrong answer stays in the field, so new text would be added to the old without this.
    setText(f, "EForm", QString());
    typeText(f, "EForm", typed);
    click(f, "BitBtn2");
}

int rows(const char* table)
{
    TTable t;
    t.TableName = QLatin1String(table);
    t.Open();
    return t.RecordCount();
}

TEST_F(PracticeTest, ChosenTestRepeatsWrongAnswersCountsThemAndEndsAfterTheLastRightOne)
{
    const int compounds = rows("ZLUC.DB");
    auto script = Arm({[&](TForm& f) {
        EXPECT_EQ(f.Caption(), "Cvičenia");
        EXPECT_EQ(text(f, "LQCo"), "3");
        expectProgress(f, {"1", "1", "0", "0", "0 %"});
        EXPECT_TRUE(practising(f));
        EXPECT_EQ(f.focusWidget(), find(f, "EForm"));
        EXPECT_EQ(text(f, "LQuestion"), NameShown);
        EXPECT_EQ(text(f, "Label2") + " " + text(f, "LAnswer"), "Zadaj " + FormulaAsked);
        EXPECT_EQ(text(f, "DBEQuestion"), "kyselina sírová");

        // A wrong answer stays for mending; Enter checks as the button does.
        answer(f, "H2SO3");
        EXPECT_EQ(text(f, "EForm"), FormulaToDisplay("H2SO3"));
        expectProgress(f, {"1", "2", "0", "1", "0 %"});
        pressKey(f, Qt::Key_Return);
        expectProgress(f, {"1", "3", "0", "2", "0 %"});
        EXPECT_EQ(f.focusWidget(), find(f, "EForm"));

        // Full stops and other signs typed do nothing; the digits become subscripts.
        answer(f, "H2SO4.-+");
        // An emptied field means the answer was accepted, which it would not be with the signs
        // still in it.
        EXPECT_EQ(text(f, "EForm"), "");
        // One right answer out of three checks gives 33 %.
        expectProgress(f, {"2", "1", "1", "2", "33 %"});
        EXPECT_EQ(text(f, "LQuestion"), FormulaShown);
        EXPECT_EQ(text(f, "LAnswer"), NameAsked);
        EXPECT_EQ(text(f, "DBEQuestion"), "NaCl");

        // Accented letters pass; the name is judged without its diacritics.
        answer(f, "Chlorid sodný");
        expectProgress(f, {"3", "1", "2", "2", "50 %"});
        EXPECT_EQ(text(f, "LQuestion"), NameShown);
        EXPECT_EQ(text(f, "DBEQuestion"), "voda");
        EXPECT_FALSE(ended(f));
        // Typed without clearing, since the right answer before has emptied the field.
        typeText(f, "EForm", "H2O");
        pressKey(f, Qt::Key_Return);

        EXPECT_TRUE(ended(f));
        EXPECT_EQ(find<TPanel>(f, "EndPanel")->Caption(), "Koniec cvičenia");
        EXPECT_EQ(find(f, "EndPanel")->geometry(), QRect(2, 32, 328, 148));
        // Three of five checks were right. The counters keep their last values after the end.
        expectProgress(f, {"3", "1", "3", "2", "60 %"});
        // Nothing is left to answer.
        pressKey(f, Qt::Key_Return);
        expectProgress(f, {"3", "1", "3", "2", "60 %"});
        click(f, "SpeedButton1");
    }, [](TForm& f) {
        // After an ended practice the next one starts afresh.
        EXPECT_TRUE(practising(f));
        expectProgress(f, {"1", "1", "0", "0", "0 %"});
        EXPECT_EQ(text(f, "DBEQuestion"), "kyselina sírová");
        closeWindow(f);
    }});
    train->Execute(1);
    train->Execute(1);
    EXPECT_FALSE(train->isVisible());
    EXPECT_TRUE(answers().empty());
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(rows("ZLUC.DB"), compounds);
}

// Formulas with brackets, typed or pasted as the answer, and shown as the question.
TEST_F(PracticeTest, FormulasWithBracketsAreAnsweredRightAndEndThePractice)
{
    addBracketTest();
    auto script = Arm({[](TForm& f) {
        EXPECT_EQ(text(f, "DBEQuestion"), "hydroxid vápenatý");
        answer(f, "Ca(OH)2");
        expectProgress(f, {"2", "1", "1", "0", "100 %"});
        EXPECT_EQ(text(f, "LQuestion"), FormulaShown);
        EXPECT_EQ(text(f, "DBEQuestion"), "(NH[)&SO[");
        answer(f, QString::fromUtf8("síran amónny"));
        expectProgress(f, {"3", "1", "2", "0", "100 %"});
        EXPECT_EQ(text(f, "DBEQuestion"), "síran amónny");
        // Pasting gets past the single key presses, so this checks that whole texts are filtered
        // and converted as well.
        paste(f, "EForm", "(NH4)2SO4.");
        EXPECT_EQ(text(f, "EForm"), "(NH[)&SO[");
        click(f, "BitBtn2");
        EXPECT_TRUE(ended(f));
        expectProgress(f, {"3", "1", "3", "0", "100 %"});
        click(f, "SpeedButton1");
    }});
    train->Execute(BracketTest);
}

TEST_F(PracticeTest, RandomPracticeAsksTheCountOfCompoundsOnceEachUntilAnsweredRight)
{
    // Supplies the number of questions for Execute(-1), which stands for a practice with random
    // questions.
    train->RandomCount = [] { return 10; };
    std::set<QString> asked;
    auto script = Arm({[&](TForm& f) {
        EXPECT_EQ(text(f, "LQCo"), "10");
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(text(f, "LQNum"), QString::number(n));
            EXPECT_EQ(text(f, "LTNum"), "1");
            asked.insert(text(f, "DBEQuestion"));
            EXPECT_EQ(text(f, "LAnswer"), text(f, "LQuestion") == FormulaShown ? NameAsked : FormulaAsked);
            // One wrong answer, left empty, at every other question.
            if (n % 2 == 0) {
                // The previous right answer left the field empty, so this checks an empty answer,
                // which counts as wrong.
                click(f, "BitBtn2");
                EXPECT_EQ(text(f, "LTNum"), "2");
            }
            answer(f, rightAnswer(f));
        }
        // Five wrong answers, at the even questions, make 10 of 15, or 66.7 %, shown as 67 %.
        // Question 10 is even, so its attempt number is 2.
        EXPECT_TRUE(ended(f));
        // The last right answer moves nowhere: its attempt number stays.
        expectProgress(f, {"10", "2", "10", "5", "67 %"});
        closeWindow(f);
    }});
    train->Execute(-1);
    EXPECT_EQ(asked.size(), 10u);
}

TEST_F(PracticeTest, SuccessIsRoundedFromRightAndWrongCounts)
{
    struct Case {
        int right;
        int wrong;
        const char* success;
    };
    // Exact halves go down here: 1 of 8 is 12.5 % and shows 12 %, 3 of 8 is 37.5 % and shows 37 %.
    // Other values go to the nearest, so 2 of 3 shows 67 %.
    const Case cases[] = {{1, 0, "100 %"}, {1, 7, "12 %"}, {3, 5, "37 %"}, {5, 3, "62 %"},
                          {7, 1, "87 %"},  {2, 1, "67 %"}, {1, 2, "33 %"}, {1, 1, "50 %"}};
    // One more than the seven right answers that a case gives at most, so no practice ends before
    // its percentage is read.
    train->RandomCount = [] { return 8; };
    std::vector<Step> steps;
    for (const Case& c : cases)
        steps.push_back([c](TForm& f) {
            // The field is empty at first, because each case ends with a right answer, which
            // clears it; otherwise text typed earlier would be kept for the next practice.
            for (int i = 0; i < c.wrong; ++i)
                click(f, "BitBtn2");
            for (int i = 0; i < c.right; ++i)
                answer(f, rightAnswer(f));
            EXPECT_EQ(text(f, "LUsp"), c.success) << c.right << ", " << c.wrong;
            click(f, "SpeedButton1");
        });
    auto script = Arm(std::move(steps));
    for (size_t i = 0; i < std::size(cases); ++i)
        train->Execute(-1);
}

TEST_F(PracticeTest, ClosingMidwayStoresNothingAndTheNextPracticeStartsAfresh)
{
    auto script = Arm({
        [](TForm& f) {
            answer(f, "H2SO4");
            answer(f, "x");
            expectProgress(f, {"2", "2", "1", "1", "50 %"});
            closeWindow(f);
        },
        [](TForm& f) {
            expectProgress(f, {"1", "1", "0", "0", "0 %"});
            EXPECT_EQ(text(f, "LQCo"), "1");
            EXPECT_FALSE(ended(f));
            // The typed text outlives the practice.
            EXPECT_EQ(text(f, "EForm"), "x");
            EXPECT_EQ(text(f, "LQuestion"), FormulaShown);
            EXPECT_EQ(text(f, "DBEQuestion"), FormulaToDisplay("CuSO4"));
            click(f, "SpeedButton1");
        },
        [](TForm& f) {
            // No questions: nothing to practise.
            EXPECT_EQ(text(f, "LQCo"), "0");
            EXPECT_EQ(text(f, "LQNum"), "-");
            EXPECT_TRUE(ended(f));
            closeWindow(f);
        },
    });
    train->Execute(1);
    train->Execute(4);
    train->Execute(2);
    EXPECT_TRUE(answers().empty());
    EXPECT_TRUE(results().empty());
    // The fixture added two of these six rows, so the practice wrote none.
    EXPECT_EQ(rows("TESTOBS.DB"), 6);
}

TEST_F(PracticeTest, TheFormKeepsItsSizeAndItsButtonsTellWhatTheyDo)
{
    auto script = Arm({[](TForm& f) {
        EXPECT_EQ(f.Width(), 458);
        EXPECT_EQ(f.Height(), 252);
        EXPECT_EQ(f.ClientWidth(), 450);
        EXPECT_EQ(f.ClientHeight(), 225);
        f.SetWidth(600);
        f.SetHeight(200);
        settle();
        EXPECT_EQ(f.Width(), 458);
        EXPECT_EQ(f.Height(), 252);
        EXPECT_TRUE(find<QPushButton>(f, "BitBtn2")->isDefault());
        const std::pair<const char*, const char*> hints[] = {{"BitBtn2", "Kontrola odpovede"},
                                                             {"BitBtn1", "Potrebuješ pomôcť ?"},
                                                             {"SpeedButton2", "Pomoc k používaniu programu"},
                                                             {"SpeedButton1", "Koniec cvičenia"}};
        for (const auto& [name, hint] : hints)
            EXPECT_EQ(Hint(find(f, name)), QString::fromUtf8(hint)) << name;
        click(f, "SpeedButton1");
    }});
    train->Execute(1);
}

// The sheet that ShowSheet shows for these texts after the shuffle of this seed.
QImage expectedSheet(std::uint32_t seed, const QString& head, const QString& tail, const QString& formula)
{
    // A separate form, so the sheet under test stays untouched.
    FormPtr<TF15> reference(new TF15());
    // Seeded at the same point as in the test, before drawing and shuffling, since the picture
    // depends on where the random sequence starts.
    RandSeed(seed);
    reference->DrawSheet(head, tail, formula);
    reference->Shuffle();
    return reference->Image1->Picture();
}

TEST_F(PracticeTest, HintShowsTheNameSplitAtItsLastSpaceAndTheFormulaAndCountsNothing)
{
    struct Case {
        int test;
        const char* head;
        const char* tail;
        const char* formula;
    };
    // One word, two words, three words.
    const Case cases[] = {{5, "", "voda", "H2O"}, {1, "kyselina", "sírová", "H2SO4"},
                          {4, "síran meďnatý", "bezvodý", "CuSO4"}};
    for (const Case& c : cases) {
        // Made before the practice starts, because it moves the shared random generator.
        const QImage expected = expectedSheet(7, QString::fromUtf8(c.head), QString::fromUtf8(c.tail), c.formula);
        auto script = Arm({
            [](TForm& f) {
                // One wrong answer first, so the counters are not at their starting values and a
                // reset by the hint would show.
                answer(f, "x");
                // The click draws and shuffles the sheet, so the seed has to be set directly
                // before it. The second step runs during the click, and the checks below follow
                // once the sheet is closed.
                RandSeed(7);
                click(f, "BitBtn1");
                expectProgress(f, {"1", "2", "0", "1", "0 %"});
                EXPECT_EQ(f.focusWidget(), find(f, "EForm"));
                click(f, "SpeedButton1");
            },
            [&](TForm& s) {
                EXPECT_EQ(s.objectName(), "F15");
                EXPECT_EQ(find<TImage>(s, "Image1")->Picture(), expected) << c.test;
                click(s, "BitBtn1");
            },
        });
        train->Execute(c.test);
    }
}

// --- the feedback animations ------------------------------------------------------------

struct Piece {
    const char* name;
    bool shown;
    // Checked only for a shown piece; the zeros given for hidden ones mean nothing.
    int left;
};

void expectPieces(TForm& f, std::initializer_list<Piece> pieces, int tick = 0)
{
    for (const Piece& p : pieces) {
        QWidget* w = find(f, p.name);
        EXPECT_EQ(!w->isHidden(), p.shown) << p.name << " at tick " << tick;
        if (p.shown) {
            EXPECT_EQ(w->x(), p.left) << p.name << " at tick " << tick;
        }
    }
}

// The timers tick only when the test says so.
void holdTimers(TFTrain& train)
{
    EXPECT_EQ(train.Timer1->Interval(), 100);
    EXPECT_EQ(train.Timer2->Interval(), 50);
    // A day is long enough that no tick comes on its own, and the tests can call the tick methods
    // by hand. The real intervals were checked just before, because the ratio of 100 to 50 sets
    // the two flask ticks for each cat tick below.
    train.Timer1->SetInterval(24 * 3600 * 1000);
    train.Timer2->SetInterval(24 * 3600 * 1000);
}

TEST_F(PracticeTest, WrongAnswerSendsTheCatAcrossTheStatusPanelAndASecondOneRestartsIt)
{
    holdTimers(*train);
    auto script = Arm({[this](TForm& f) {
        expectPieces(f, {{"LHint", true, 16}, {"Image1", false, 0}, {"Image2", false, 0}, {"LBad", false, 0}});
        EXPECT_FALSE(train->Timer1->Enabled());
        click(f, "BitBtn2");
        // The cat is drawn by Image1 and Image2 in turn, and each tick moves it 10 to the left,
        // with LBad 32 to its right: 289, 279, 269.
        expectPieces(f, {{"LHint", false, 0}, {"Image1", true, 289}, {"Image2", false, 0}, {"LBad", true, 321}});
        EXPECT_EQ(text(f, "LBad"), "Nesprávne ...");
        EXPECT_TRUE(train->Timer1->Enabled());
        train->Timer1Timer();
        expectPieces(f, {{"Image1", false, 0}, {"Image2", true, 279}, {"LBad", true, 311}});
        train->Timer1Timer();
        expectPieces(f, {{"Image1", true, 269}, {"Image2", false, 0}, {"LBad", true, 301}});

        // Checked again: back to the start.
        click(f, "BitBtn2");
        expectPieces(f, {{"Image1", true, 289}, {"Image2", false, 0}, {"LBad", true, 321}});
        // 29 ticks take the cat from 289 to 289 - 290 = -1, and the odd count shows Image2. The
        // next tick ends the run and brings LHint back.
        for (int tick = 1; tick <= 29; ++tick)
            train->Timer1Timer();
        expectPieces(f, {{"LHint", false, 0}, {"Image2", true, -1}, {"LBad", true, 31}}, 29);
        EXPECT_TRUE(train->Timer1->Enabled());
        train->Timer1Timer();
        expectPieces(f, {{"LHint", true, 16}, {"Image1", false, 0}, {"Image2", false, 0}, {"LBad", false, 0}}, 30);
        EXPECT_FALSE(train->Timer1->Enabled());
        // Restarting the animation does not swallow the second check.
        EXPECT_EQ(text(f, "LErr"), "2");
        click(f, "SpeedButton1");
    }});
    train->Execute(1);
}

TEST_F(PracticeTest, RightAnswerSlidesTheFlaskBesideARunningCat)
{
    holdTimers(*train);
    auto script = Arm({[this](TForm& f) {
        click(f, "BitBtn2");
        // Ten ticks bring the cat to 289 - 100 = 189, with Image1 on show because the count is
        // even.
        for (int tick = 0; tick < 10; ++tick)
            train->Timer1Timer();
        answer(f, "H2SO4");
        expectPieces(f, {{"LHint", false, 0}, {"LCor", true, 0}, {"Image3", true, 6}, {"Image1", true, 189}});
        EXPECT_EQ(text(f, "LCor"), "OK");
        EXPECT_TRUE(train->Timer2->Enabled());
        // The cat ticks once to the flask's twice.
        for (int tick = 1; tick <= 35; ++tick) {
            train->Timer2Timer();
            if (tick % 2 == 0)
                train->Timer1Timer();
        }
        // The flask and LCor move 4 to the right at each tick: 35 ticks make 140, added to 6 and
        // 0. The cat has had 17 more ticks.
        expectPieces(f, {{"LHint", false, 0}, {"LCor", true, 140}, {"Image3", true, 146}}, 35);
        // The cat stands at 10 + 17 = 27 ticks, so at 289 - 270 = 19 with Image2, while this 36th
        // tick is the flask's last.
        train->Timer2Timer();
        // The flask ends first and brings the status line back while the cat still runs.
        expectPieces(f, {{"LHint", true, 16}, {"LCor", false, 0}, {"Image3", false, 0}, {"Image2", true, 19}, {"LBad", true, 51}}, 36);
        EXPECT_FALSE(train->Timer2->Enabled());
        EXPECT_TRUE(train->Timer1->Enabled());
        // Closing does not stop the cat; it ends on its own.
        click(f, "SpeedButton1");
    }});
    train->Execute(1);
    // Tick 30 ends the cat's run, and 27 are done.
    for (int tick = 0; tick < 3; ++tick)
        train->Timer1Timer();
    EXPECT_FALSE(train->Timer1->Enabled());
    EXPECT_TRUE(train->Image1->isHidden() && train->Image2->isHidden() && train->LBad->isHidden());
    // LHint was already back when the flask ended and must not vanish with the cat.
    EXPECT_FALSE(train->LHint->isHidden());
}

}  // namespace
