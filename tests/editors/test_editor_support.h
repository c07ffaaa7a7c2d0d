#pragma once

#include "platform/ui/Form.h"
#include "support/ProgramDir.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class TFETest;
class TFQuestSel;

// A TESTOBS row as stored.
struct StoredQuestion {
    int idx;
    int tidx;
    int zidx;
    bool smerodp;
    int body;
    bool operator==(const StoredQuestion&) const = default;
};
inline void PrintTo(const StoredQuestion& q, std::ostream* os)
{
    *os << "{" << q.idx << ", " << q.tidx << ", " << q.zidx << ", " << (q.smerodp ? "true" : "false") << ", " << q.body << "}";
}

// The questions of test 1 in the fixture below.
inline const std::vector<StoredQuestion> Test1Stored = {{1, 1, 1, false, 3}, {2, 1, 2, true, 2}, {4, 1, 3, false, 7}};

struct EditorFormDeleter {
    void operator()(TForm* form) const { TForm::DestroyForm(form); }
};

// Categories 0 (all), 1 and 2 with two compounds each and 3 without any; test 1 with three
// questions (the last one worth 7 points), test 2 with one question numbered 5, test 3 new and
// without a name; the test editor and the question picker created as at start-up.
class EditorTest : public ::testing::Test {
protected:
    EditorTest();
    ~EditorTest() override;

    static void insert(const QString& table, const QVariantMap& values);
    static std::vector<StoredQuestion> questions();  // in IDX order
    static std::vector<StoredQuestion> questionsOf(int test);
    // The name of the test; none when it has no row.
    static std::optional<QString> testName(int test);
    static bool workTableExists();

    ProgramDir dir;
    std::unique_ptr<TFQuestSel, EditorFormDeleter> questSel;
    std::unique_ptr<TFETest, EditorFormDeleter> eTest;
};

// The compounds of the fixture, in IDX order.
struct FixtureCompound {
    int idx;
    int kidx;
    const char* formula;
    const char* name;
};
inline const FixtureCompound FixtureCompounds[] = {
    {1, 1, "H2SO4", "kyselina sírová"},
    {2, 2, "NaCl", "chlorid sodný"},
    {3, 1, "HNO3", "kyselina dusičná"},
    {4, 2, "K2SO4", "síran draselný"},
};

// A picker step: the category item (none when negative), the grid row, the direction item and
// the points text, then OK.
std::function<void(TForm&)> Pick(int katg, int row, int direction, const QString& points);

// The grid's rows as texts, row by row.
std::vector<QStringList> GridRows(QWidget& root, const QString& grid);
