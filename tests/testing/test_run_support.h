#pragma once

#include "platform/ui/Form.h"
#include "support/ProgramDir.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TFResultConfirm;
class TFTest;
class TFTestConfirm;
class TFVysl;
class TFVyslSel;

// A TESTLOG row as stored.
struct StoredAnswer {
    int idx;
    int tidx;
    QString quest;
    QString odp;
    int hodn;
    bool dir;
    int zidx;
};

// A VYSL row as stored.
struct StoredResult {
    int idx;
    int test;
    int ziak;
    QDateTime start;
    QDateTime stop;
    int body;
    int pocspr;
    int bodyAll;
};

struct Compound {
    int idx;
    const char* formula;
    const char* name;
};

// The catalogue: the five lowest numbers are what a random run of five asks.
inline const Compound Compounds[] = {
    {1, "H2SO4", "kyselina sírová"}, {2, "NaCl", "chlorid sodný"}, {3, "H2O", "voda"},
    {4, "CO2", "oxid uhličitý"},     {5, "NH3", "amoniak"},        {6, "CaCO3", "uhličitan vápenatý"},
};
constexpr int LongNameIdx = 7;

// Two compounds whose formulas have brackets, and the test that asks them: the first formula,
// the second name (its formula shown), then the second formula.
inline const Compound Bracketed[] = {{20, "Ca(OH)2", "hydroxid vápenatý"}, {21, "(NH4)2SO4", "síran amónny"}};
constexpr int BracketTest = 6;

struct FormDeleter {
    void operator()(TForm* form) const { TForm::DestroyForm(form); }
};
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

// A database with the catalogue, the teacher and the student 0, the tests 1 (three questions),
// 2 (none) and 3 (one question on a compound with a long name), and the forms of a test run
// and of the results, created as at start-up.
class RunTest : public ::testing::Test {
protected:
    static constexpr int Student = 0;

    RunTest();
    ~RunTest() override;

    static void insert(const QString& table, const QVariantMap& values);
    static std::vector<StoredAnswer> answers();
    static std::vector<StoredResult> results();
    static QString longName();
    static void addBracketTest();

    ProgramDir dir;
    FormPtr<TFTest> test;
    FormPtr<TFTestConfirm> testConfirm;
    FormPtr<TFVyslSel> vyslSel;
    FormPtr<TFVysl> vysl;
    FormPtr<TFResultConfirm> resultConfirm;
};

// The captions of the two directions: the name shown and the formula asked, or the reverse.
inline const QString NameShown = QStringLiteral("Názov zlúčeniny:");
inline const QString FormulaAsked = QStringLiteral("vzorec zlúčeniny:");
inline const QString FormulaShown = QStringLiteral("Vzorec zlúčeniny:");
inline const QString NameAsked = QStringLiteral("názov zlúčeniny:");

// Script steps: the closing confirmation and the result offer, answered with the button.
std::function<void(TForm&)> Confirm(const char* button);
std::function<void(TForm&)> Offer(const char* button);

// Lets queued work of the modal forms (a close and what it shows) run inside a script step.
void settle();
// How the program shows a date and time.
QString SlovakDateTime(const QDateTime& when);
