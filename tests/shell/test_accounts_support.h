#pragma once

#include "support/ModalScript.h"
#include "support/ProgramDir.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TFChp;
class TFcp;
class TFEAccess;
class TFMain;
class TFStudSel;

// A ZIACI row as stored.
struct StoredPerson {
    int idx;
    QString meno;
    QString priezv;
    QString trieda;
    QString heslo;
};

// A fresh database with the teacher's record (password TeacherPassword) and the account
// forms, created as at start-up.
class Accounts {
public:
    static inline const QString TeacherPassword = QStringLiteral("Ucitel1");

    Accounts();
    ~Accounts();

    // Stores a person; the password is stored scrambled.
    void addPerson(int idx, const QString& meno, const QString& password = QString());
    void addResult(int ziak);
    std::vector<StoredPerson> stored() const;
    std::vector<int> storedIdx() const;
    StoredPerson person(int idx) const;

    // The student list, created once the rows it should show are stored.
    void createStudentList();
    // The main window, created and started on the stored rows as at start-up (it connects
    // the database itself), with the student list after it.
    void startMainWindow();
    // Runs the student list with the steps armed; idx gets what it hands back.
    int executeList(std::vector<ModalScript::Step> steps, int* idx = nullptr);

    ProgramDir dir;
    std::unique_ptr<TFcp> cp;
    std::unique_ptr<TFChp> chp;
    std::unique_ptr<TFEAccess> access;
    std::unique_ptr<TFMain> main;
    std::unique_ptr<TFStudSel> studSel;
};

class AccountsTest : public ::testing::Test, public Accounts {};

// Steps: the refusal box closed with OK; the password prompt answered with a text.
ModalScript::Step refusal();
ModalScript::Step password(const QString& typed);

// Lets the queued close of a modal form run, with what it shows, inside a script step.
void settle();
