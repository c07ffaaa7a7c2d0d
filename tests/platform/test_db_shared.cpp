// The connection's own file and numbers taken inside the write, for programs sharing a directory.

#include "core/Tables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "support/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(SharedDatabase, MainDatabaseIsAFileOfTheDirectoryThatHoldsNoTable)
{
    ProgramDir dir;
    QFile::remove(QDir(dir.DbPath()).filePath("Dbchem.sqlite"));
    SQLite::Database& connection = dir.Connect().Connection();
    EXPECT_TRUE(QFileInfo(QDir(dir.DbPath()).filePath("Dbchem.sqlite")).isFile());
    EXPECT_EQ(QFileInfo(QString::fromStdString(connection.getFilename())).fileName(), "Dbchem.sqlite");
    EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM main.sqlite_master").getInt(), 0);
    EXPECT_EQ(connection.execAndGet("PRAGMA main.journal_mode").getString(), "delete");
    EXPECT_EQ(connection.execAndGet("PRAGMA main.synchronous").getInt(), 2);  // FULL
    EXPECT_EQ(connection.execAndGet("PRAGMA TESTLOG.journal_mode").getString(), "delete");
    EXPECT_EQ(connection.execAndGet("PRAGMA TESTLOG.synchronous").getInt(), 2);
    // Not a table: only the seven tables are attached.
    EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM pragma_database_list").getInt(), 1 + 7);
}

TEST(SharedDatabase, DirectoryWhereTheMainFileCannotBeMadeIsAClearError)
{
    ProgramDir dir;
    // A directory in its place: nobody, not even root, can open it as a file.
    QFile::remove(QDir(dir.DbPath()).filePath("Dbchem.sqlite"));
    ASSERT_TRUE(QDir(dir.DbPath()).mkdir("Dbchem.sqlite"));
    TDatabase database;
    database.DatabaseName = "DBCHEM";
    database.Params << "PATH=" + dir.DbPath();
    try {
        database.Open();
        FAIL() << "connected without its file";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith("Adresár databázy " + QDir::toNativeSeparators(QDir(dir.DbPath()).absolutePath())))
            << e.what();
        EXPECT_TRUE(e.Message().contains("Dbchem.sqlite")) << e.what();
    }
    EXPECT_FALSE(database.Connected());
}

// Two programs on one directory: the row begun first is numbered only as it is written, above
// the rows that the other program wrote meanwhile, and the hook runs inside that write.
TEST(SharedDatabase, NewKeyIsTakenInsideTheWriteThatStoresTheRow)
{
    ProgramDir dir;
    TDatabase first, second;
    for (auto [database, alias] : {std::pair{&first, "FIRST"}, {&second, "SECOND"}}) {
        database->DatabaseName = alias;
        database->Params << "PATH=" + dir.DbPath();
        database->Open();
    }
    TTable mine("TESTLOG.DB"), whole("TESTLOG.DB");
    mine.DatabaseName = whole.DatabaseName = "FIRST";
    whole.Open();
    bool inWrite = false;
    mine.OnNewKey = [&](TDataSet& dataSet) {
        inWrite = first.InTransaction();
        dataSet.FieldByName("IDX").SetAsInteger(ReadLastIdx(whole) + 1);
    };
    mine.Open();
    mine.Append();
    mine.FieldByName("ODP").SetAsString("moja");

    TTable theirs("TESTLOG.DB");
    theirs.DatabaseName = "SECOND";
    theirs.Open();
    for (int idx : {1, 2}) {
        theirs.Append();
        theirs.FieldByName("IDX").SetAsInteger(idx);
        theirs.FieldByName("ODP").SetAsString("cudzia");
        theirs.Post();
    }

    mine.Post();
    EXPECT_TRUE(inWrite);
    EXPECT_FALSE(first.InTransaction());
    EXPECT_EQ(mine.FieldByName("IDX").AsInteger(), 3);
    theirs.First();
    std::vector<std::pair<int, QString>> rows;
    for (; !theirs.Eof(); theirs.Next())
        rows.emplace_back(theirs.FieldByName("IDX").AsInteger(), theirs.FieldByName("ODP").AsString());
    EXPECT_EQ(rows, (std::vector<std::pair<int, QString>>{{1, "cudzia"}, {2, "cudzia"}, {3, "moja"}}));
}

// Another program holds the write lock for a moment: the post waits for it and then numbers its
// row above the other's, with no error.
TEST(SharedDatabase, PostWaitsForAnotherProgramsWriteInsteadOfFailing)
{
    ProgramDir dir;
    TDatabase& database = dir.Connect();
    TTable log("TESTLOG.DB"), whole("TESTLOG.DB");
    whole.Open();
    log.OnNewKey = [&whole](TDataSet& dataSet) { dataSet.FieldByName("IDX").SetAsInteger(ReadLastIdx(whole) + 1); };
    log.Open();
    std::promise<void> locked;
    std::thread other([&] {
        SQLite::Database connection(QDir(dir.DbPath()).filePath("TestLog.db").toStdString(), SQLite::OPEN_READWRITE);
        connection.exec("BEGIN IMMEDIATE");
        connection.exec("INSERT INTO TESTLOG (IDX, ODP) VALUES (1, 'cudzia')");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        connection.exec("COMMIT");
    });
    locked.get_future().wait();
    log.Append();
    log.FieldByName("ODP").SetAsString("moja");
    EXPECT_NO_THROW(log.Post());
    other.join();
    EXPECT_EQ(log.FieldByName("IDX").AsInteger(), 2);
    EXPECT_FALSE(database.InTransaction());
}

// Reads held together in one read transaction (as at start-up) do not hold back a write made
// meanwhile: the post is stored at once, for other programs too, and the reads go on.
TEST(SharedDatabase, PostAmongHeldReadsIsStoredAtOnce)
{
    ProgramDir dir;
    TDatabase& database = dir.Connect();
    TTable students("ZIACI.DB");
    {
        TReadTransaction reads(database);
        students.Open();
        students.Append();
        students.FieldByName("IDX").SetAsInteger(5);
        students.FieldByName("MENO").SetAsString("Eva");
        students.Post();
        SQLite::Database other(QDir(dir.DbPath()).filePath("Ziaci.db").toStdString(), SQLite::OPEN_READONLY);
        EXPECT_EQ(other.execAndGet("SELECT MENO FROM ZIACI WHERE IDX = 5").getString(), "Eva");
        EXPECT_TRUE(students.FindKey(5));
        EXPECT_FALSE(database.InTransaction());
    }
    students.Close();
}

}  // namespace
