/*
 * Stores a small set of categories, compounds, tests and questions, then builds the question
 * picker and the test editor that the tests drive. The reading helpers open tables of their own,
 * so even while an editor is open they report what is stored, not what it shows. Pick builds a
 * step that a script runs once the picker is open, and GridRows reads back the texts of a grid.
 */
#include "test_editor_support.h"

#include "core/Tables.h"
#include "editors/Uetest.h"
#include "editors/Uqsel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"
#include "support/ModalScript.h"
#include "support/TableRows.h"


namespace {

// The global only points at the form; the returned pointer owns it and ends it through
// TForm::DestroyForm.
template <class T>
std::unique_ptr<T, EditorFormDeleter> create(T*& global)
{
    auto* form = new T();
    form->DoCreate();
    global = form;
    return std::unique_ptr<T, EditorFormDeleter>(form);
}

}  // namespace

EditorTest::EditorTest()
{
    dir.Connect();
    const char* categories[] = {"Všetky", "Kyseliny", "Soli", "Prázdna"};
    for (int i = 0; i < 4; ++i)
        insert("KATG.DB", {{"IDX", i}, {"MENO", QString::fromUtf8(categories[i])}});
    for (const FixtureCompound& c : FixtureCompounds)
        insert("ZLUC.DB", {{"IDX", c.idx}, {"KIDX", c.kidx}, {"VZOREC", c.formula}, {"NAZOV", QString::fromUtf8(c.name)}});
    insert("TEST.DB", {{"IDX", 1}, {"NAZOV", "Kyseliny a soli"}});
    insert("TEST.DB", {{"IDX", 2}, {"NAZOV", QString::fromUtf8("Druhý")}});
    insert("TEST.DB", {{"IDX", 3}});
    insert("TESTOBS.DB", {{"IDX", 1}, {"TIDX", 1}, {"ZIDX", 1}, {"SMERODP", false}, {"BODY", 3}});
    insert("TESTOBS.DB", {{"IDX", 2}, {"TIDX", 1}, {"ZIDX", 2}, {"SMERODP", true}, {"BODY", 2}});
    // Number 3 is skipped and 5 belongs to test 2, so a question added to test 1 becomes 6: above
    // every stored question, not just above the test's own 4.
    insert("TESTOBS.DB", {{"IDX", 4}, {"TIDX", 1}, {"ZIDX", 3}, {"SMERODP", false}, {"BODY", 7}});
    insert("TESTOBS.DB", {{"IDX", 5}, {"TIDX", 2}, {"ZIDX", 4}, {"SMERODP", true}, {"BODY", 1}});

    questSel = create(FQuestSel);
    eTest = create(FETest);
}

EditorTest::~EditorTest()
{
    // Members are destroyed after this body, eTest first, then questSel and dir, so the globals
    // are already null when the forms go.
    FETest = nullptr;
    FQuestSel = nullptr;
}

void EditorTest::insert(const QString& table, const QVariantMap& values) { InsertRow(table, values); }

std::vector<StoredQuestion> EditorTest::questions()
{
    TTable rows;
    rows.TableName = QStringLiteral("TESTOBS.DB");
    rows.Open();
    std::vector<StoredQuestion> stored;
    for (rows.First(); !rows.Eof(); rows.Next())
        stored.push_back({rows.FieldByName("IDX").AsInteger(), rows.FieldByName("TIDX").AsInteger(),
                          rows.FieldByName("ZIDX").AsInteger(), rows.FieldByName("SMERODP").AsBoolean(),
                          rows.FieldByName("BODY").AsInteger()});
    return stored;
}

std::vector<StoredQuestion> EditorTest::questionsOf(int test)
{
    std::vector<StoredQuestion> of;
    for (const StoredQuestion& q : questions())
        if (q.tidx == test)
            of.push_back(q);
    return of;
}

std::optional<QString> EditorTest::testName(int test)
{
    TTable rows;
    rows.TableName = QStringLiteral("TEST.DB");
    rows.Open();
    // Test 3 has a row without a name and still returns a value, which tells it apart from a
    // deleted test.
    if (!rows.FindKey(test))
        return std::nullopt;
    return rows.FieldByName("NAZOV").AsString();
}

bool EditorTest::workTableExists()
{
    return TDatabase::Require(QStringLiteral("DBCHEM")).HoldsMemoryTable(tables::WorkTable().Name);
}

std::function<void(TForm&)> Pick(int katg, int row, int direction, const QString& points)
{
    using namespace ModalScript;
    // Captures by value, because the step runs after Pick has returned.
    return [=](TForm& f) {
        EXPECT_EQ(f.objectName(), "FQuestSel");
        if (katg >= 0)
            chooseItem(f, "CBKatg", katg);
        // The row counts from 0 within the category chosen above, so that choice must come first:
        // item 2 with row 1 is compound 4.
        find<TDBGrid>(f, "DBGZluc")->SelectRow(row);
        chooseItem(f, "RGOdp", direction);
        setText(f, "CBBody", points);
        click(f, "BitBtn1");
    };
}

std::vector<QStringList> GridRows(QWidget& root, const QString& name)
{
    auto* grid = ModalScript::find<TDBGrid>(root, name);
    std::vector<QStringList> rows;
    if (!grid)
        return rows;
    grid->Refresh();
    for (int row = 0; row < grid->RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->ColumnCount(); ++column)
            cells << grid->CellText(row, column);
        rows.push_back(cells);
    }
    return rows;
}
