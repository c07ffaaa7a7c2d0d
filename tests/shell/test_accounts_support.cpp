/*
 * Sets up the database and forms the account tests run on, reads ZIACI back for their checks and
 * supplies steps that answer modal boxes. The constructor connects the directory, stores the
 * teacher and makes three forms; a test then adds its rows and calls createStudentList or
 * startMainWindow. The unique_ptr members own the forms and the globals such as FMain merely point
 * at them, so the two must change together.
 */
#include "test_accounts_support.h"

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/sys/Program.h"
#include "shell/Uchem.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "shell/Ustudsel.h"

#include <QCoreApplication>
#include <QStandardPaths>

Accounts::Accounts()
{
    dir.Connect();
    addPerson(-1, QStringLiteral("Učiteľ"), TeacherPassword);
    cp = std::make_unique<TFcp>();
    chp = std::make_unique<TFChp>();
    access = std::make_unique<TFEAccess>();
    Fcp = cp.get();
    FChp = chp.get();
    FEAccess = access.get();
}

// Members are destroyed after this body in reverse order of declaration, so dir, declared first,
// outlives the forms.
Accounts::~Accounts()
{
    // The forms' tables go before the main window's connection.
    studSel.reset();
    if (main) {
        main->Hide();
        // release() gives the form up to DestroyForm; otherwise the unique_ptr would delete it a
        // second time.
        TForm::DestroyForm(main.release());
        SetExeName(QString());
    }
    FMain = nullptr;
    FStudSel = nullptr;
    Fcp = nullptr;
    FChp = nullptr;
    FEAccess = nullptr;
}

void Accounts::addPerson(int idx, const QString& meno, const QString& password)
{
    TTable ziaci;
    ziaci.TableName = QStringLiteral("ZIACI.DB");
    ziaci.Open();
    ziaci.Append();
    ziaci.FieldByName(QStringLiteral("IDX")).SetAsInteger(idx);
    ziaci.FieldByName(QStringLiteral("MENO")).SetAsString(meno);
    ziaci.FieldByName(QStringLiteral("HESLO")).SetAsString(ScramblePassword(password));
    ziaci.Post();
}

void Accounts::addResult(int ziak)
{
    TTable vysl;
    vysl.TableName = QStringLiteral("VYSL.DB");
    vysl.Open();
    vysl.Last();
    // Numbers the run one above the last row, so a last IDX of 4 gives 5.
    const int idx = vysl.FieldByName(QStringLiteral("IDX")).AsInteger() + 1;
    vysl.Append();
    vysl.FieldByName(QStringLiteral("IDX")).SetAsInteger(idx);
    vysl.FieldByName(QStringLiteral("TEST")).SetAsInteger(-1);
    vysl.FieldByName(QStringLiteral("ZIAK")).SetAsInteger(ziak);
    vysl.Post();
}

std::vector<StoredPerson> Accounts::stored() const
{
    TTable ziaci;
    ziaci.TableName = QStringLiteral("ZIACI.DB");
    ziaci.Open();
    std::vector<StoredPerson> rows;
    for (ziaci.First(); !ziaci.Eof(); ziaci.Next())
        rows.push_back({ziaci.FieldByName("IDX").AsInteger(), ziaci.FieldByName("MENO").AsString(),
                        ziaci.FieldByName("PRIEZV").AsString(), ziaci.FieldByName("TRIEDA").AsString(),
                        ziaci.FieldByName("HESLO").AsString()});
    return rows;
}

std::vector<int> Accounts::storedIdx() const
{
    std::vector<int> idx;
    for (const StoredPerson& row : stored())
        idx.push_back(row.idx);
    return idx;
}

StoredPerson Accounts::person(int idx) const
{
    for (const StoredPerson& row : stored())
        if (row.idx == idx)
            return row;
    // A missing row fails the test without stopping it: the caller goes on with an empty person
    // whose idx is 0.
    ADD_FAILURE() << "no ZIACI row " << idx;
    return {};
}

void Accounts::startMainWindow()
{
    studSel.reset();
    dir.Disconnect();
    QStandardPaths::setTestModeEnabled(true);  // the face is copied into a test font directory
    SetExeName(dir.Path() + QStringLiteral("torva"));
    main = std::make_unique<TFMain>();
    // Set before DoCreate, so that code run from there can already reach the window through the
    // global.
    FMain = main.get();
    main->DoCreate();
    createStudentList();
    main->Show();
}

void Accounts::createStudentList()
{
    studSel = std::make_unique<TFStudSel>();
    FStudSel = studSel.get();
}

int Accounts::executeList(std::vector<ModalScript::Step> steps, int* idx)
{
    auto script = ModalScript::Arm(std::move(steps));
    // Should Execute leave its argument alone, the caller sees -99, which is neither the teacher's
    // -1 nor a student's number.
    int chosen = -99;
    const int result = studSel->Execute(chosen);
    if (idx)
        *idx = chosen;
    return result;
}

void settle()
{
    // Work that one pass queues gets its turn in the next.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

ModalScript::Step refusal()
{
    return [](TForm& f) {
        EXPECT_EQ(f.objectName(), "FEAccess");
        ModalScript::click(f, "BitBtn1");
    };
}

ModalScript::Step password(const QString& typed)
{
    // The text is captured by value because the step runs after this function has returned.
    return [typed](TForm& f) {
        EXPECT_EQ(f.objectName(), "Fcp");
        ModalScript::typeText(f, "Edit1", typed);
        ModalScript::click(f, "BitBtn1");
    };
}
