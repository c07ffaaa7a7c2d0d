#pragma once

#include "platform/ui/Form.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"

#include <QString>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TFDEZluc;
class TFDelConfirm;
class TFEZluc;

namespace compounds {

// A ZLUC row as stored.
struct StoredCompound {
    int idx;
    int kidx;
    QString vzorec;
    QString nazov;
    QVariant x1, x2, x3;  // null when empty
};

struct FormDeleter {
    void operator()(TForm* form) const { TForm::DestroyForm(form); }
};
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

}  // namespace compounds

// A database with the categories 0 (all compounds), 1 "Oxidy", 2 "Kyseliny", 3 "Soli" and the
// compounds 1 H2SO4 (2), 2 NaCl (3), 3 CaO (1), 4 HCl (2); the editors' forms are created, as
// at start-up, by createForms() once the rows they should see are stored.
class CompoundTest : public ::testing::Test {
protected:
    using StoredCompound = compounds::StoredCompound;
    template <class T>
    using FormPtr = compounds::FormPtr<T>;

    static constexpr int Compounds = 4;

    CompoundTest();
    ~CompoundTest() override;

    void createForms();
    static void insert(const QString& table, const QVariantMap& values);
    static void clear(const QString& table);
    static std::vector<StoredCompound> stored();
    static StoredCompound compound(int idx);  // idx -1 when missing
    static std::vector<int> storedIdx();

    // Shows the compound list with the steps armed; returns its modal result.
    int showList(std::vector<ModalScript::Step> steps);
    // Opens the detail editor on the compound with the steps armed; returns its result.
    int editCompound(int idx, std::vector<ModalScript::Step> steps);

    ProgramDir dir;
    FormPtr<TFEZluc> list;
    FormPtr<TFDEZluc> detail;
    FormPtr<TFDelConfirm> delConfirm;
};

namespace compounds {

// The texts of a grid's column, top to bottom.
QStringList gridColumn(TForm& list, int column);
// Chooses the grid row whose first column shows the number.
void chooseCompound(TForm& list, int idx);
// Lets queued work of the modal forms run inside a script step.
void settle();

}  // namespace compounds
