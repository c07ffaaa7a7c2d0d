#include "app/Forms.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Menus.h"
#include "shell/Uchem.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Table files deleted, replaced or made read-only while the program runs, with real files:
// the operation in progress ends in the standard error box, the program goes on, and the rows
// posted before are still there.

namespace {

using namespace ModalScript;

// The rows of a table file, read from the file itself.
int RowsInFile(const QString& file, const QString& table)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement count(db, ("SELECT COUNT(*) FROM \"" + table + "\"").toStdString());
    count.executeStep();
    return count.getColumn(0).getInt();
}

class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test of three questions and a student without a password, who signs in.
        dir.Connect();
        InsertRow(QStringLiteral("TEST.DB"), {{"IDX", 1}, {"NAZOV", QStringLiteral("Základy")}});
        for (int q : {1, 2, 3})
            InsertRow(QStringLiteral("TESTOBS.DB"), {{"IDX", q}, {"TIDX", 1}, {"ZIDX", q}, {"SMERODP", false}, {"BODY", 2}});
        InsertRow(QStringLiteral("ZIACI.DB"), {{"IDX", 0}, {"MENO", QStringLiteral("Jano")}, {"PRIEZV", QStringLiteral("Hraško")}});
        dir.Disconnect();

        SetExeName(dir.Path() + QStringLiteral("torva"));
        ASSERT_TRUE(CreateForms());
        FMain->Show();
        auto script = Arm({
            [](TForm& list) {
                find<TDBGrid>(list, "DBGZiak")->SelectRow(1);
                click(list, "BBOk");
            },
            [](TForm& prompt) { click(prompt, "BitBtn1"); },
        });
        FMain->DBENameClick();
        ASSERT_EQ(FMain->StudentIdx(), 0);
    }

    void TearDown() override
    {
        Application().DestroyForms();
        FMain = nullptr;
        SetExeName(QString());
    }

    QString table(const QString& name) const { return dir.DbPath() + '/' + name; }

    // Takes the test, answering two questions; the damage strikes before the run is handed in.
    // Returns the messages shown after that.
    QStringList takeTest(const std::function<void()>& damage)
    {
        QStringList shown;
        auto script = Arm({
            [&](TForm& runner) {
                typeText(runner, "EForm", QStringLiteral("H2SO4"));
                click(runner, "BBNext");
                typeText(runner, "EForm", QStringLiteral("NaCl"));
                damage();
                click(runner, "BitBtn3");
            },
            [](TForm& confirm) { click(confirm, "BBYes"); },
            [&](TForm& box) {
                shown << (isMessageBox(box) ? messageText(box) : box.objectName());
                if (isMessageBox(box))
                    answer(box, IDOK);
                else
                    box.AbortModal(2);
            },
        });
        FMain->Test2->Click();
        return shown;
    }

    ProgramDir dir{ProgramDir::Shipped};
};

// The program goes on: the student signs out as ever.
void SignsOut()
{
    auto script = Arm({expectMessage(QStringLiteral("Boli ste úspešne odhlásený"), IDOK)});
    FMain->Odhlsi1->Click();
    EXPECT_TRUE(FMain->Visible());
}

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table file that vanishes during a run: deleted, or replaced by another.
struct Vanishing {
    const char* name;
    const char* file;
    bool replaced;
    const char* kept;  // the other table of the run, whose rows stay
    int keptRows;
};

void PrintTo(const Vanishing& c, std::ostream* out) { *out << c.name; }

class VanishingTable : public RunningProgram, public ::testing::WithParamInterface<Vanishing> {};

TEST_P(VanishingTable, EndsTheHandInWithTheErrorBoxAndKeepsTheRowsPostedBefore)
{
    const Vanishing c = GetParam();
    const QString file = table(c.file);
    const QString replacement = BuiltProgramDir() + "/DB/" + c.file;
    const QStringList shown = takeTest([&] {
        if (!c.replaced) {
            ASSERT_TRUE(QFile::remove(file));
            return;
        }
        ASSERT_TRUE(QFile::copy(replacement, file + ".new"));
        ASSERT_EQ(::rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()), 0);
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Tabuľka %1: záznam nemožno uložiť: súbor bol medzitým zmazaný alebo nahradený iným")
                                        .arg(QFileInfo(file).completeBaseName().toUpper())))
        << shown[0].toStdString();
    const QString kept = QFileInfo(c.kept).completeBaseName().toUpper();
    EXPECT_EQ(RowsInFile(table(c.kept), kept), c.keptRows);
    if (c.replaced) {
        EXPECT_EQ(Contents(file), Contents(replacement));
    }
    SignsOut();
}

INSTANTIATE_TEST_SUITE_P(DuringARun, VanishingTable,
                         ::testing::Values(Vanishing{"ResultsDeleted", "Vysl.db", false, "TestLog.db", 2},
                                           Vanishing{"ResultsReplaced", "Vysl.db", true, "TestLog.db", 2},
                                           Vanishing{"AnswerLogDeleted", "TestLog.db", false, "Vysl.db", 1},
                                           Vanishing{"AnswerLogReplaced", "TestLog.db", true, "Vysl.db", 1}),
                         [](const ::testing::TestParamInfo<Vanishing>& info) { return std::string(info.param.name); });

// Makes a directory read-only while it lives, for root too: the file system's immutable flag
// where it can be set, else the permission bits, which root passes by.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(QString path) : m_path(std::move(path))
    {
        m_immutable = setImmutable(true);
        if (!m_immutable)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyDirectory()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Whether no file can be made in it now.
    bool Real() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_immutable = false;
};

// No journal can be made beside the tables: the write in progress is refused; once the
// directory may be written again, the next run is stored as ever.
TEST_F(RunningProgram, DatabaseDirectoryMadeReadOnlyDuringARun)
{
    std::optional<ReadOnlyDirectory> readOnly;
    bool real = false;
    const QStringList shown = takeTest([&] {
        readOnly.emplace(dir.DbPath());
        real = readOnly->Real();
    });
    readOnly.reset();
    if (!real)
        GTEST_SKIP() << "the tests run as root on a file system without the immutable flag: no directory is read-only to root";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Tabuľka TESTLOG: záznam nemožno uložiť:")) << shown[0].toStdString();
    EXPECT_EQ(RowsInFile(table("TestLog.db"), "TESTLOG"), 2);
    EXPECT_EQ(RowsInFile(table("Vysl.db"), "VYSL"), 1);

    // No error now: the run ends in the offer to show its result.
    EXPECT_EQ(takeTest([] {}), QStringList{QStringLiteral("FResultConfirm")});
    EXPECT_EQ(RowsInFile(table("TestLog.db"), "TESTLOG"), 4);
    EXPECT_EQ(RowsInFile(table("Vysl.db"), "VYSL"), 2);
    SignsOut();
}

}  // namespace
