#include "core/Tables.h"
#include "install/Uidapi.h"
#include "install/Uinstall.h"
#include "install/Uprogress.h"
#include "install/Usucc.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gauge.h"
#include "support/ModalScript.h"
#include "support/ProgramDir.h"
#include "support/TableRows.h"

#include <algorithm>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using namespace ModalScript;

namespace {

const QString Program = QStringLiteral("torva");

void WriteScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A distribution directory (with a space in its path, as a disk's label may have) and an
// empty place for the destination, with the installer's forms created as at its start.
class Installer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("disk 1")));
        const ProgramDir shipped(ProgramDir::Shipped);
        for (const QString& name : installfiles::DbFiles())
            ASSERT_TRUE(QFile::copy(shipped.DbPath() + '/' + name, Source(name))) << name.toStdString();
        for (const QString& name : {installfiles::FaceFile, installfiles::FaceLicenceFile, installfiles::HelpFile})
            ASSERT_TRUE(QFile::copy(BuiltProgramDir() + '/' + name, Source(name))) << name.toStdString();
        // The program only has to be a runnable file.
        WriteScript(Source(Program), "exit 0");
        QFile::setPermissions(Source(Program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup);

        CreateInstallForms();
        FInstall->Show();
        setText(*FInstall, "ESrcPath", SourceDir());
        setText(*FInstall, "EDestPath", Dest());
    }
    void TearDown() override { Application().DestroyForms(); }

    QString SourceDir() const { return m_root.filePath(QStringLiteral("disk 1")); }
    QString Source(const QString& name) const { return SourceDir() + '/' + name; }
    QString Dest() const { return m_root.filePath(QStringLiteral("TORVA")); }
    QString Installed(const QString& name) const { return Dest() + '/' + name; }

    void SetEngine(bool on) { FInstall->CBIdApi->setChecked(on); }
    void Install(std::vector<Step> steps)
    {
        auto script = Arm(std::move(steps));
        click(*FInstall, "Button1");
    }

    static Step Success()
    {
        return [](TForm& f) {
            EXPECT_EQ(&f, FSucc);
            EXPECT_EQ(text(f, "Label1"), "Program bol úspešne nainštalovaný.");
            EXPECT_EQ(FProgress->Gauge->Progress(), 100);
            click(f, "BitBtn1");
        };
    }
    static Step DiskPrompt(std::function<void(TForm&)> answer)
    {
        return [answer](TForm& f) {
            EXPECT_EQ(&f, FIdapi);
            EXPECT_EQ(text(f, "Label1"), "Vložte disketu č.2 a stlačte ENTER.");
            answer(f);
        };
    }

    QTemporaryDir m_root;
};

TEST_F(Installer, OffersTheCurrentDirectoryAndTheDefaultDestination)
{
    struct Expected {
        TForm* form;
        const char* caption;
        int width, height;
    };
    for (const Expected& e : {Expected{FInstall, "Inštalácia programu Ardeko", 427, 146},
                              Expected{FProgress, "Inštálácia programu Ardeko", 368, 96},
                              Expected{FSucc, "Inštalácia programu Ardeko", 288, 106},
                              Expected{FIdapi, "Inštalácia Torva", 331, 91}}) {
        EXPECT_EQ(e.form->Caption(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.form->ClientWidth(), e.width);
        EXPECT_EQ(e.form->ClientHeight(), e.height);
    }
    EXPECT_EQ(Application().MainForm(), FInstall);
    EXPECT_TRUE(FInstall->CBIdApi->isChecked());
    FInstall->Hide();
    FInstall->Show();
    EXPECT_EQ(text(*FInstall, "ESrcPath"), QDir::currentPath());
    EXPECT_EQ(text(*FInstall, "EDestPath"), QDir::homePath() + "/TORVA");
}

// The seven table files of an installed program.
const QStringList InstalledTables{"Katg.db", "Test.db", "TestLog.db", "TestObs.db", "Vysl.db", "Ziaci.db", "Zluc.db"};

// The files below dir that the running process holds open.
QStringList OpenFilesBelow(qint64 pid, const QString& dir)
{
    QStringList open;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (target.startsWith(dir + '/'))
            open << QFileInfo(target).fileName();
    }
    return open;
}

// Starts the installed program from workDir in a child process and waits until it holds every
// table open and has written its face resource, as a program does that has come up on its
// tables; a start that fails shows its message box instead and never gets so far. The program
// is then ended. Returns whether it got there while still running.
bool StartsOnItsTables(const QString& programDir, const QString& workDir)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The face is copied into the user's font directory: keep it in the test's directory.
    env.insert(QStringLiteral("XDG_DATA_HOME"), workDir + QStringLiteral("/data"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.start(programDir + '/' + Program, {});
    if (!process.waitForStarted(10000))
        return false;
    const QString db = QFileInfo(programDir + QStringLiteral("/DB")).canonicalFilePath();
    const QDeadlineTimer deadline(30000);
    bool up = false;
    while (!up && process.state() == QProcess::Running && !deadline.hasExpired()) {
        const QStringList open = OpenFilesBelow(process.processId(), db);
        up = QFileInfo(programDir + QStringLiteral("/cearidx.fot")).isFile()
             && std::all_of(InstalledTables.begin(), InstalledTables.end(),
                            [&](const QString& table) { return open.contains(table); });
        if (!up)
            QThread::msleep(20);
    }
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    return up && running;
}

// Trailing slashes of the source go; the destination is used as typed.
TEST_F(Installer, LaysOutAProgramDirectoryThatTheProgramStartsFrom)
{
    // The real program this time, not the stand-in.
    ASSERT_TRUE(QFile::remove(Source(Program)));
    ASSERT_TRUE(QFile::copy(BuiltProgramDir() + '/' + Program, Source(Program)));
    SetEngine(false);
    setText(*FInstall, "ESrcPath", SourceDir() + "//");
    setText(*FInstall, "EDestPath", Dest() + "/");
    QList<int> shown;
    QObject::connect(FProgress->Gauge, &QProgressBar::valueChanged, [&](int value) { shown << value; });
    Install({Success()});
    EXPECT_EQ(shown, (QList<int>{11, 22, 34, 45, 57, 68, 80, 98, 100}));
    EXPECT_FALSE(FInstall->Visible());

    // Started from another directory, as a user would, it finds everything below its own.
    EXPECT_TRUE(StartsOnItsTables(Dest(), m_root.path()));
}

TEST_F(Installer, ReplacesAnEarlierInstallation)
{
    SetEngine(false);
    ASSERT_TRUE(QDir().mkpath(Dest() + "/DB"));
    WriteScript(Installed(Program), "exit 1");
    Install({Success()});
    QFile installed(Installed(Program));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installed.readAll().contains("exit 0"));
}

TEST_F(Installer, InstallingIntoTheSourceLeavesItsFilesIntact)
{
    SetEngine(false);
    const QByteArray tables = [&] {
        QFile file(Source("Zluc.db"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(tables.isEmpty());
    setText(*FInstall, "EDestPath", SourceDir());
    Install({Success()});
    QFile program(Source(Program)), copied(Source("DB/Zluc.db"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_TRUE(program.readAll().contains("exit 0"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), tables);
}

TEST_F(Installer, ProgressOutsideItsRangeLeavesTheGauge)
{
    for (auto [set, shown] : {std::pair{40, 40}, {101, 40}, {-1, 40}, {100, 100}, {0, 0}}) {
        FProgress->SetPercent(short(set));
        EXPECT_EQ(FProgress->Gauge->Progress(), shown) << set;
    }
}

// The build's distribution directory holds what the program needs to start, and the installer
// copies each of those files.
TEST(Distribution, HoldsWhatTheInstallerCopies)
{
    using namespace installfiles;
    const QStringList& tables = InstalledTables;
    const QStringList beside{"torva", "cearidx.ttf", "Zluc.hlp"};
    const QString dist = BuiltProgramDir() + QStringLiteral("/../dist/");
    for (const QString& name : tables + beside)
        EXPECT_TRUE(QFileInfo(dist + name).isFile()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dist + "torva").isExecutable());
    EXPECT_TRUE(QFileInfo(dist + SetupProgram).isExecutable());
    for (const QString& name : tables)
        EXPECT_TRUE(DbFiles().contains(name)) << name.toStdString();
    EXPECT_EQ((QStringList{ProgramFile, FaceFile, HelpFile}), beside);
}

// A missing file is found before anything is written, and the installer waits for another try.
TEST_F(Installer, MissingSourceFileInstallsNothing)
{
    SetEngine(false);
    for (const QString& name : {QStringLiteral("Zluc.db"), installfiles::HelpFile}) {
        QFile::rename(Source(name), Source(name) + ".old");
        Install({expectMessage(QStringLiteral("Súbor %1 sa v zdrojovom adresári nenašiel.\nNič nebolo nainštalované.")
                                   .arg(Source(name)),
                               IDOK)});
        EXPECT_FALSE(QFileInfo::exists(Dest()));
        EXPECT_TRUE(FInstall->Visible());
        EXPECT_FALSE(FProgress->Visible());
        QFile::rename(Source(name) + ".old", Source(name));
    }
}

TEST_F(Installer, DestinationThatCannotBeCreatedIsReported)
{
    SetEngine(false);
    WriteScript(m_root.filePath("file"), "");
    const QString dest = m_root.filePath("file/TORVA");
    setText(*FInstall, "EDestPath", dest);
    Install({expectMessage(QStringLiteral("Cieľový adresár %1/DB nemožno vytvoriť.\nNič nebolo nainštalované.").arg(dest), IDOK)});
    EXPECT_TRUE(FInstall->Visible());
    EXPECT_FALSE(FProgress->Visible());
}

// A file that cannot be written stops the installation: no success box.
TEST_F(Installer, FileThatCannotBeWrittenIsReported)
{
    SetEngine(false);
    ASSERT_TRUE(QDir().mkpath(Dest() + "/DB/Test.db"));
    Install({expectMessage(QStringLiteral("Súbor %1 nemožno skopírovať do %2.\nInštalácia nebola dokončená.")
                               .arg(Source("Test.db"), Dest() + "/DB/Test.db"),
                           IDOK)});
    EXPECT_TRUE(FInstall->Visible());
    EXPECT_FALSE(FProgress->Visible());
    EXPECT_FALSE(QFileInfo::exists(Installed(Program)));
}

TEST_F(Installer, EmptyDestinationInstallsNothing)
{
    SetEngine(false);
    // Were the destination taken, the missing table would still keep the root directory clean.
    ASSERT_TRUE(QFile::remove(Source("Zluc.db")));
    setText(*FInstall, "EDestPath", QString());
    Install({expectMessage(QStringLiteral("Cieľový adresár nie je zadaný.\nNič nebolo nainštalované."), IDOK)});
    EXPECT_TRUE(FInstall->Visible());
    EXPECT_FALSE(FProgress->Visible());
}

// Taking the progress window away stops the copies and ends the program: no success box.
TEST_F(Installer, StoppedInstallationIsNotReportedAsSuccess)
{
    SetEngine(false);
    QObject::connect(FProgress->Gauge, &QProgressBar::valueChanged, [](int value) {
        if (value > 0)
            FProgress->Hide();
    });
    Install({});
    EXPECT_FALSE(FInstall->Visible());
    EXPECT_TRUE(QFileInfo(Installed("DB/Katg.db")).isFile());
    EXPECT_FALSE(QFileInfo::exists(Installed("DB/Test.db")));
    EXPECT_FALSE(QFileInfo::exists(Installed(Program)));
}

TEST_F(Installer, CancelEndsTheProgramWithoutWriting)
{
    click(*FInstall, "Button2");
    EXPECT_FALSE(FInstall->Visible());
    EXPECT_FALSE(QFileInfo::exists(Dest()));
}

// With no setup on the disk the prompt comes back until it is cancelled; the program itself
// is installed all the same.
TEST_F(Installer, DiskPromptReturnsUntilCancelledWhenNoSetupIsThere)
{
    Install({DiskPrompt([](TForm& f) { pressKey(f, Qt::Key_Return); }),
             DiskPrompt([](TForm& f) { click(f, "BitBtn1"); }),
             DiskPrompt([](TForm& f) { closeWindow(f); }),
             Success()});
    EXPECT_TRUE(QFileInfo(Installed(Program)).isExecutable());
}

TEST_F(Installer, StartsTheSetupFromTheSourceAndDoesNotWaitForIt)
{
    const QString marker = m_root.filePath("setup ran");
    WriteScript(Source(installfiles::SetupProgram), "touch \"" + marker.toUtf8() + "\"");
    Install({DiskPrompt([](TForm& f) { pressKey(f, Qt::Key_Return); }), Success()});
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST_F(Installer, DiskPromptCancelledAtOnceStartsNothing)
{
    const QString marker = m_root.filePath("setup ran");
    WriteScript(Source(installfiles::SetupProgram), "touch \"" + marker.toUtf8() + "\"");
    Install({DiskPrompt([](TForm& f) { pressKey(f, Qt::Key_Escape); }), Success()});
    EXPECT_FALSE(QFileInfo::exists(marker));
}

}  // namespace

namespace {

// Nothing else comes with the distribution: no file that the database engine keeps beside its
// tables is shipped as if it were one.
TEST(Distribution, ShipsNothingButTheInstallerAndWhatItCopies)
{
    using namespace installfiles;
    const QStringList shipped = DbFiles() + QStringList{ProgramFile, FaceFile, FaceLicenceFile, HelpFile, SetupProgram, "install"};
    for (const QString& name : QDir(BuiltProgramDir() + QStringLiteral("/../dist")).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(shipped.contains(name)) << name.toStdString();
}

// Stores a row into a table of the installed database.
void StoreInstalled(const QString& dbDir, const QString& table, const QVariantMap& values)
{
    TDatabase database;
    database.DatabaseName = QStringLiteral("INSTALLED");
    database.Params << QStringLiteral("PATH=") + dbDir;
    database.Open();
    InsertRow(table, values, database.DatabaseName);
}

// The rows of an installed table file, one field of each.
QStringList InstalledValues(const QString& file, const QString& table, const QString& field)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db, QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY IDX").arg(field, table).toStdString());
    QStringList values;
    while (rows.executeStep())
        values << QString::fromUtf8(rows.getColumn(0).getText());
    return values;
}

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Installing again over an installation the school has used: the program, face and help are
// replaced, the tables with the school's students and results stay, and a table file that is
// missing is laid out from the disk.
TEST_F(Installer, ReinstallingKeepsTheSchoolsTablesAndReplacesTheProgram)
{
    SetEngine(false);
    Install({Success()});
    const QString db = Dest() + QStringLiteral("/DB");
    StoreInstalled(db, QStringLiteral("ZIACI"), {{"IDX", 0}, {"MENO", QStringLiteral("Eva")}, {"PRIEZV", QStringLiteral("Malá")}});
    StoreInstalled(db, QStringLiteral("VYSL"), {{"IDX", 1}, {"TEST", -1}, {"ZIAK", 0}, {"BODY", 7}, {"BODY_ALL", 10}});
    ASSERT_TRUE(QFile::remove(db + QStringLiteral("/Katg.db")));
    ASSERT_TRUE(QFile::remove(Installed(installfiles::HelpFile)));
    WriteScript(Source(Program), "exit 3");

    FInstall->Show();
    setText(*FInstall, "ESrcPath", SourceDir());
    setText(*FInstall, "EDestPath", Dest());
    Install({[](TForm& f) {
        EXPECT_EQ(&f, FSucc);
        EXPECT_EQ(text(f, "Label1"),
                  QStringLiteral("Program bol úspešne nainštalovaný.\nÚdaje školy v DB zostali zachované."));
        click(f, "BitBtn1");
    }});

    EXPECT_TRUE(Contents(Installed(Program)).contains("exit 3"));
    EXPECT_TRUE(QFileInfo(Installed(installfiles::HelpFile)).isFile());
    EXPECT_EQ(InstalledValues(db + "/Ziaci.db", "ZIACI", "MENO"), (QStringList{QStringLiteral("Učiteľ"), QStringLiteral("Eva")}));
    EXPECT_EQ(InstalledValues(db + "/Vysl.db", "VYSL", "BODY"), QStringList{"7"});
    EXPECT_EQ(Contents(db + "/Katg.db"), Contents(Source("Katg.db")));
}

// One run of the installation in a child process: its exit code and what it showed.
std::pair<int, QString> RunInstallation(const QString& source, const QString& dest, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TORVA_INSTALL_CHILD), {source, dest});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The installation switched off right after each of its changes to the destination's DB, then
// run again to its end: every table left by the cut is whole, and at the end every table is
// the shipped one and nothing else lies in DB.
TEST_F(Installer, CutShortAndRunAgainLeavesEveryTableWhole)
{
    const QString db = Dest() + QStringLiteral("/DB");
    const auto ExpectShipped = [&](const QString& dir, const QString& table) {
        const QByteArray installed = Contents(dir + '/' + table);
        EXPECT_TRUE(installed == Contents(Source(table))) << table.toStdString() << ": " << installed.size() << " bytes";
    };
    const QString log = m_root.filePath(QStringLiteral("changes"));
    const auto cutAfter = [&](int change) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TORVA_CUT_SHIM));
        env.insert(QStringLiteral("CUT_DIR"), db);
        if (change == 0)
            env.insert(QStringLiteral("CUT_LOG"), log);
        else
            env.insert(QStringLiteral("CUT_AT"), QString::number(change));
        return env;
    };
    ASSERT_EQ(RunInstallation(SourceDir(), Dest(), cutAfter(0)).first, 0);
    const QStringList changes = QString::fromUtf8(Contents(log)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(changes.isEmpty());
    // A power cut could otherwise leave a table under its name that is shorter than it says.
    for (const QString& change : changes)
        EXPECT_FALSE(change.endsWith(QStringLiteral(" unsynced"))) << change.toStdString();

    QStringList tables = InstalledTables;
    tables.sort();
    const QString installed = QStringLiteral("SUCCESS Program bol úspešne nainštalovaný.");
    for (int change = 1; change <= changes.size(); ++change) {
        SCOPED_TRACE(QStringLiteral("cut after %1: %2").arg(change).arg(changes[change - 1]).toStdString());
        ASSERT_TRUE(QDir(Dest()).removeRecursively());
        ASSERT_EQ(RunInstallation(SourceDir(), Dest(), cutAfter(change)).first, 42);
        bool found = false;
        for (const QString& table : tables)
            if (QFileInfo::exists(db + '/' + table)) {
                found = true;
                ExpectShipped(db, table);
            }

        const auto [exitCode, shown] = RunInstallation(SourceDir(), Dest(), QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(exitCode, 0);
        // Only a table that was there before this run is reported as kept.
        EXPECT_EQ(shown, installed + (found ? QStringLiteral("\\nÚdaje školy v DB zostali zachované.") : QString()) + '\n');
        EXPECT_EQ(QDir(db).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                  tables);
        for (const QString& table : tables)
            ExpectShipped(db, table);
    }
}

}  // namespace
