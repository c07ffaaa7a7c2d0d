/*
 * Checks that database faults arrive as EDatabaseError with a message naming the directory or
 * table concerned, and that posted rows outlive a killed writer. Apart from the missing-directory
 * case, each test works on the tables of its own ProgramDir. Damage to the files is done before
 * Connect, while the competing lock is taken after it. openError runs one open, append and post
 * and turns the outcome into a string that tests can compare.
 */
#include "core/Tables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "support/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opens a table and returns the message of the error it raised (empty when none).
QString openError(const QString& tableName)
{
    try {
        TTable table;
        table.TableName = tableName;
        table.Open();
        // A table that can be read but not written may open without error, so a row is stored as
        // well.
        table.Append();
        table.FieldByName("IDX").SetAsInteger(1);
        table.Post();
    } catch (const EDatabaseError& e) {
        // Another exception type would escape and fail the calling test.
        return e.Message();
    }
    return {};
}

TEST(DatabaseFaults, MissingDirectoryIsAClearError)
{
    TDatabase database;
    database.DatabaseName = "DBCHEM";
    database.Params << "PATH=/nonexistent/torva/DB";
    try {
        database.Open();
        // Returns from the test at once, so the Connected check runs only after the expected
        // error.
        FAIL() << "connected to a missing directory";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("/nonexistent/torva/DB")) << e.what();
    }
    EXPECT_FALSE(database.Connected());
}

TEST(DatabaseFaults, BrokenTableFilesNameTheTable)
{
    ProgramDir dir;
    QFile::remove(dir.DbPath() + "/Test.db");
    {
        QFile junk(dir.DbPath() + "/Vysl.db");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Lacks the SQLite header, so the file is present but is no database.
        junk.write(QByteArray(4096, 'x'));
    }
    QFile::setPermissions(dir.DbPath() + "/Katg.db", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const bool root = geteuid() == 0;  // root writes read-only files anyway
    dir.Connect();

    struct Case {
        const char* table;
        const char* mentions;
    };
    for (const Case& c : {Case{"TEST.DB", "TEST"}, Case{"VYSL", "VYSL"}, Case{"KATG", "KATG"}}) {
        if (QString(c.table) == "KATG" && root)
            continue;
        const QString message = openError(c.table);
        EXPECT_TRUE(message.contains(c.mentions)) << c.table << ": " << message.toStdString();
    }
    // The intact tables still work beside the broken ones.
    EXPECT_TRUE(openError("ZLUC").isEmpty());
}

TEST(DatabaseFaults, TableLockedByAnotherProgramIsAnErrorNotAHang)
{
    ProgramDir dir;
    dir.Connect();
    SQLite::Database other((dir.DbPath() + "/Test.db").toStdString(), SQLite::OPEN_READWRITE);
    other.exec("PRAGMA locking_mode = EXCLUSIVE");
    other.exec("BEGIN EXCLUSIVE");
    other.exec("INSERT INTO TEST (IDX) VALUES (7)");
    // Caps SQLite's wait for the lock at 100 ms. It is set on the open connection, so it has to
    // follow Connect.
    TDatabase::Require("DBCHEM").Connection().setBusyTimeout(100);
    const QString message = openError("TEST");
    EXPECT_TRUE(message.contains("TEST")) << message.toStdString();
    other.exec("ROLLBACK");
}

// A program killed in the middle of posting loses no row it had posted, and the table opens
// again intact.
TEST(DatabaseFaults, KilledWriterLosesNoPostedRow)
{
    ProgramDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Forks before Connect, because a SQLite connection must not be carried into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        try {
            TDatabase database;
            database.DatabaseName = "WRITER";
            database.Params << "PATH=" + dir.DbPath();
            database.Open();
            TTable log;
            log.DatabaseName = "WRITER";
            log.TableName = "TESTLOG.DB";
            log.Open();
            for (int idx = 1;; ++idx) {
                log.Append();
                log.FieldByName("IDX").SetAsInteger(idx);
                log.FieldByName("QUEST").SetAsString(QString(100, QChar(u'ž')));
                log.Post();
                // Reports the key only after Post has returned, so a number the parent reads
                // stands for a posted row.
                if (write(pipeFds[1], &idx, sizeof idx) != sizeof idx)
                    _exit(3);
            }
        } catch (...) {
            // _exit skips the cleanup inherited from the parent and keeps the child from running
            // on into the remaining tests.
            _exit(2);
        }
    }
    // While the parent held this end open, read would see no end of file if the child died early,
    // and the loop below would hang.
    close(pipeFds[1]);
    int posted = 0;
    while (posted < 40 && read(pipeFds[0], &posted, sizeof posted) == sizeof posted) {
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, and its file locks with it, before the tables are opened
    // here.
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_GE(posted, 40);

    dir.Connect();
    SQLite::Database check((dir.DbPath() + "/TestLog.db").toStdString());
    EXPECT_EQ(check.execAndGet("PRAGMA integrity_check").getString(), "ok");
    TTable log;
    log.TableName = "TESTLOG.DB";
    log.Open();
    // The child may post more rows before the kill lands: 40 may be the last key read while 43
    // rows are stored.
    EXPECT_GE(log.RecordCount(), posted);
    ASSERT_TRUE(log.FindKey(posted));
    EXPECT_EQ(log.FieldByName("QUEST").AsString(), QString(100, QChar(u'ž')));
    log.Append();  // and it takes new rows again
    log.FieldByName("IDX").SetAsInteger(100000);
    log.Post();
}

// A refused post leaves nothing behind that refuses the next one.
TEST(DatabaseFaults, PostAfterARefusedOneSucceeds)
{
    ProgramDir dir;
    dir.Connect();
    TTable test;
    test.TableName = "TEST.DB";
    test.Open();
    test.Append();
    test.FieldByName("IDX").SetAsInteger(1);
    test.Post();
    test.Append();
    test.FieldByName("IDX").SetAsInteger(1);
    // Repeats IDX 1, which the table refuses as a duplicate key.
    EXPECT_THROW(test.Post(), EDatabaseError);
    test.Cancel();
    test.Append();
    test.FieldByName("IDX").SetAsInteger(2);
    test.FieldByName("NAZOV").SetAsString("Druhý");
    EXPECT_NO_THROW(test.Post());
    ASSERT_TRUE(test.FindKey(2));
    EXPECT_EQ(test.FieldByName("NAZOV").AsString(), "Druhý");
}

}  // namespace
