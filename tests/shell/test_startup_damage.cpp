#include "core/Tables.h"
#include "platform/db/Database.h"
#include "platform/db/Storage.h"
#include "support/ProgramDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

// The program started in a child process (tests/child/start_child.cpp) from a program
// directory whose tables are damaged one at a time: it ends with exit code 1 after one
// message that names the file, and leaves every file of DB as it was.

namespace {

constexpr uid_t Nobody = 65534;
// The exit code of a child that could not become the user nobody (or nobody cannot run it).
constexpr int CannotRunAsNobody = 125;
#define SKIP_UNLESS_RUN_AS_NOBODY(start)                                                                          \
    if ((start).exitCode == CannotRunAsNobody)                                                                    \
    GTEST_SKIP() << "the tests run as root, and the program cannot be started as the user nobody, for whom alone " \
                    "a read-only file is read-only"

QString Base(const TTableDef& def) { return QFileInfo(def.File).completeBaseName(); }

// Every entry below the directory with a checksum of its contents.
QMap<QString, QByteArray> Snapshot(const QString& directory)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The connection's own file holds no data; opening the tables may create it.
        if (it.fileName() == QLatin1String(TDatabase::MainFileName))
            continue;
        QByteArray sum = "directory";
        if (!it.fileInfo().isDir()) {
            QFile file(path);
            sum = file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                                                 : QByteArray("unreadable");
        }
        entries.insert(QDir(directory).relativeFilePath(path), sum);
    }
    return entries;
}

struct Start {
    int exitCode = -1;
    bool crashed = false;
    QStringList messages;
    QString errors;
};

// Starts the program from the directory in a child process. A read-only start runs the child
// as the user nobody when the tests run as root (for whom no permission bit counts), so that
// root's files are read-only to it as they are to any user.
Start StartProgram(const ProgramDir& dir, bool readOnly = false)
{
    QProcess child;
    child.setProgram(QStringLiteral(TORVA_START_CHILD));
    child.setArguments({dir.File(QStringLiteral("torva"))});
    if (readOnly && ::geteuid() == 0)
        child.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(CannotRunAsNobody);
        });
    child.start();
    Start start;
    if (!child.waitForStarted(60000)) {
        if (readOnly && ::geteuid() == 0)
            start.exitCode = CannotRunAsNobody;
        else
            ADD_FAILURE() << "the start did not begin: " << child.errorString().toStdString();
        return start;
    }
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the start did not end";
        return start;
    }
    start.crashed = child.exitStatus() != QProcess::NormalExit;
    start.exitCode = child.exitCode();
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("MESSAGE ")) || line.startsWith(QLatin1String("FORM ")))
            start.messages << line.section(QLatin1Char(' '), 1);
    start.errors = QString::fromUtf8(child.readAllStandardError());
    return start;
}

// Makes the database directory and its files read-only, and hands them back when it goes.
class ReadOnlyDb {
public:
    explicit ReadOnlyDb(const ProgramDir& dir) : m_dir(dir)
    {
        // The user nobody must reach the program directory at all.
        QFile::setPermissions(dir.Path(), QFile::permissions(dir.Path()) | QFile::ReadOther | QFile::ExeOther
                                              | QFile::ReadGroup | QFile::ExeGroup);
        for (const QString& name : QDir(dir.DbPath()).entryList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(dir.DbPath() + '/' + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(dir.DbPath(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                | QFile::ReadOther | QFile::ExeOther);
    }
    ~ReadOnlyDb()
    {
        QFile::setPermissions(m_dir.DbPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString& name : QDir(m_dir.DbPath()).entryList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(m_dir.DbPath() + '/' + name, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    const ProgramDir& m_dir;
};

// A table file of SQLite written anew from statements.
void WriteSqliteFile(const QString& file, const QStringList& statements)
{
    QFile::remove(file);
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const QString& statement : statements)
        db.exec(statement.toStdString());
}

// The table's column list as the program declares it, with one field changed or left out.
QString Columns(const TTableDef& def, const std::function<QString(const TFieldDef&, const QString&)>& change = {})
{
    QStringList columns;
    for (const TFieldDef& field : def.Fields) {
        const QString declared = storage::Declaration(field, def.Keyed && field.Name == "IDX");
        const QString column = change ? change(field, declared) : declared;
        if (!column.isEmpty())
            columns << column;
    }
    return columns.join(", ");
}

void Resize(const QString& file, qint64 size)
{
    QFile table(file);
    ASSERT_TRUE(table.resize(size));
}

// Leaves an unfinished write beside the file, as a program that died in the middle of one
// would: the file and its journal as they stood before the rollback.
void LeaveHotJournal(const QString& file, const TTableDef& def)
{
    const QString work = file + ".work";
    ASSERT_TRUE(QFile::copy(file, work));
    {
        SQLite::Database db(work.toStdString(), SQLite::OPEN_READWRITE);
        // A small cache spills the write into the file before the commit, journal synced.
        db.exec("PRAGMA cache_size = 10");
        db.exec("BEGIN");
        db.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) "
                               "INSERT INTO \"%1\" (\"IDX\", \"%2\") SELECT 100000 + x, randomblob(300) FROM n")
                    .arg(def.Name, def.Fields[1].Name)
                    .toStdString());
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::copy(work, file));
        ASSERT_TRUE(QFile::copy(work + "-journal", file + "-journal"));
        db.exec("ROLLBACK");
    }
    QFile::remove(work);
}

struct Damage {
    const char* name;   // in the test's name
    const char* shown;  // what the message says is wrong
    bool readOnly;      // the database directory is read-only to the program
    void (*apply)(const QString& file, const TTableDef& def);
};

const Damage Damages[] = {
    {"ZeroBytes", "prázdny", false, [](const QString& file, const TTableDef&) { Resize(file, 0); }},
    {"CutInHalf", "poškodený", false, [](const QString& file, const TTableDef&) { Resize(file, QFileInfo(file).size() / 2); }},
    {"Garbage", "nie je databáza", false,
     [](const QString& file, const TTableDef&) {
         QFile table(file);
         ASSERT_TRUE(table.open(QIODevice::ReadWrite));
         QByteArray garbage(int(table.size()), '\0');
         QRandomGenerator random(7);
         for (char& c : garbage)
             c = char(random.bounded(256));
         table.write(garbage);
     }},
    {"Deleted", "chýba", false, [](const QString& file, const TTableDef&) { ASSERT_TRUE(QFile::remove(file)); }},
    {"DirectoryInItsPlace", "adresár", false,
     [](const QString& file, const TTableDef&) {
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QDir().mkdir(file));
     }},
    {"TooFewFields", "chýba pole", false,
     [](const QString& file, const TTableDef& def) {
         const QString last = def.Fields.back().Name;
         WriteSqliteFile(file, {QStringLiteral("CREATE TABLE \"%1\" (%2)")
                                    .arg(def.Name, Columns(def, [&](const TFieldDef& f, const QString& d) {
                                             return f.Name == last ? QString() : d;
                                         }))});
     }},
    {"FieldOfAnotherKind", "má byť", false,
     [](const QString& file, const TTableDef& def) {
         const TFieldDef last = def.Fields.back();
         const TFieldDef other{last.Name, last.DataType == TFieldType::ftString ? TFieldType::ftInteger : TFieldType::ftString, 20};
         WriteSqliteFile(file, {QStringLiteral("CREATE TABLE \"%1\" (%2)")
                                    .arg(def.Name, Columns(def, [&](const TFieldDef& f, const QString& d) {
                                             return f.Name == last.Name ? storage::Declaration(other, false) : d;
                                         }))});
     }},
    {"TextKey", "pole IDX má byť celé číslo", false,
     [](const QString& file, const TTableDef& def) {
         WriteSqliteFile(file, {QStringLiteral("CREATE TABLE \"%1\" (%2)")
                                    .arg(def.Name, Columns(def, [](const TFieldDef& f, const QString& d) {
                                             return f.Name == "IDX" ? QStringLiteral("\"IDX\" TEXT PRIMARY KEY") : d;
                                         }))});
     }},
    {"ViewInPlaceOfTheTable", "pohľad", false,
     [](const QString& file, const TTableDef& def) {
         WriteSqliteFile(file, {QStringLiteral("CREATE TABLE \"%1_DATA\" (%2)").arg(def.Name, Columns(def)),
                                QStringLiteral("CREATE VIEW \"%1\" AS SELECT * FROM \"%1_DATA\"").arg(def.Name)});
     }},
    {"HotJournalInAReadOnlyDirectory", "len na čítanie", true, LeaveHotJournal},
};

struct DamageCase {
    const Damage* damage;
    const TTableDef* table;
};

std::string CaseName(const DamageCase& c) { return std::string(c.damage->name) + "_" + Base(*c.table).toStdString(); }

// The case as test listings show it.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << CaseName(c); }

// Each damage to each table file.
std::vector<DamageCase> AllCases()
{
    std::vector<DamageCase> all;
    for (const Damage& damage : Damages)
        for (const TTableDef* table : tables::All())
            all.push_back({&damage, table});
    return all;
}

class DamagedTable : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTable, EndsTheStartWithOneMessageNamingTheFileAndChangesNothing)
{
    const auto [damage, def] = GetParam();
    ProgramDir dir(ProgramDir::Shipped);
    const QString file = dir.DbPath() + '/' + def->File;
    damage->apply(file, *def);
    if (HasFatalFailure())
        return;
    std::optional<ReadOnlyDb> readOnly;
    if (damage->readOnly)
        readOnly.emplace(dir);
    const auto before = Snapshot(dir.DbPath());

    const Start start = StartProgram(dir, damage->readOnly);
    SKIP_UNLESS_RUN_AS_NOBODY(start);
    EXPECT_FALSE(start.crashed) << start.errors.toStdString();
    EXPECT_EQ(start.exitCode, 1) << start.errors.toStdString();
    ASSERT_EQ(start.messages.size(), 1) << start.messages.join(" | ").toStdString();
    EXPECT_TRUE(start.messages[0].contains(file)) << start.messages[0].toStdString();
    EXPECT_TRUE(start.messages[0].contains(QString::fromUtf8(damage->shown))) << start.messages[0].toStdString();
    EXPECT_EQ(Snapshot(dir.DbPath()), before);
}

INSTANTIATE_TEST_SUITE_P(EachTableFile, DamagedTable,
                         ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return CaseName(info.param); });

QByteArray Checksum(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// The program's own opening rolls an unfinished write back where it can.
TEST(Startup, HotJournalInAWritableDirectoryIsRolledBackAndTheProgramStarts)
{
    ProgramDir dir(ProgramDir::Shipped);
    const QString file = dir.DbPath() + "/Vysl.db";
    const QByteArray before = Checksum(file);
    LeaveHotJournal(file, tables::Vysl());
    ASSERT_NE(Checksum(file), before);
    const Start start = StartProgram(dir);
    EXPECT_EQ(start.exitCode, 0) << start.errors.toStdString();
    EXPECT_TRUE(start.messages.isEmpty()) << start.messages.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    EXPECT_EQ(Checksum(file), before);
}

TEST(Startup, ReadOnlyDatabaseDirectoryIsNamed)
{
    ProgramDir dir(ProgramDir::Shipped);
    ReadOnlyDb readOnly(dir);
    const auto before = Snapshot(dir.DbPath());
    const Start start = StartProgram(dir, true);
    SKIP_UNLESS_RUN_AS_NOBODY(start);
    EXPECT_EQ(start.exitCode, 1) << start.errors.toStdString();
    ASSERT_EQ(start.messages.size(), 1) << start.messages.join(" | ").toStdString();
    EXPECT_EQ(start.messages[0], QStringLiteral("Adresár databázy %1 je len na čítanie, program doň potrebuje zapisovať.")
                                     .arg(dir.DbPath()));
    EXPECT_EQ(Snapshot(dir.DbPath()), before);
}

// In a directory the program may write, one table file is read-only to it: the categories,
// which it only reads, do no harm; the students, which it writes, end the start.
TEST(Startup, ReadOnlyTableFileMattersOnlyWhereTheProgramWrites)
{
    for (const TTableDef* def : {&tables::Katg(), &tables::Ziaci()}) {
        ProgramDir dir(ProgramDir::Shipped);
        const QString file = dir.DbPath() + '/' + def->File;
        QFile::setPermissions(dir.Path(), QFile::permissions(dir.Path()) | QFile::ReadOther | QFile::ExeOther);
        if (::geteuid() == 0) {
            // Root's file, the other user's directory and the rest of its files.
            for (const QString& name : QDir(dir.DbPath()).entryList(QDir::Files)) {
                if (name != def->File) {
                    ASSERT_EQ(::chown(QFile::encodeName(dir.DbPath() + '/' + name).constData(), Nobody, Nobody), 0);
                }
            }
            ASSERT_EQ(::chown(QFile::encodeName(dir.DbPath()).constData(), Nobody, Nobody), 0);
        }
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const Start start = StartProgram(dir, true);
        SKIP_UNLESS_RUN_AS_NOBODY(start);
        if (!def->Written) {
            EXPECT_EQ(start.exitCode, 0) << start.errors.toStdString();
            EXPECT_TRUE(start.messages.isEmpty()) << start.messages.join(" | ").toStdString();
            continue;
        }
        EXPECT_EQ(start.exitCode, 1) << start.errors.toStdString();
        ASSERT_EQ(start.messages.size(), 1) << start.messages.join(" | ").toStdString();
        EXPECT_EQ(start.messages[0], QStringLiteral("Tabuľka ZIACI (%1): súbor je len na čítanie, program doň potrebuje zapisovať.").arg(file));
    }
}

// Another program keeps writing the file: the start waits a while, then says so.
TEST(Startup, TableLockedByAnotherProgramIsNamed)
{
    ProgramDir dir(ProgramDir::Shipped);
    const QString file = dir.DbPath() + "/Test.db";
    SQLite::Database other(file.toStdString(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN EXCLUSIVE");
    const Start start = StartProgram(dir);
    other.exec("ROLLBACK");
    EXPECT_EQ(start.exitCode, 1) << start.errors.toStdString();
    ASSERT_EQ(start.messages.size(), 1) << start.messages.join(" | ").toStdString();
    EXPECT_TRUE(start.messages[0].startsWith(QStringLiteral("Tabuľka TEST (%1): súbor je zamknutý").arg(file)))
        << start.messages[0].toStdString();
}

// Damage deep inside a table, in a page that only reading all of it finds, gets past the
// look at start-up and stops a form's creation: the start ends with its message, no crash.
TEST(Startup, DamageThatOnlyAFormFindsEndsTheStartWithoutACrash)
{
    ProgramDir dir(ProgramDir::Shipped);
    const QString file = dir.DbPath() + "/Zluc.db";
    int page = 0;
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 600) "
                "INSERT INTO ZLUC (IDX, KIDX, NAZOV) SELECT 1000 + x, 0, 'zlúčenina ' || x FROM n");
        // A leaf in the middle of the table: neither its first row nor its last.
        SQLite::Statement leaves(db, "SELECT pageno FROM dbstat WHERE name = 'ZLUC' AND pagetype = 'leaf' ORDER BY path");
        std::vector<int> pages;
        while (leaves.executeStep())
            pages.push_back(leaves.getColumn(0).getInt());
        ASSERT_GE(pages.size(), 3u);
        page = pages[pages.size() / 2];
    }
    {
        QFile table(file);
        ASSERT_TRUE(table.open(QIODevice::ReadWrite));
        table.seek(qint64(page - 1) * 4096);
        table.write(QByteArray(4096, '\xee'));
    }
    const auto before = Snapshot(dir.DbPath());
    const Start start = StartProgram(dir);
    EXPECT_FALSE(start.crashed) << start.errors.toStdString();
    EXPECT_EQ(start.exitCode, 1) << start.errors.toStdString();
    ASSERT_FALSE(start.messages.isEmpty());
    EXPECT_TRUE(start.messages[0].contains("poškodený")) << start.messages.join(" | ").toStdString();
    EXPECT_EQ(Snapshot(dir.DbPath()), before);
}

// A table of the program's fields, kinds and key with more beside them is the program's table.
TEST(Startup, FurtherFieldsAndIndexesDoNoHarm)
{
    ProgramDir dir(ProgramDir::Shipped);
    const TTableDef& def = tables::Vysl();
    WriteSqliteFile(dir.DbPath() + '/' + def.File,
                    {QStringLiteral("CREATE TABLE \"%1\" (\"POZNAMKA\" VARCHAR(40), %2, \"TRIEDA\" INTEGER)").arg(def.Name, Columns(def)),
                     QStringLiteral("CREATE INDEX \"%1_TEST\" ON \"%1\" (\"TEST\", \"ZIAK\")").arg(def.Name)});
    const Start start = StartProgram(dir);
    EXPECT_EQ(start.exitCode, 0) << start.errors.toStdString();
    EXPECT_TRUE(start.messages.isEmpty()) << start.messages.join(" | ").toStdString();
}

TEST(Startup, ShippedTablesStartTheProgram)
{
    ProgramDir dir(ProgramDir::Shipped);
    const Start start = StartProgram(dir);
    EXPECT_FALSE(start.crashed) << start.errors.toStdString();
    EXPECT_EQ(start.exitCode, 0) << start.errors.toStdString();
    EXPECT_TRUE(start.messages.isEmpty()) << start.messages.join(" | ").toStdString();
}

}  // namespace
