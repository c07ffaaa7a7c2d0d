// Every compound that the program ships can be answered right by typing its formula, in a test
// and in practice: the answer edits take every character that a shipped formula holds.

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"
#include "test_program_support.h"
#include "testing/Utest.h"
#include "testing/Utrain.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using namespace ModalScript;

// These two keys tie the rows written in SetUp to the arguments of both Execute calls, so they
// have to agree in all places.
constexpr int Student = 0;
constexpr int WholeCatalogue = 1;

// The shipped tables with a student and a test that asks the formula of every compound.
class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Connect();
        InsertRow(QStringLiteral("ZIACI.DB"), {{"IDX", Student}, {"MENO", QStringLiteral("Eva")}});
        InsertRow(QStringLiteral("TEST.DB"), {{"IDX", WholeCatalogue}, {"NAZOV", QStringLiteral("Všetko")}});
        TTable zluc(QStringLiteral("ZLUC.DB"));
        zluc.Open();
        // Incremented before each insert, so three compounds give questions 1, 2 and 3, each worth
        // one point.
        int question = 0;
        for (zluc.First(); !zluc.Eof(); zluc.Next()) {
            const QString formula = zluc.FieldByName(QStringLiteral("VZOREC")).AsString();
            // A repeated name would replace the earlier entry, leaving formulas.size() below the
            // number of questions inserted; the tests use that size as their expected count.
            formulas.insert(zluc.FieldByName(QStringLiteral("NAZOV")).AsString(), formula);
            if (formula.contains(u'('))
                ++bracketed;
            InsertRow(QStringLiteral("TESTOBS.DB"), {{"IDX", ++question},
                                                     {"TIDX", WholeCatalogue},
                                                     {"ZIDX", zluc.FieldByName(QStringLiteral("IDX")).AsInteger()},
                                                     {"SMERODP", false},
                                                     {"BODY", 1}});
        }
        zluc.Close();
        // The rows are written and the connection is given up before the program starts on the
        // same directory.
        dir.Disconnect();
        StartProgram(dir);
    }
    void TearDown() override { StopProgram(); }

    // The formula of the compound whose name the form shows, typed into the answer edit.
    void typeFormula(TForm& f)
    {
        // Looking the formula up by the name on display keeps the tests independent of the order
        // in which questions appear.
        const QString name = text(f, "DBEQuestion");
        ASSERT_TRUE(formulas.contains(name)) << name.toStdString();
        typeText(f, "EForm", formulas.value(name));
        // A character that the edit refused or altered would show here, at the compound concerned,
        // and not just as a lower score at the end.
        EXPECT_EQ(text(f, "EForm"), FormulaToDisplay(formulas.value(name)));
    }

    ProgramDir dir{ProgramDir::Shipped};
    QMap<QString, QString> formulas;  // by name
    int bracketed = 0;
};

TEST_F(ShippedCatalogue, EveryFormulaTypedInATestIsJudgedRight)
{
    // Without a bracketed formula among the shipped ones, the run would pass without ever trying
    // brackets in the edit.
    ASSERT_GT(bracketed, 0);
    const int count = int(formulas.size());
    // Armed before Execute, with one step for each form in the order they come up: the test, the
    // confirmation, then the offer that is declined.
    auto script = Arm({
        [&](TForm& f) {
            ASSERT_EQ(text(f, "LQuestCo"), QString::number(count));
            for (int question = 1; question <= count; ++question) {
                typeFormula(f);
                // The last answer is followed by BitBtn3 instead: with three questions, BBNext is
                // clicked after the first and second only.
                if (question < count)
                    click(f, "BBNext");
            }
            click(f, "BitBtn3");
        },
        [](TForm& confirm) { click(confirm, "BBYes"); },
        [](TForm& offer) { click(offer, "BBNo"); },
    });
    FTest->Execute(Student, WholeCatalogue);
    TTable vysl(QStringLiteral("VYSL.DB"));
    vysl.Open();
    // The run's result is read from the last row. At one point a question, the number right, the
    // points gained and the points possible all equal count.
    vysl.Last();
    EXPECT_EQ(vysl.FieldByName(QStringLiteral("POCSPR")).AsInteger(), count);
    EXPECT_EQ(vysl.FieldByName(QStringLiteral("BODY")).AsInteger(), count);
    EXPECT_EQ(vysl.FieldByName(QStringLiteral("BODY_ALL")).AsInteger(), count);
}

TEST_F(ShippedCatalogue, EveryFormulaTypedInPracticeIsJudgedRightAndThePracticeEnds)
{
    const int count = int(formulas.size());
    auto script = Arm({[&](TForm& f) {
        ASSERT_EQ(text(f, "LQCo"), QString::number(count));
        for (int question = 1; question <= count; ++question) {
            typeFormula(f);
            // Clicked after the last answer too, unlike BBNext in the test; the panels are checked
            // only after that click.
            click(f, "BitBtn2");
        }
        EXPECT_TRUE(find(f, "Panel1")->isHidden());
        EXPECT_FALSE(find(f, "EndPanel")->isHidden());
        EXPECT_EQ(text(f, "LRig"), QString::number(count));
        EXPECT_EQ(text(f, "LErr"), "0");
        click(f, "SpeedButton1");
    }});
    FTrain->Execute(WholeCatalogue);
}

}  // namespace
