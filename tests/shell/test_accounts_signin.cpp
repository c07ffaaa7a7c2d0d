#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Types.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "test_accounts_support.h"

#include <QApplication>
#include <QDir>
#include <SQLiteCpp/Database.h>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace ModalScript;

namespace {

const QString WrongPassword = QStringLiteral("Heslo nebolo zadané správne");

// The student list, with the row of that name chosen by OK.
Step chooseInList(const QString& meno)
{
    return [meno](TForm& f) {
        EXPECT_EQ(f.objectName(), "FStudSel");
        auto* grid = find<TDBGrid>(f, "DBGZiak");
        for (int row = 0; row < grid->RowCount(); ++row)
            if (grid->CellText(row, 0) == meno)
                grid->SelectRow(row);
        EXPECT_EQ(grid->CellText(grid->Row(), 0), meno);
        click(f, "BBOk");
    };
}

Step cancelList()
{
    return [](TForm& f) {
        EXPECT_EQ(f.objectName(), "FStudSel");
        click(f, "BBCancel");
    };
}

class SignIn : public AccountsTest {
protected:
    void SetUp() override
    {
        addPerson(0, "Ján", "jano");
        addPerson(1, "Eva");
        startMainWindow();
    }

    // Clicks the sign-in group's name edit, as the user does to choose a person.
    void chooseThenAnswer(std::vector<Step> steps)
    {
        auto script = Arm(std::move(steps));
        main->DBENameClick();
    }

    bool guard(TWorkCommand command, std::vector<Step> steps)
    {
        auto script = Arm(std::move(steps));
        return main->GuardCommand(command);
    }

    void signOut(const QString& expected)
    {
        auto script = Arm({expectMessage(expected, IDOK)});
        main->Odhlsi1->Click();
    }

    QString shownName() { return text(*main, "DBEName"); }

    void signInAs(const QString& meno, const QString& typed)
    {
        chooseThenAnswer({chooseInList(meno), password(typed)});
    }

    // In the list, Eva deleted with the teacher's password, then another person chosen, who
    // is asked for the password.
    void deleteEvaThenChoose(const QString& meno, const QString& typed)
    {
        chooseThenAnswer({[meno](TForm& f) {
                              auto* grid = find<TDBGrid>(f, "DBGZiak");
                              for (int row = 0; row < grid->RowCount(); ++row)
                                  if (grid->CellText(row, 0) == "Eva")
                                      grid->SelectRow(row);
                              click(f, "BBDel");
                              settle();
                              chooseInList(meno)(f);
                          },
                          expectMessage("Na túto operáciu potrebujete učiteľské heslo", IDOK), password(TeacherPassword),
                          password(typed)});
    }
};

TEST_F(SignIn, StartsOnTheTeacherNotSignedIn)
{
    EXPECT_EQ(main->StudentIdx(), -1);
    EXPECT_EQ(shownName(), "Učiteľ");
    // Right after start a guarded command asks the teacher's password; the teacher may not
    // take a test, so the refusal box follows.
    EXPECT_FALSE(guard(TWorkCommand::Test2, {password(TeacherPassword), refusal()}));
    // Signed in now: no question, only the role test.
    EXPECT_FALSE(guard(TWorkCommand::Test2, {refusal()}));
    EXPECT_TRUE(guard(TWorkCommand::Zleniny1, {}));
}

TEST_F(SignIn, WrongPasswordShowsOnlyItsMessageAndAsksAgainNextTime)
{
    EXPECT_FALSE(guard(TWorkCommand::Zleniny1, {password("ucitel1"), expectMessage(WrongPassword, IDOK)}));
    EXPECT_EQ(Application().LastMessage(), WrongPassword);
    EXPECT_FALSE(guard(TWorkCommand::Zleniny1, {password(""), expectMessage(WrongPassword, IDOK)}));
    EXPECT_TRUE(guard(TWorkCommand::Zleniny1, {password(TeacherPassword)}));
}

TEST_F(SignIn, ChoosingAnotherPersonAsksTheirPassword)
{
    signInAs("Ján", "jano");
    EXPECT_EQ(main->StudentIdx(), 0);
    EXPECT_EQ(shownName(), "Ján");
    EXPECT_TRUE(guard(TWorkCommand::Test2, {}));
}

TEST_F(SignIn, WrongPasswordOfAnotherPersonLeavesThemShownNotSignedIn)
{
    guard(TWorkCommand::Zleniny1, {password(TeacherPassword)});
    chooseThenAnswer({chooseInList("Ján"), password("Jano"), expectMessage(WrongPassword, IDOK)});
    EXPECT_EQ(shownName(), "Ján");
    EXPECT_EQ(main->StudentIdx(), 0);
    // Not signed in: the next command asks Ján's password, not the teacher's.
    EXPECT_TRUE(guard(TWorkCommand::Test2, {password("jano")}));
}

TEST_F(SignIn, ChoosingOneselfAgainAsksNothingOnceSignedIn)
{
    // Not signed in yet: choosing the shown teacher asks the password.
    chooseThenAnswer({chooseInList("Učiteľ"), password(TeacherPassword)});
    chooseThenAnswer({chooseInList("Učiteľ")});
    EXPECT_TRUE(guard(TWorkCommand::Nov1, {}));
}

TEST_F(SignIn, ListClosedWithoutChoiceChangesNothing)
{
    signInAs("Ján", "jano");
    chooseThenAnswer({[](TForm& f) {
        find<TDBGrid>(f, "DBGZiak")->SelectRow(0);
        click(f, "BBCancel");
    }});
    EXPECT_EQ(shownName(), "Ján");
    EXPECT_TRUE(guard(TWorkCommand::Cvienie1, {}));
}

TEST_F(SignIn, StudentWithoutPasswordSignsInWithAnEmptyAnswer)
{
    chooseThenAnswer({chooseInList("Eva"), [](TForm& f) { closeWindow(f); }});
    EXPECT_EQ(main->StudentIdx(), 1);
    EXPECT_TRUE(guard(TWorkCommand::Test2, {}));
}

TEST_F(SignIn, SignOutTwice)
{
    signInAs("Ján", "jano");
    signOut("Boli ste úspešne odhlásený");
    signOut("Nie ste prihlásení");
    // The shown person stays, and the next command asks that person's password again.
    EXPECT_EQ(shownName(), "Ján");
    EXPECT_TRUE(guard(TWorkCommand::Test2, {password("jano")}));
}

TEST_F(SignIn, SignOutBeforeAnyoneSignedIn)
{
    signOut("Nie ste prihlásení");
    EXPECT_FALSE(guard(TWorkCommand::Zleniny1, {password("x"), expectMessage(WrongPassword, IDOK)}));
    signOut("Nie ste prihlásení");
}

class Roles : public SignIn {
protected:
    void SetUp() override
    {
        addPerson(-2, "Cudzí", "cudzi");  // numbered below the teacher: made by no part of the program
        SignIn::SetUp();
    }
};

// Every working command against every kind of record: the refusal box exactly where the
// role is not admitted, and the person stays signed in after it.
TEST_F(Roles, EachCommandAdmitsItsRole)
{
    struct Person {
        const char* meno;
        const char* password;
    };
    struct Command {
        TWorkCommand command;
        const char* name;
        bool teacher, student, below;
    };
    const Command commands[] = {
        {TWorkCommand::Zleniny1, "Zlúčeniny", true, false, false},
        {TWorkCommand::Nov1, "Nový", true, false, false},
        {TWorkCommand::Zvolen1, "Zvolený", true, false, false},
        {TWorkCommand::Edituj1, "Edituj", true, false, false},
        {TWorkCommand::Test2, "Test", false, true, false},
        {TWorkCommand::Cvienie1, "Cvičenie", false, true, false},
        {TWorkCommand::Podaiaka1, "Podľa žiaka", true, true, true},
    };
    const Person people[] = {{"Učiteľ", "Ucitel1"}, {"Ján", "jano"}, {"Cudzí", "cudzi"}};
    for (int who = 0; who < 3; ++who) {
        SCOPED_TRACE(people[who].meno);
        signInAs(people[who].meno, people[who].password);
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name);
            const bool admitted = who == 0 ? c.teacher : who == 1 ? c.student : c.below;
            EXPECT_EQ(guard(c.command, admitted ? std::vector<Step>{} : std::vector<Step>{refusal()}), admitted);
        }
    }
}

// The sign-in group and each of its three edits open the student list.
TEST_F(SignIn, ClickOnTheSignInGroupOpensTheList)
{
    for (const char* name : {"GBLogin", "DBEName", "DBESurname", "DBEClass"}) {
        SCOPED_TRACE(name);
        auto script = Arm({cancelList()});
        QWidget* target = find(*main, name);
        const QPoint at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        EXPECT_EQ(script.Pending(), 0);
    }
}

// Students added in the list are seen by the main window at once.
TEST_F(SignIn, StudentAddedInTheListCanSignInAtOnce)
{
    chooseThenAnswer({[](TForm& f) {
                          click(f, "BBAdd");
                          settle();
                          typeText(f, "DBGZiak", "Novy");
                          click(f, "BBOk");
                      },
                      password("")});
    EXPECT_EQ(main->StudentIdx(), 2);
    EXPECT_EQ(shownName(), "Novy");
    EXPECT_TRUE(guard(TWorkCommand::Test2, {}));
}

// The shown student deleted in the list, another one chosen: that one signs in.
TEST_F(SignIn, ChoiceAfterDeletingTheShownStudent)
{
    signInAs("Eva", "");
    deleteEvaThenChoose("Ján", "jano");
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(shownName(), "Ján");
}

// The signed-in student's row removed in the list, then the teacher chosen: the refresh puts
// the main window on the teacher's record, and that sign-in needs the teacher's password.
TEST_F(SignIn, SignedInStudentRemovedInTheListThenTheTeacherChosenAsksThePassword)
{
    signInAs("Eva", "");
    deleteEvaThenChoose("Učiteľ", TeacherPassword);
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(shownName(), "Učiteľ");
    EXPECT_TRUE(guard(TWorkCommand::Zleniny1, {}));
}

// Another program removes the signed-in student's row: the next command finds the record gone,
// and a teacher's command asks for the teacher's password; a wrong one opens nothing.
TEST_F(SignIn, SignedInStudentRemovedByAnotherProgramLosesTheSignIn)
{
    signInAs("Eva", "");
    {
        SQLite::Database other(QDir(dir.DbPath()).filePath("Ziaci.db").toStdString(), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM ZIACI WHERE IDX = 1");
    }
    EXPECT_FALSE(guard(TWorkCommand::Zleniny1, {password("Eva"), expectMessage(WrongPassword, IDOK)}));
    EXPECT_EQ(shownName(), "Učiteľ");
    EXPECT_FALSE(guard(TWorkCommand::Test2, {password(""), expectMessage(WrongPassword, IDOK)}));
    EXPECT_TRUE(guard(TWorkCommand::Zleniny1, {password(TeacherPassword)}));
}

}  // namespace
