/*
 * Plays one school day through the main window's menus, with each step using what the one before
 * it stored: the new compound becomes a question, the question a test, and the test a result row.
 * Every menu click opens modal forms, so its script is armed first and kept in a block of its own,
 * ending before the next is armed. The day runs twice, on the plain directory and on one with
 * stray files, whose checksums are compared after the forms are destroyed.
 */
#include "app/Forms.h"
#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Menus.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

using namespace ModalScript;

enum class Db { AsShipped, WithStrayFiles };

// Also supplies the suffix of the test names, where only letters, digits and underscores are
// allowed.
std::string DbName(Db db) { return db == Db::AsShipped ? "AsShipped" : "WithStrayFiles"; }
// Found by the test framework through its name, so that failures print the word and not the bytes
// of the enum.
void PrintTo(Db db, std::ostream* out) { *out << DbName(db); }

// What a school leaves in DB: copies of tables, an old work table, empty and text files.
const struct {
    // Holds UTF-8 with accented letters, so it has to be read with fromUtf8.
    const char* name;
    const char* copyOf;  // a table file, or nullptr
    // Used only where copyOf is null; an empty text makes a file of zero length.
    const char* text;
} StrayFiles[] = {
    {"Zluc - kópia.db", "Zluc.db", nullptr},     {"Vysl - kópia.db", "Vysl.db", nullptr},
    {"TestLog - kópia.db", "TestLog.db", nullptr}, {"TOTmp.db", "TestObs.db", nullptr},
    {"záloha.DB", "Test.db", nullptr},           {"Tmp.db", "Katg.db", nullptr},
    {"prázdny.db", nullptr, ""},                 {"nový.db", nullptr, ""},
    {"poznámky.db", nullptr, "Test v piatok.\n"}, {"zoznam.db", nullptr, "Ján, Eva, Mária\n"},
};

// Maps each stray's path to its SHA-1, or to "missing" when it cannot be opened. That word is 7
// bytes and a digest 20, so the two never match. On the plain directory this also reveals a stray
// name that the program created.
QMap<QString, QByteArray> Checksums(const QString& directory)
{
    QMap<QString, QByteArray> sums;
    for (const auto& stray : StrayFiles) {
        QFile file(QDir(directory).filePath(QString::fromUtf8(stray.name)));
        sums.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                                                    : QByteArray("missing"));
    }
    return sums;
}

// One day of the program, through its menus only: the teacher adds a compound and builds a test
// on it, a student takes the test, practises it and reads the result. The same day runs on a DB
// directory that holds ten stray files besides the tables: none of them is opened or changed.
class SchoolDay : public ::testing::TestWithParam<Db> {
protected:
    // The order matters: strays are laid down, their checksums taken, the student added over a
    // separate connection that is closed again, and only then are the forms created.
    void SetUp() override
    {
        if (GetParam() == Db::WithStrayFiles)
            for (const auto& stray : StrayFiles) {
                const QString path = QDir(dir.DbPath()).filePath(QString::fromUtf8(stray.name));
                if (stray.copyOf) {
                    // QFile::copy refuses to overwrite, so a stray name that already exists in the
                    // directory fails here.
                    ASSERT_TRUE(QFile::copy(QDir(dir.DbPath()).filePath(QLatin1String(stray.copyOf)), path));
                } else {
                    QFile file(path);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(stray.text);
                }
            }
        strays = Checksums(dir.DbPath());
        dir.Connect();
        // HESLO holds the scrambled form, while the sign-in step later types plain "eva".
        InsertRow(QStringLiteral("ZIACI.DB"), {{"IDX", 0},
                                               {"MENO", QStringLiteral("Eva")},
                                               {"PRIEZV", QStringLiteral("Malá")},
                                               {"HESLO", ScramblePassword(QStringLiteral("eva"))}});
        dir.Disconnect();

        SetExeName(dir.Path() + QStringLiteral("torva"));
        ASSERT_TRUE(CreateForms());
        FMain->Show();
    }

    void TearDown() override
    {
        // SQLite lists the main database along with the attached ones, so seven tables make 8
        // rows; a stray attached by mistake would make it 9. This has to be asked while the forms,
        // and with them the connection, still exist.
        if (FMain) {
            // Only the program's seven tables are attached to the connection.
            EXPECT_EQ(FMain->Database1.Connection().execAndGet("SELECT COUNT(*) FROM pragma_database_list").getInt(), 1 + 7);
        }
        Application().DestroyForms();
        FMain = nullptr;
        SetExeName(QString());
        // Compared after the forms are gone, so that anything written while they close is covered
        // as well.
        EXPECT_EQ(Checksums(dir.DbPath()), strays);
    }

    // Builds the step that fills in a password prompt. The text is captured by value because the
    // step runs later, when the argument no longer exists.
    static Step password(const QString& typed)
    {
        return [typed](TForm& prompt) {
            typeText(prompt, "Edit1", typed);
            click(prompt, "BitBtn1");
        };
    }

    ProgramDir dir{ProgramDir::Shipped};
    QMap<QString, QByteArray> strays;
};

// Steps are listed in the order the forms open, which is not the order they finish: a click that
// opens another form returns only after that form's step has run. Fatal assertions guard the
// points on which later parts depend.
TEST_P(SchoolDay, TeacherBuildsATestThatAStudentTakesPractisesAndReviews)
{
    {
        auto script = Arm({
            password(""),
            [](TForm& list) {
                click(list, "BitBtn1");  // the detail's step runs inside
                click(list, "BitBtn4");
            },
            [](TForm& detail) {
                setText(detail, "DBEName", QStringLiteral("oxid xenónový"));
                typeText(detail, "EForm", QStringLiteral("XeO3"));
                click(detail, "BBSave");
            },
        });
        FMain->Zleniny1->Click();
    }
    {
        auto script = Arm({
            [](TForm& editor) {
                typeText(editor, "DBEdit1", QStringLiteral("Xenón"));
                focus(editor, "DBGTestObs");
                // Opens the picker, whose step below runs inside this click; the next click then
                // finishes the editor with the question already chosen.
                click(editor, "BitBtn4");
                click(editor, "BitBtn1");
            },
            [](TForm& picker) {
                auto* grid = find<TDBGrid>(picker, "DBGZluc");
                grid->SelectRow(grid->RowCount() - 1);  // the newest compound comes last
                EXPECT_EQ(grid->CellText(grid->RowCount() - 1, 1), "oxid xenónový");
                chooseItem(picker, "RGOdp", 0);
                // The worth of the only question. It comes back below as 3 points gained out of 3
                // possible.
                setText(picker, "CBBody", QStringLiteral("3"));
                click(picker, "BitBtn1");
            },
        });
        FMain->Nov1->Click();
    }
    EXPECT_EQ(FMain->TTest->FieldByName("NAZOV").AsString(), "Xenón");

    // The student signs in and takes test 1.
    {
        auto script = Arm({[](TForm& box) {
            EXPECT_EQ(messageText(box), "Boli ste úspešne odhlásený");
            answer(box, IDOK);
        }});
        FMain->Odhlsi1->Click();
    }
    {
        auto script = Arm({
            [](TForm& list) {
                // Rows count from zero, so the student is the second entry of the list although
                // her IDX is 0; the check after signing in confirms who was chosen.
                find<TDBGrid>(list, "DBGZiak")->SelectRow(1);
                click(list, "BBOk");
            },
            password("eva"),
        });
        FMain->DBENameClick();
    }
    // The result row is matched against this number, so going on with someone else signed in would
    // prove nothing.
    ASSERT_EQ(FMain->StudentIdx(), 0);
    {
        auto script = Arm({
            [](TForm& runner) {
                EXPECT_EQ(text(runner, "LTestName"), "Xenón");
                EXPECT_EQ(text(runner, "DBEQuestion"), "oxid xenónový");
                typeText(runner, "EForm", QStringLiteral("XeO3"));
                click(runner, "BitBtn3");
            },
            [](TForm& confirm) { click(confirm, "BBYes"); },
            [](TForm& offer) { click(offer, "BBNo"); },
        });
        FMain->Test2->Click();
    }
    {
        // Reads the stored row through a table object of its own, independent of what any form
        // shows. The count is checked first, since the fields below need a current row.
        TTable vysl(QStringLiteral("VYSL.DB"));
        vysl.Open();
        ASSERT_EQ(vysl.RecordCount(), 1);
        EXPECT_EQ(vysl.FieldByName("TEST").AsInteger(), 1);
        EXPECT_EQ(vysl.FieldByName("ZIAK").AsInteger(), 0);
        EXPECT_EQ(vysl.FieldByName("BODY").AsInteger(), 3);
        EXPECT_EQ(vysl.FieldByName("BODY_ALL").AsInteger(), 3);
    }
    {
        // One wrong and one right answer to the same question: XeO2 raises the error count to 1,
        // then XeO3 raises the right count to 1 and brings up the end panel, as there is no second
        // question.
        auto script = Arm({[](TForm& practice) {
            typeText(practice, "EForm", QStringLiteral("XeO2"));
            click(practice, "BitBtn2");
            EXPECT_EQ(text(practice, "LErr"), "1");
            // Empties the field so that the second formula is not typed onto the first.
            setText(practice, "EForm", QString());
            typeText(practice, "EForm", QStringLiteral("XeO3"));
            click(practice, "BitBtn2");
            EXPECT_EQ(text(practice, "LRig"), "1");
            EXPECT_TRUE(find(practice, "EndPanel")->isVisible());
            click(practice, "SpeedButton1");
        }});
        FMain->Cvienie1->Click();
    }
    // The practice has run since the test was stored, so a single row here also shows that
    // practising added no result to this list.
    auto script = Arm({[](TForm& results) {
        auto* grid = find<TDBGrid>(results, "DBGrid1");
        ASSERT_EQ(grid->RowCount(), 1);
        click(results, "BitBtn2");
    }});
    FMain->Podaiaka1->Click();
    EXPECT_TRUE(FMain->Visible());
}

// Runs the whole day once for each directory, under names ending in AsShipped and WithStrayFiles.
INSTANTIATE_TEST_SUITE_P(Db, SchoolDay, ::testing::Values(Db::AsShipped, Db::WithStrayFiles),
                         [](const ::testing::TestParamInfo<Db>& info) { return DbName(info.param); });

}  // namespace
