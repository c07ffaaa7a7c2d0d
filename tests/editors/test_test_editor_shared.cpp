// Two teachers' programs on one DB directory: the test editor of this process and that of a
// driver process (tests/driver) build tests at the same time.

#include "editors/Uetest.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Menus.h"
#include "support/CaseName.h"
#include "support/DriverProcess.h"
#include "support/ModalScript.h"
#include "test_editor_support.h"

using namespace ModalScript;

namespace {

class SharedEditorTest : public EditorTest {
protected:
    DriverProcess other{QStringLiteral(TORVA_DRIVER), {QStringLiteral("edit"), dir.DbPath()}};
};

// A question that this editor adds: the fourth compound (K2SO4), its name asked, 2 points.
const auto PickSalt = [] { return Pick(0, 3, 1, "2"); };

// The steps of both programs in the order they happen: this editor's "add", "remove <row>" and
// "close", and "other <command>" for the other program's editor (tests/driver: its "add 0 0 1"
// adds H2SO4 with its formula asked for 1 point, "add 1 1 3" NaCl with its name asked for 3).
struct Interleaving {
    const char* description;
    int test;  // the test this editor opens
    std::vector<std::string> steps;
    std::vector<StoredQuestion> test1;  // then stored for tests 1 and 2
    std::vector<StoredQuestion> test2;
};
QString Describe(const Interleaving& c) { return QString::fromUtf8(c.description); }
void PrintTo(const Interleaving& c, std::ostream* os) { PrintDescription(Describe(c), os); }

std::vector<StoredQuestion> plus(std::vector<StoredQuestion> questions, const std::vector<StoredQuestion>& more)
{
    questions.insert(questions.end(), more.begin(), more.end());
    return questions;
}

const StoredQuestion Test2Stored = {5, 2, 4, true, 1};

const Interleaving Interleavings[] = {
    {"two editors at once, this one closed first", 1,
     {"other open 2", "add", "other add 0 0 1", "add", "other add 1 1 3", "close", "other close"},
     plus(Test1Stored, {{6, 1, 4, true, 2}, {7, 1, 4, true, 2}}),
     {Test2Stored, {8, 2, 1, false, 1}, {9, 2, 2, true, 3}}},
    {"two editors at once, the other one closed first", 1,
     {"other open 2", "add", "other add 0 0 1", "add", "other add 1 1 3", "other close", "close"},
     plus(Test1Stored, {{8, 1, 4, true, 2}, {9, 1, 4, true, 2}}),
     {Test2Stored, {6, 2, 1, false, 1}, {7, 2, 2, true, 3}}},
    {"a number freed here and added here again is stored meanwhile by the other", 2,
     {"remove 0", "add", "other open 1", "other add 0 0 1", "other close", "close"},
     plus(Test1Stored, {{5, 1, 1, false, 1}}),
     {{6, 2, 4, true, 2}}},
    {"a number freed here and added here again is stored meanwhile by the other, then removed here", 2,
     {"remove 0", "add", "other open 1", "other add 0 0 1", "other close", "remove 0", "close"},
     plus(Test1Stored, {{5, 1, 1, false, 1}}),
     {}},
    {"a stored question removed by the other, its number given to another test, removed here", 2,
     {"other open 2", "other remove 0", "other close", "other open 1", "other add 0 0 1", "other close", "remove 0",
      "close"},
     plus(Test1Stored, {{5, 1, 1, false, 1}}),
     {}},
    {"a stored question replaced by the other under its number, kept here", 2,
     {"other open 2", "other remove 0", "other add 0 0 1", "other close", "close"},
     Test1Stored,
     {{5, 2, 1, false, 1}, {6, 2, 4, true, 1}}},
};

class Interleaved : public SharedEditorTest, public ::testing::WithParamInterface<Interleaving> {};

// Each program keeps every question it accepted, and none overwrites or removes the other's.
TEST_P(Interleaved, EachProgramKeepsItsQuestions)
{
    const Interleaving& c = GetParam();
    size_t next = 0;
    const auto tellOther = [&] {
        const std::string& step = c.steps[next];
        ASSERT_EQ(step.rfind("other ", 0), 0u) << step;
        other.command(QString::fromStdString(step.substr(6)));
    };
    std::vector<Step> steps{[&](TForm& f) {
        for (; next < c.steps.size(); ++next) {
            const std::string& step = c.steps[next];
            if (step == "add") {
                click(f, "BitBtn4");
            } else if (step.rfind("remove ", 0) == 0) {
                find<TDBGrid>(f, "DBGTestObs")->SelectRow(std::stoi(step.substr(7)));
                click(f, "BitBtn5");
            } else if (step == "close") {
                ++next;
                click(f, "BitBtn1");
                return;
            } else {
                tellOther();
            }
        }
    }};
    for (const std::string& step : c.steps)
        if (step == "add")
            steps.push_back(PickSalt());
    auto script = Arm(std::move(steps), std::chrono::seconds(30));
    eTest->Execute(c.test);
    for (; next < c.steps.size(); ++next)
        tellOther();
    EXPECT_EQ(questionsOf(1), c.test1);
    EXPECT_EQ(questionsOf(2), c.test2);
}

INSTANTIATE_TEST_SUITE_P(SharedDb, Interleaved, ::testing::ValuesIn(Interleavings), DescribedName());

// The box that tells of work that could not be stored; the answer keeps it or drops it.
Step Unstored(int answerGiven)
{
    return [answerGiven](TForm& box) {
        const QString text = messageText(box);
        EXPECT_TRUE(text.startsWith("Otázky testu sa nepodarilo uložiť:\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("tabuľku používa iný program")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Zahodiť pridané otázky a zmeny bodov a odpovedí?\n"
                                  "Ak zvolíte Nie, editor zostane otvorený a otázky sa uložia, keď ho znova zavriete."))
            << text.toStdString();
        answer(box, answerGiven);
    };
}

// The other program holds TESTOBS longer than this one waits: the editor says so and stays
// open with the work as it was, and once the table is free, closing it stores the work.
TEST_F(SharedEditorTest, WorkThatCannotBeStoredStaysInTheEditorUntilItIsStored)
{
    TDatabase::Require("DBCHEM").SetBusyTimeoutMs(100);
    const auto shownAgain = [](TForm& f) {
        const std::vector<QStringList> rows = GridRows(f, "DBGTestObs");
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0][3], "5");
        EXPECT_EQ(rows[3][0], "6");
    };
    auto script = Arm({
        [&](TForm& form) {
            auto& f = static_cast<TFETest&>(form);
            f.N51->Click();
            click(f, "BitBtn4");
            other.command("hold TESTOBS");
            click(f, "BitBtn1");
        },
        PickSalt(),
        Unstored(IDNO),
        [&](TForm& f) {
            shownAgain(f);
            click(f, "BitBtn1");
        },
        Unstored(IDNO),
        [&](TForm& f) {
            shownAgain(f);
            other.command("release");
            pressKey(f, Qt::Key_Escape);
        },
    });
    eTest->Execute(1);
    EXPECT_EQ(questionsOf(1), (std::vector<StoredQuestion>{{1, 1, 1, false, 5}, Test1Stored[1], Test1Stored[2], {6, 1, 4, true, 2}}));
    EXPECT_FALSE(workTableExists());
}

// Only the user's "Áno" drops work that cannot be stored; a question removed before stays removed.
TEST_F(SharedEditorTest, WorkThatCannotBeStoredIsDroppedWhenTheUserSaysSo)
{
    TDatabase::Require("DBCHEM").SetBusyTimeoutMs(100);
    auto script = Arm({
        [&](TForm& form) {
            auto& f = static_cast<TFETest&>(form);
            find<TDBGrid>(f, "DBGTestObs")->SelectRow(1);
            click(f, "BitBtn5");
            find<TDBGrid>(f, "DBGTestObs")->SelectRow(0);
            f.N51->Click();
            click(f, "BitBtn4");
            other.command("hold TESTOBS");
            click(f, "BitBtn1");
        },
        PickSalt(),
        Unstored(IDYES),
    });
    eTest->Execute(1);
    other.command("release");
    EXPECT_EQ(questionsOf(1), (std::vector<StoredQuestion>{Test1Stored[0], Test1Stored[2]}));
    EXPECT_EQ(testName(1), "Kyseliny a soli");
    EXPECT_FALSE(workTableExists());
}

}  // namespace
