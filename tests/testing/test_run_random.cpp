/*
 * Runs the test window with random questions and checks that it asks the five lowest compounds
 * once each. One script step answers every question correctly, noting what was shown, and then
 * walks back to see that each question kept its direction. The notes are afterwards compared with
 * the stored result and the log, because the order and the directions are not known beforehand.
 */
#include "core/Ucommon.h"
#include "support/ModalScript.h"
#include "test_run_support.h"
#include "testing/Utest.h"

#include <set>

using namespace ModalScript;

namespace {

// The compound that the runner shows under this caption with this text.
const Compound* asked(const QString& questionLabel, const QString& question)
{
    // The caption decides which field is compared: a formula has to be put into display form
    // first, while a name is compared as it is.
    for (const Compound& c : Compounds) {
        const QString shownText = questionLabel == FormulaShown ? FormulaToDisplay(QString::fromLatin1(c.formula))
                                                                : QString::fromUtf8(c.name);
        if (shownText == question)
            return &c;
    }
    // Nothing matches, which the caller treats as a failure before using the pointer.
    return nullptr;
}

TEST_F(RunTest, RandomRunAsksTheLowestCompoundsOnceEachAndKeepsEachDirectionWhenShownAgain)
{
    // Fixes the number of questions, which would otherwise not be known to the test.
    test->RandomCount = [] { return 5; };
    struct Seen {
        QString questionLabel;
        QString question;
        int idx;
    };
    std::vector<Seen> seen;
    auto script = Arm({
        [&](TForm& f) {
            EXPECT_EQ(text(f, "LTestName"), "Náhodné otázky");
            EXPECT_EQ(text(f, "LTestNo"), "-");
            EXPECT_EQ(text(f, "LQuestCo"), "5");
            for (int n = 1; n <= 5; ++n) {
                EXPECT_EQ(text(f, "LQNum"), QString::number(n));
                const QString label = text(f, "LQuestion");
                const QString question = text(f, "DBEQuestion");
                const Compound* c = asked(label, question);
                ASSERT_NE(c, nullptr) << question.toStdString();
                EXPECT_EQ(text(f, "LAnswer"), label == FormulaShown ? NameAsked : FormulaAsked);
                seen.push_back({label, question, c->idx});
                // Gives the right answer in either direction, so every question must score.
                typeText(f, "EForm", label == FormulaShown ? QString::fromUtf8(c->name) : QString::fromLatin1(c->formula));
                if (n < 5)
                    click(f, "BBNext");
            }
            EXPECT_FALSE(find(f, "BBNext")->isEnabled());
            // Back to the start: each question shows the field its answer is judged against.
            for (int n = 5; n >= 1; --n) {
                // The walk back starts at question 5, where the loop above stopped, and seen
                // counts from 0, hence n - 1.
                EXPECT_EQ(text(f, "LQNum"), QString::number(n));
                EXPECT_EQ(text(f, "LQuestion"), seen[size_t(n - 1)].questionLabel) << n;
                EXPECT_EQ(text(f, "DBEQuestion"), seen[size_t(n - 1)].question) << n;
                if (n > 1)
                    click(f, "BBPrior");
            }
            click(f, "BitBtn3");
        },
        Confirm("BBYes"),
        Offer("BBNo"),
    });
    // The test number -1 asks for random questions, and the result stores it as its test.
    test->Execute(Student, -1);
    ASSERT_EQ(seen.size(), 5u);

    const StoredResult stored = results().at(0);
    EXPECT_EQ(stored.test, -1);
    // Each random question is worth 1 point, so five right answers make 5 of 5.
    EXPECT_EQ(stored.bodyAll, 5);
    EXPECT_EQ(stored.body, 5);
    EXPECT_EQ(stored.pocspr, 5);

    const std::vector<StoredAnswer> log = answers();
    ASSERT_EQ(log.size(), 5u);
    std::set<int> compounds;
    for (size_t i = 0; i < 5; ++i) {
        const bool nameAsked = seen[i].questionLabel == FormulaShown;
        // Relies on Compounds being in the order of idx, counted from 1: compound 3 stands at
        // position 2.
        const Compound& c = Compounds[seen[i].idx - 1];
        EXPECT_EQ(log[i].zidx, seen[i].idx);
        EXPECT_EQ(log[i].dir, nameAsked);
        EXPECT_EQ(log[i].quest, nameAsked ? QString::fromLatin1(c.formula) : QString::fromUtf8(c.name));
        EXPECT_EQ(log[i].hodn, 1);
        compounds.insert(log[i].zidx);
    }
    // The set ignores the order of asking. Five rows that give these five numbers leave no room
    // for a repeat.
    EXPECT_EQ(compounds, (std::set<int>{1, 2, 3, 4, 5}));
}

}  // namespace
