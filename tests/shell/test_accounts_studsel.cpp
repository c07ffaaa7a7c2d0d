/*
 * Runs the student list against stored records: adding, choosing, deleting and changing passwords,
 * with a second database connection standing for another program. Records are put in first, then
 * the list is created, then a script of steps is armed and the list executed. A step that clicks a
 * button opening another form waits there while the next step answers that form. Afterwards the
 * tests read the tables again, so they judge what was stored and not only what the grid showed.
 * The teacher's record, number -1, is there from the start.
 */
#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Types.h"
#include "shell/Ustudsel.h"
#include "support/CaseName.h"
#include "support/ModalScript.h"
#include "test_accounts_support.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMouseEvent>
#include <QDir>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace ModalScript;

namespace {

TDBGrid* grid(TForm& f) { return find<TDBGrid>(f, "DBGZiak"); }

// The grid has two modes: choosing whole rows, and editing cells while a new student is typed.
// Both options are tested, since they have to change together.
bool selectMode(TForm& f)
{
    const TDBGridOptions options = grid(f)->Options();
    return (options & dgRowSelect) && !(options & dgEditing);
}

// Chooses the grid row that shows that name.
void chooseRow(TForm& f, const QString& meno)
{
    // Column 0 holds the name, and the first match wins if a name occurs twice. Selecting another
    // row also posts a row that is still being typed.
    for (int row = 0; row < grid(f)->RowCount(); ++row)
        if (grid(f)->CellText(row, 0) == meno) {
            grid(f)->SelectRow(row);
            return;
        }
    // This records the failure without stopping the step, so the form still gets closed by what
    // follows.
    ADD_FAILURE() << "no row " << meno.toStdString();
}

// "Pridať" and the name typed into the new row's first cell.
void addStudent(TForm& f, const QString& meno)
{
    click(f, "BBAdd");
    // Pending events are handled first, so that the new row's cell is ready to take the keys.
    settle();
    typeText(f, "DBGZiak", meno);
}

class StudentList : public AccountsTest {
protected:
    // Returns the modal result; `idx`, when given, receives the number of the chosen person.
    int execute(std::vector<Step> steps, int* idx = nullptr) { return executeList(std::move(steps), idx); }
};

TEST_F(StudentList, ShowsNamesWithoutNumbersOrPasswords)
{
    addPerson(0, "Ján");
    createStudentList();
    TDBGrid* g = studSel->DBGZiak;
    g->Refresh();
    ASSERT_EQ(g->ColumnCount(), 3);
    EXPECT_EQ(g->ColumnTitle(0), "Meno");
    EXPECT_EQ(g->ColumnTitle(1), "Priezvisko");
    EXPECT_EQ(g->ColumnTitle(2), "Trieda");
    // The teacher and Ján. The teacher's number -1 sorts before 0, so that row comes first.
    ASSERT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CellText(0, 0), "Učiteľ");
    EXPECT_EQ(g->CellText(1, 0), "Ján");
    EXPECT_EQ(studSel->Caption(), "Žiaci");
    EXPECT_EQ(studSel->ClientWidth(), 507);
    EXPECT_EQ(studSel->ClientHeight(), 198);
}

TEST_F(StudentList, FirstStudentBesideTheTeacherIsZeroAndTheNextOne)
{
    createStudentList();
    // No record has this number, so an `idx` that was never filled in would be noticed.
    int idx = -99;
    const int result = execute({[](TForm& f) {
                                    addStudent(f, "Jan");
                                    EXPECT_FALSE(selectMode(f));
                                    // Adding Eva while Jan's row is still open posts Jan as 0. OK
                                    // then posts Eva as 1 and chooses that row, hence `idx` 1.
                                    addStudent(f, "Eva");
                                    click(f, "BBOk");
                                }},
                               &idx);
    EXPECT_EQ(result, mrOk);
    const std::vector<StoredPerson> rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].idx, 0);
    EXPECT_EQ(rows[1].meno, "Jan");
    EXPECT_EQ(rows[1].heslo, "");
    EXPECT_EQ(rows[2].idx, 1);
    EXPECT_EQ(rows[2].meno, "Eva");
    EXPECT_EQ(idx, 1);
}

// A new student never takes a number that the results still carry.
TEST(StudentNumbering, NewStudentIsNumberedAboveStudentsAndResults)
{
    // The expected number is one above the highest found among students and results. With students
    // 0 to 3 and results of 4, 4 and 2 the highest is 4, so the new one gets 5; with the teacher
    // alone it gets 0.
    struct Case {
        std::vector<int> students;
        std::vector<int> results;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {{}, {}, 0, "teacher only"},
        {{0, 1, 2, 3, 4}, {}, 5, "students only"},
        {{0, 1, 2, 3}, {4, 4, 2}, 5, "student 4 deleted, results kept"},
        {{}, {7}, 8, "teacher only, old results"},
        {{0, 9}, {3}, 10, "students above the results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case has its own set of tables, so no student or result carries over to the next
        // one.
        Accounts env;
        for (int idx : c.students)
            env.addPerson(idx, QStringLiteral("Žiak%1").arg(idx));
        for (int ziak : c.results)
            env.addResult(ziak);
        env.createStudentList();
        env.executeList({[](TForm& f) {
            addStudent(f, "Novy");
            click(f, "BBOk");
        }});
        const std::vector<StoredPerson> rows = env.stored();
        ASSERT_FALSE(rows.empty());
        // Having the highest number, the new student is the last of the stored rows.
        EXPECT_EQ(rows.back().idx, c.expected);
        EXPECT_EQ(rows.back().meno, "Novy");
    }
}

// Typed or pasted into the new row's cell, a name keeps what the filter lets through.
TEST_F(StudentList, KeyFilterLetsLettersSpaceAndAccentsThrough)
{
    struct Case {
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {"Ján4", "Ján"},
        {"J.a,n-1_", "Jan"},
        {"Mária Nová", "Mária Nová"},
        {"čžšťľňýô", "čžšťľňýô"},
        {"0123456789", ""},
    };
    createStudentList();
    for (const bool pasted : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString() + (pasted ? " pasted" : " typed"));
            execute({[&](TForm& f) {
                if (pasted) {
                    // The leading X opens the cell before the paste and keeps the name from ending
                    // up empty: ten digits after it leave just "X".
                    addStudent(f, "X");
                    // The clipboard text also carries an emoji and a line break, and neither may
                    // reach the stored name.
                    QGuiApplication::clipboard()->setText(c.typed + QStringLiteral("😀\n"));
                    pressKey(f, Qt::Key_V, Qt::ControlModifier);
                } else {
                    addStudent(f, "X" + c.typed);
                }
                click(f, "BBOk");
            }});
            // Every case adds one more student to the same list, and the newest is the last row.
            EXPECT_EQ(stored().back().meno, "X" + c.stored);
        }
}

TEST_F(StudentList, DoubleClickChoosesTheRow)
{
    addPerson(0, "Ján");
    addPerson(1, "Eva");
    createStudentList();
    int idx = -99;
    const int result = execute({[](TForm& f) {
                                    chooseRow(f, "Eva");
                                    TDBGrid* g = grid(f);
                                    // visualRect gives viewport coordinates, so the mouse events
                                    // go to the viewport and not to the grid itself.
                                    const QPoint at = g->visualRect(g->model()->index(g->Row(), 0)).center();
                                    // A real double click arrives as press, release and then the
                                    // double-click event; the whole sequence is sent. No button is
                                    // clicked, so the double click alone has to close the list
                                    // with mrOk.
                                    QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                                    QApplication::sendEvent(g->viewport(), &press);
                                    QMouseEvent release(QEvent::MouseButtonRelease, at, g->viewport()->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                                    QApplication::sendEvent(g->viewport(), &release);
                                    QMouseEvent twice(QEvent::MouseButtonDblClick, at, g->viewport()->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                                    QApplication::sendEvent(g->viewport(), &twice);
                                }},
                               &idx);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(idx, 1);
}

// "Zrušiť" and the window's close command both drop the row being typed.
TEST_F(StudentList, CancelOrCloseDropsTheRowBeingAdded)
{
    addPerson(0, "Ján");
    createStudentList();
    // The text is either the name of the button to click or "close" for the window's frame.
    for (const char* how : {"BBCancel", "close"}) {
        SCOPED_TRACE(how);
        int idx = -99;
        const int result = execute({[how](TForm& f) {
                                       addStudent(f, "Eva");
                                       // Wrapped in a QString to compare the characters; two plain
                                       // pointers would be compared by address.
                                       if (QString(how) == "close")
                                           closeWindow(f);
                                       else
                                           click(f, how);
                                   }},
                                   &idx);
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0}));
        EXPECT_EQ(studSel->TZiak->State(), TDataSetState::dsBrowse);
        EXPECT_TRUE(selectMode(*studSel));
        // Eva would have been number 1, so that number must not come back from a cancelled list.
        EXPECT_NE(idx, 1);
    }
    // The next visit starts clean and numbers the new student as before.
    execute({[](TForm& f) {
        EXPECT_TRUE(selectMode(f));
        addStudent(f, "Eva");
        click(f, "BBOk");
    }});
    EXPECT_EQ(person(1).meno, "Eva");
    EXPECT_EQ(person(0).meno, "Ján");
}

// Another program adds a student and a result while this one's new row is being typed: the row
// is numbered as it is written, above both, and the other's student stays as it was.
TEST_F(StudentList, NewStudentIsNumberedAsItIsWrittenAboveWhatAnotherProgramAdded)
{
    addPerson(0, "Ján");
    createStudentList();
    // The connection lives only for the length of one call, so it is closed again before the list
    // writes its own row.
    const auto otherProgram = [this](const char* sql, const char* file) {
        SQLite::Database other(QDir(dir.DbPath()).filePath(file).toStdString(), SQLite::OPEN_READWRITE);
        other.exec(sql);
    };
    execute({[&](TForm& f) {
        addStudent(f, "Eva");
        // Peter takes number 1, which Eva would have had when her row was begun, and the result
        // belongs to student 4. The highest number is then 4, so Eva is stored as 5.
        otherProgram("INSERT INTO ZIACI (IDX, MENO) VALUES (1, 'Peter')", "Ziaci.db");
        otherProgram("INSERT INTO VYSL (IDX, ZIAK) VALUES (1, 4)", "Vysl.db");
        click(f, "BBOk");
    }});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0, 1, 5}));
    EXPECT_EQ(person(1).meno, "Peter");
    EXPECT_EQ(person(5).meno, "Eva");
}

// The list opens on the students as stored now: another program has added Eva and removed Ján.
TEST_F(StudentList, OpensOnWhatAnotherProgramStoredSinceItWasLastShown)
{
    addPerson(0, "Ján");
    createStudentList();
    // A first showing lets the list read the old records, so the second one has something outdated
    // to replace.
    execute({[](TForm& f) { click(f, "BBCancel"); }});
    {
        // The block closes this connection before the list is shown again.
        SQLite::Database other(QDir(dir.DbPath()).filePath("Ziaci.db").toStdString(), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM ZIACI WHERE IDX = 0; INSERT INTO ZIACI (IDX, MENO) VALUES (1, 'Eva')");
    }
    int idx = -2;
    execute({[](TForm& f) {
                 ASSERT_EQ(grid(f)->RowCount(), 2);
                 EXPECT_EQ(grid(f)->CellText(0, 0), "Učiteľ");
                 chooseRow(f, "Eva");
                 click(f, "BBOk");
             }},
            &idx);
    EXPECT_EQ(idx, 1);
}

TEST_F(StudentList, ChoosingAnotherRowPostsTheNewOne)
{
    addPerson(0, "Ján");
    createStudentList();
    execute({[](TForm& f) {
        addStudent(f, "Eva");
        chooseRow(f, "Ján");  // posts Eva; the grid is back in select mode
        EXPECT_TRUE(selectMode(f));
        click(f, "BBOk");
    }});
    // Eva is stored although OK was given on Ján's row: leaving her row was enough to post it.
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0, 1}));
}

class DeleteStudent : public StudentList {
protected:
    void SetUp() override
    {
        addPerson(0, "Ján");
        addPerson(1, "Eva");
        // Eva has a result as well, so the tests delete a student whose results are on record.
        addResult(1);
        createStudentList();
    }

    // "Zmazať" on the named row, then the steps of the forms it opens.
    void deleteRow(const QString& meno, std::vector<Step> nested)
    {
        // The click on BBDel returns only after the nested steps have answered the question, the
        // password prompt and any refusal. The list is then closed by cancel, which does not undo
        // a deletion.
        std::vector<Step> steps{[meno](TForm& f) {
            chooseRow(f, meno);
            click(f, "BBDel");
            click(f, "BBCancel");
        }};
        for (Step& step : nested)
            steps.push_back(std::move(step));
        execute(std::move(steps));
    }
};

Step teacherQuestion(int answerWith)
{
    // Answers with IDOK to go on to the password, or with IDCANCEL to leave the record alone.
    return [answerWith](TForm& f) {
        EXPECT_EQ(messageText(f), "Na túto operáciu potrebujete učiteľské heslo");
        EXPECT_EQ(f.Caption(), "Zmazanie ziaka");
        answer(f, answerWith);
    };
}

TEST_F(DeleteStudent, TeachersRecordIsRefusedAtOnce)
{
    // The refusal is the only nested step: for the teacher's own record neither the question nor
    // the password prompt appears.
    deleteRow("Učiteľ", {refusal()});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0, 1}));
}

TEST_F(DeleteStudent, CancelAsksNoPassword)
{
    deleteRow("Eva", {teacherQuestion(IDCANCEL)});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0, 1}));
}

TEST_F(DeleteStudent, WrongPasswordRefusesAndKeepsTheChosenRow)
{
    // An unrelated word, the right letters in the wrong case, and nothing at all; each has to be
    // refused.
    for (const QString& typed : {QStringLiteral("zle"), QStringLiteral("ucitel1"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        deleteRow("Eva", {teacherQuestion(IDOK), password(typed), refusal()});
        EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0, 1}));
        // The table still stands on Eva, number 1, so the user's choice survives the refusal.
        EXPECT_EQ(studSel->TZiak->FieldByName("IDX").AsInteger(), 1);
    }
}

TEST_F(DeleteStudent, RightPasswordDeletesOnlyTheStudent)
{
    deleteRow("Eva", {teacherQuestion(IDOK), password(TeacherPassword)});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0}));
    // The teacher's record keeps its password, which is stored scrambled and so compared in that
    // form.
    EXPECT_EQ(person(-1).heslo, ScramblePassword(TeacherPassword));
}

TEST_F(DeleteStudent, TeacherWithoutPasswordDeletesWithAnEmptyEntry)
{
    // The list is dropped before the table is changed behind it and created again afterwards, so
    // that it starts from the emptied password.
    studSel.reset();
    TTable ziaci;
    ziaci.TableName = "ZIACI.DB";
    ziaci.Open();
    ziaci.Edit();
    ziaci.FieldByName("HESLO").SetAsString(QString());
    ziaci.Post();
    createStudentList();
    deleteRow("Ján", {teacherQuestion(IDOK), password(QString())});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 1}));
}

// A record numbered below the teacher's sorts first; its password is not the teacher's.
TEST_F(DeleteStudent, TeachersPasswordIsTheTeachersEvenBelowAnotherRecord)
{
    studSel.reset();
    addPerson(-2, "Cudzí", "cudzi");
    createStudentList();
    // Number -2 sorts before the teacher's -1. Code that took the first row for the teacher's
    // would accept this password, so it has to be refused.
    deleteRow("Eva", {teacherQuestion(IDOK), password("cudzi"), refusal()});
    deleteRow("Eva", {teacherQuestion(IDOK), password(TeacherPassword)});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-2, -1, 0}));
}

TEST_F(DeleteStudent, RowBeingAddedIsPostedThenDeleted)
{
    execute({[](TForm& f) {
                 addStudent(f, "Novy");
                 // Deleting while the row is still being typed first posts it and then asks as for
                 // any other student. Ján and Eva remain, and the new student is gone.
                 click(f, "BBDel");
                 click(f, "BBOk");
             },
             teacherQuestion(IDOK), password(TeacherPassword)});
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0, 1}));
}

class ChangePassword : public StudentList {
protected:
    void SetUp() override
    {
        addPerson(0, "Ján", "Jano");
        addPerson(1, "Eva");
        createStudentList();
    }

    // "Heslo" on the named row; `meanwhile` runs once the row is chosen, as another program would.
    void change(const QString& meno, const QString& oldPassword, const QString& newPassword, std::vector<Step> after,
                const std::function<void()>& meanwhile = {})
    {
        // The first step stays inside the click on BBChp while the second fills in the password
        // form and the steps in `after` answer what follows. Only then does it go on to close the
        // list.
        std::vector<Step> steps{[meno, meanwhile](TForm& f) {
                                    chooseRow(f, meno);
                                    // An empty function counts as false, so without `meanwhile`
                                    // nothing happens between choosing the row and opening the
                                    // form.
                                    if (meanwhile)
                                        meanwhile();
                                    click(f, "BBChp");
                                    click(f, "BBCancel");
                                },
                                [=](TForm& f) {
                                    EXPECT_EQ(f.objectName(), "FChp");
                                    typeText(f, "EOld", oldPassword);
                                    typeText(f, "ENew", newPassword);
                                    typeText(f, "ENewc", newPassword);
                                    click(f, "BitBtn1");
                                }};
        for (Step& step : after)
            steps.push_back(std::move(step));
        execute(std::move(steps));
    }
};

TEST_F(ChangePassword, RightOldPasswordStoresTheNewOne)
{
    change("Ján", "Jano", "Nove2", {expectMessage("Heslo bolo zmenene..", IDOK)});
    EXPECT_EQ(person(0).heslo, ScramblePassword("Nove2"));
    // Eva has no password, and that is stored as an empty text.
    EXPECT_EQ(person(1).heslo, "");
}

// Another program removed the chosen student meanwhile: the change is an error, not a message
// that the password was changed, and no row comes back.
TEST_F(ChangePassword, StudentRemovedByAnotherProgramIsAnErrorNotAChange)
{
    const auto removeEva = [this] {
        SQLite::Database other(QDir(dir.DbPath()).filePath("Ziaci.db").toStdString(), SQLite::OPEN_READWRITE);
        other.exec("DELETE FROM ZIACI WHERE IDX = 1");
    };
    // Eva is removed after her row was chosen but before the form opens, so the list still holds a
    // record that is no longer stored. The empty old password matches hers, so the change gets as
    // far as saving and fails there.
    change("Eva", "", "Evka",
           {expectMessage("Tabuľka ZIACI: záznam nemožno uložiť, iný program ho medzitým zmazal.", IDOK)}, removeEva);
    EXPECT_EQ(storedIdx(), (std::vector<int>{-1, 0}));
}

TEST_F(ChangePassword, WrongOldPasswordIsRefused)
{
    // Wrong case, one letter short, and empty: the old password has to match in full.
    for (const char* old : {"jano", "Jan", ""}) {
        SCOPED_TRACE(old);
        change("Ján", old, "Nove2", {refusal()});
        EXPECT_EQ(person(0).heslo, ScramblePassword("Jano"));
    }
}

TEST_F(ChangePassword, StudentWithoutPasswordGivesAnEmptyOldOne)
{
    change("Eva", "", "Evka", {expectMessage("Heslo bolo zmenene..", IDOK)});
    EXPECT_EQ(person(1).heslo, ScramblePassword("Evka"));
}

TEST_F(ChangePassword, EmptyNewPasswordClearsIt)
{
    change("Ján", "Jano", "", {expectMessage("Heslo bolo zmenene..", IDOK)});
    // Clearing the password leaves the same empty text as for a student who never had one.
    EXPECT_EQ(person(0).heslo, "");
}

TEST_F(ChangePassword, TeachersOwnPasswordCanBeChanged)
{
    change("Učiteľ", TeacherPassword, "Nove3", {expectMessage("Heslo bolo zmenene..", IDOK)});
    EXPECT_EQ(person(-1).heslo, ScramblePassword("Nove3"));
}

TEST_F(ChangePassword, CancelledFormChangesNothing)
{
    execute({[](TForm& f) {
                 chooseRow(f, "Ján");
                 click(f, "BBChp");
                 click(f, "BBCancel");
             },
             [](TForm& f) {
                 typeText(f, "EOld", "Jano");
                 typeText(f, "ENew", "x");
                 // The repetition was left empty and differs from "x", but cancelling does not
                 // compare them, so no message step is needed.
                 click(f, "BitBtn2");
             }});
    EXPECT_EQ(person(0).heslo, ScramblePassword("Jano"));
}

// The parameter: whether the list fits its grid.
class DrawnStudentList : public StudentList, public ::testing::WithParamInterface<bool> {};

// Students added one after the other in one showing stay drawn while the next one is typed;
// a student deleted goes, and the rows around it stay.
TEST_P(DrawnStudentList, EveryStudentIsDrawnWhileMoreAreAddedAndAfterOneIsDeleted)
{
    const bool fits = GetParam();
    QStringList list{QString::fromUtf8("Učiteľ")};
    // Either the teacher alone or the teacher and twelve students, ZiakA to ZiakL, are there at
    // the start. Three more are added below, which makes at most 4 rows or 16.
    for (int i = 0; i < (fits ? 0 : 12); ++i) {
        list << QStringLiteral("Ziak") + QChar(u'A' + i);
        addPerson(i, list.last());
    }
    createStudentList();
    execute({[&](TForm& f) {
                 for (const char* name : {"Ján", "Mária", "Ľuboš"}) {
                     addStudent(f, QString::fromUtf8(name));
                     // `list` mirrors what the grid should hold, in order, and is the measure for
                     // the rows drawn.
                     list << QString::fromUtf8(name);
                     SCOPED_TRACE(name);
                     const QStringList drawn = expectDrawnRun(f, "DBGZiak", list, fits);
                     // The newest student has to be the last row drawn. On an empty run value()
                     // gives an empty text, so the check fails instead of reading past the end.
                     EXPECT_EQ(drawn.value(drawn.size() - 1).toStdString(), list.last().toStdString());
                 }
                 chooseRow(f, QString::fromUtf8("Mária"));
                 click(f, "BBDel");
                 list.removeAll(QString::fromUtf8("Mária"));
                 // Ľuboš came right after the deleted Mária, so this row would be the first to
                 // vanish if the grid were drawn wrongly after a deletion.
                 EXPECT_TRUE(expectDrawnRun(f, "DBGZiak", list, fits).contains(QString::fromUtf8("Ľuboš")));
                 click(f, "BBOk");
             },
             teacherQuestion(IDOK), password(TeacherPassword)});
    // Counts the teacher too: 3 rows are left when the list fits, 15 when it does not.
    EXPECT_EQ(int(stored().size()), int(list.size()));
}

// Bool() runs the test once with a list longer than the grid and once with one that fits.
INSTANTIATE_TEST_SUITE_P(StudentList, DrawnStudentList, ::testing::Bool(), FitsName());

}  // namespace
