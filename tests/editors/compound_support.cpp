/*
 * Fills a test database with known categories and compounds, and lets the editor tests run the
 * forms on it and read back what was stored. The constructor posts the rows, createForms() then
 * builds the three forms, and showList() or editCompound() runs one of them modally under a script
 * of steps. Stored rows are read through tables opened for that purpose, so a test compares what
 * was posted and not what a form displays. The grid helpers are meant for use inside a step, while
 * the list is up.
 */
#include "compound_support.h"

#include "editors/Udelc.h"
#include "editors/Udezluc.h"
#include "editors/Uezluc.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"

#include <QCoreApplication>

using compounds::StoredCompound;

CompoundTest::CompoundTest()
{
    // The connection comes first, since insert() opens a table at once.
    dir.Connect();
    int idx = 0;
    for (const char* meno : {"Všetky zlúčeniny", "Oxidy", "Kyseliny", "Soli"})
        insert("KATG.DB", {{"IDX", idx++}, {"MENO", QString::fromUtf8(meno)}});
    for (const StoredCompound& row : {
             StoredCompound{1, 2, "H2SO4", QString::fromUtf8("kyselina sírová"), 1, 6, -2},
             StoredCompound{2, 3, "NaCl", QString::fromUtf8("chlorid sodný"), 1, -1, {}},
             StoredCompound{3, 1, "CaO", QString::fromUtf8("oxid vápenatý"), {}, {}, {}},
             StoredCompound{4, 2, "HCl", QString::fromUtf8("kyselina chlorovodíková"), {}, {}, {}},
         })
        insert("ZLUC.DB", {{"IDX", row.idx}, {"KIDX", row.kidx}, {"VZOREC", row.vzorec}, {"NAZOV", row.nazov},
                           {"X1", row.x1}, {"X2", row.x2}, {"X3", row.x3}});
}

// The globals are cleared in the body, before the members that own the forms are destroyed.
// Members go in reverse order of declaration, so the forms go before the program directory.
CompoundTest::~CompoundTest()
{
    FEZluc = nullptr;
    FDEZluc = nullptr;
    FDelConfirm = nullptr;
}

// Each global is set before DoCreate(), so code run during creation can already reach its form
// through it.
void CompoundTest::createForms()
{
    // In start-up order, each form created completely before the next.
    list.reset(FEZluc = new TFEZluc());
    list->DoCreate();
    detail.reset(FDEZluc = new TFDEZluc());
    detail->DoCreate();
    delConfirm.reset(FDelConfirm = new TFDelConfirm());
    delConfirm->DoCreate();
}

void CompoundTest::insert(const QString& table, const QVariantMap& values)
{
    TTable rows(table);
    rows.Open();
    rows.Append();
    for (const QString& field : values.keys())
        rows.FieldByName(field).SetValue(values.value(field));
    rows.Post();
}

// There is no Next() here: the loop relies on Delete() leaving a remaining row current until none
// is left.
void CompoundTest::clear(const QString& table)
{
    TTable rows(table);
    rows.Open();
    while (!rows.IsEmpty())
        rows.Delete();
}

std::vector<StoredCompound> CompoundTest::stored()
{
    TTable zluc(QStringLiteral("ZLUC.DB"));
    zluc.Open();
    std::vector<StoredCompound> rows;
    for (zluc.First(); !zluc.Eof(); zluc.Next())
        rows.push_back({zluc.FieldByName("IDX").AsInteger(), zluc.FieldByName("KIDX").AsInteger(),
                        zluc.FieldByName("VZOREC").AsString(), zluc.FieldByName("NAZOV").AsString(),
                        zluc.FieldByName("X1").Value(), zluc.FieldByName("X2").Value(), zluc.FieldByName("X3").Value()});
    return rows;
}

StoredCompound CompoundTest::compound(int idx)
{
    for (const StoredCompound& row : stored())
        if (row.idx == idx)
            return row;
    return {-1, 0, {}, {}, {}, {}, {}};
}

std::vector<int> CompoundTest::storedIdx()
{
    std::vector<int> numbers;
    for (const StoredCompound& row : stored())
        numbers.push_back(row.idx);
    return numbers;
}

// The armed script is kept in a named local so that it lives until ShowModal() returns.
int CompoundTest::showList(std::vector<ModalScript::Step> steps)
{
    auto script = ModalScript::Arm(std::move(steps));
    return list->ShowModal();
}

int CompoundTest::editCompound(int idx, std::vector<ModalScript::Step> steps)
{
    auto script = ModalScript::Arm(std::move(steps));
    return detail->Execute(idx);
}

namespace compounds {

QStringList gridColumn(TForm& list, int column)
{
    auto* grid = ModalScript::find<TDBGrid>(list, QStringLiteral("DBGZluc"));
    grid->Refresh();
    QStringList texts;
    for (int row = 0; row < grid->RowCount(); ++row)
        texts << grid->CellText(row, column);
    return texts;
}

void chooseCompound(TForm& list, int idx)
{
    auto* grid = ModalScript::find<TDBGrid>(list, QStringLiteral("DBGZluc"));
    grid->Refresh();
    for (int row = 0; row < grid->RowCount(); ++row)
        if (grid->CellText(row, 0) == QString::number(idx)) {
            grid->SelectRow(row);
            return;
        }
    // This failure does not end the step, which goes on with the row that was current before.
    ADD_FAILURE() << "no compound " << idx << " in the list";
}

// Several passes are made because work done in one may queue more for the next.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace compounds
