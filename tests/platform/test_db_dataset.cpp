/*
 * Drives tables, queries, data sources and batch moves through their public calls, on the
 * program's own tables in a directory set up for each test. A typical test opens a set, stores a
 * few rows by append, set fields and post, moves or edits, and then compares what the set reports.
 * Where stored data matters, the set is refreshed or reopened, or a second one is opened, so that
 * the values come from the database and not from the pending record. Row counts and keys are given
 * for tables that start empty, so a row added to the setup changes the expected numbers.
 */
#include "core/Tables.h"
#include "platform/db/BatchMove.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "support/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

// googletest builds a new fixture for each test, so rows stored by one test are not there for the
// next, and several tests can use IDX 1 without a duplicate key.
class DataSetTest : public ::testing::Test {
protected:
    // The tests' tables and queries name no database, so the connection has to stand before the
    // first of them is opened.
    void SetUp() override { dir.Connect(); }

    static void open(TTable& table, const QString& name)
    {
        table.TableName = name;
        table.Open();
    }

    // The IDX must be new in the table: it is the key, and Post throws on a duplicate. Any record
    // the table was editing is left by the Append.
    static void addTest(TTable& table, int idx, const QString& name)
    {
        table.Append();
        table.FieldByName("IDX").SetAsInteger(idx);
        table.FieldByName("NAZOV").SetAsString(name);
        table.Post();
    }

    // A member of the fixture outlives the tables that are local to a test body, so these are
    // destroyed while the directory is still there.
    ProgramDir dir;
};

TEST_F(DataSetTest, EmptyTableStandsAtBothEndsAndReadsZero)
{
    TTable test;
    open(test, "TEST.DB");
    EXPECT_TRUE(test.IsEmpty());
    EXPECT_TRUE(test.Eof());
    EXPECT_TRUE(test.Bof());
    // With no record to stand on, a field reads as zero or null and does not throw.
    EXPECT_EQ(test.FieldByName("IDX").AsInteger(), 0);
    EXPECT_TRUE(test.FieldByName("NAZOV").IsNull());
    test.Last();
    EXPECT_TRUE(test.Eof());
    EXPECT_EQ(test.RecordCount(), 0);
}

TEST_F(DataSetTest, MovesWalkInKeyOrderAndLastStaysAtTheEnd)
{
    TTable test;
    open(test, "test");
    for (int idx : {3, 1, 2})
        addTest(test, idx, QStringLiteral("T%1").arg(idx));
    test.First();
    EXPECT_TRUE(test.Bof());
    QList<int> seen;
    // Reaching the last row does not yet set Eof; only the Next that finds no further row does.
    // That is why 3 is still collected, and why the set stays on it afterwards.
    for (; !test.Eof(); test.Next())
        seen << test.FieldByName("IDX").AsInteger();
    EXPECT_EQ(seen, QList<int>({1, 2, 3}));
    EXPECT_EQ(test.FieldByName("idx").AsInteger(), 3);  // stays on the last record

    // Last reports Eof at once, unlike a walk that arrives on the same row by Next.
    test.Last();
    EXPECT_TRUE(test.Eof());
    EXPECT_TRUE(test.Eof());  // still at the end until it moves
    test.Prior();
    EXPECT_FALSE(test.Eof());
    EXPECT_EQ(test.FieldByName("IDX").AsInteger(), 2);
    // MoveBy returns the steps really made, with their sign. From IDX 2 only one row lies before,
    // so -5 gives -1 and sets Bof; the two steps from IDX 1 then end on IDX 3.
    EXPECT_EQ(test.MoveBy(-5), -1);
    EXPECT_TRUE(test.Bof());
    EXPECT_EQ(test.MoveBy(2), 2);
    EXPECT_EQ(test.FieldByName("IDX").AsInteger(), 3);
    EXPECT_EQ(test.RecordCount(), 3);
}

// Long moves and the rows read for a view go by key ranges; each stops at the ends as the row
// by row walk would, in a table, in a detail's range and in a query.
TEST_F(DataSetTest, LongMovesAndViewReadsStopAtTheEnds)
{
    TTable obs;
    open(obs, "TESTOBS.DB");
    // IDX runs 10, 20, ... 200, and TIDX is 1 for each odd counter. The rows with TIDX 1 are
    // therefore 10, 30, ... 190: ten rows, 20 apart.
    for (int idx = 1; idx <= 20; ++idx) {
        obs.Append();
        obs.FieldByName("IDX").SetAsInteger(idx * 10);
        obs.FieldByName("TIDX").SetAsInteger(idx % 2);
        obs.Post();
    }
    TTable master;
    open(master, "TEST.DB");
    addTest(master, 1, "T1");
    TDataSource masterSource(nullptr, QStringLiteral("DSTest"), &master);
    TTable detail;
    // IndexFieldNames is the detail's field and MasterFields the master's: TIDX is matched with
    // the IDX of the master's row. That row has IDX 1, so the detail shows the ten odd rows.
    detail.IndexFieldNames = QStringLiteral("TIDX");
    detail.MasterFields = QStringLiteral("IDX");
    detail.SetMasterSource(&masterSource);
    open(detail, "TESTOBS.DB");
    TQuery query;
    query.SQL << "SELECT * FROM TESTOBS ORDER BY IDX";
    query.Open();

    struct Case {
        TDataSet* data;
        int rows;  // the set's rows; its n-th row has IDX n * step (from first)
        int first;
        int step;
    };
    for (const Case& c : {Case{&obs, 20, 10, 10}, Case{&detail, 10, 10, 20}, Case{&query, 20, 10, 10}}) {
        SCOPED_TRACE(c.data->DisplayName().toStdString());
        TDataSet& data = *c.data;
        const auto idx = [&] { return data.FieldByName("IDX").AsInteger(); };
        data.First();
        EXPECT_EQ(data.MoveBy(3), 3);
        EXPECT_EQ(idx(), c.first + 3 * c.step);
        // The set stands on its fourth row, so rows - 4 steps are left: 16 in the table and the
        // query, 6 in the detail.
        EXPECT_EQ(data.MoveBy(100), c.rows - 4);
        EXPECT_TRUE(data.Eof());
        EXPECT_EQ(idx(), c.first + (c.rows - 1) * c.step);
        EXPECT_EQ(data.MoveBy(5), 0);
        EXPECT_EQ(data.MoveBy(-4), -4);
        EXPECT_FALSE(data.Eof());
        // Four steps back from the end leave rows - 5 rows before the current one: 15 of 20, or 5
        // of 10.
        EXPECT_EQ(data.MoveBy(-100), -(c.rows - 5));
        EXPECT_TRUE(data.Bof());
        EXPECT_EQ(idx(), c.first);

        // Around the third row: two before it, it and three after; then from either end.
        data.MoveBy(2);
        // The key is only handed back to the set, never compared with a number; the rows are
        // recognised by their IDX.
        const qint64 key = data.CurrentKey();
        const auto keysOf = [&](const std::vector<TDisplayRow>& rows) {
            QList<int> keys;
            for (const TDisplayRow& row : rows)
                keys << row.values[data.FieldByName("IDX").Index()].toInt();
            return keys;
        };
        const int third = c.first + 2 * c.step;
        // The second argument is the most rows to read before the key, the third the most from the
        // key on, with its own row counted. Five are asked for before but only two exist, so the
        // table gives 10, 20, 30, 40, 50, 60 and the detail 10, 30, 50, 70, 90, 110.
        EXPECT_EQ(keysOf(data.ReadRows(key, 5, 4)), QList<int>({third - 2 * c.step, third - c.step, third,
                                                                third + c.step, third + 2 * c.step, third + 3 * c.step}));
        // A key above all rows has nothing from it on, so just the two rows before it come back,
        // in ascending order: 190 and 200 in the table, 170 and 190 in the detail.
        EXPECT_EQ(keysOf(data.ReadRows(std::numeric_limits<qint64>::max(), 2, 5)),
                  QList<int>({c.first + (c.rows - 2) * c.step, c.first + (c.rows - 1) * c.step}));
        EXPECT_EQ(keysOf(data.ReadRows(std::numeric_limits<qint64>::min(), 3, 1)), QList<int>({c.first}));
        EXPECT_EQ(data.CurrentKey(), key);  // reading moved nothing
        qint64 low = 0, high = 0;
        ASSERT_TRUE(data.KeyBounds(low, high));
        EXPECT_LT(low, high);
        // Leaves the third row first, so that GotoKey has to make a real move.
        data.First();
        EXPECT_TRUE(data.GotoKey(key));
        EXPECT_EQ(idx(), third);
        // No row lies above the upper bound; a key that is not found returns false and keeps the
        // current row.
        EXPECT_FALSE(data.GotoKey(high + 1000));
        EXPECT_EQ(idx(), third);
    }
}

TEST_F(DataSetTest, TableNamesResolveWithoutRegardToCase)
{
    // The extension may be left out as well, and field names are matched the same way: the column
    // is VZOREC elsewhere.
    for (const QString& name : {QStringLiteral("ZLUC.DB"), QStringLiteral("zluc.db"), QStringLiteral("Zluc")}) {
        TTable table;
        open(table, name);
        EXPECT_NE(table.FindField("vzorec"), nullptr) << name.toStdString();
    }
}

TEST_F(DataSetTest, MovePostsAChangedRecordAndDropsAnUntouchedNewOne)
{
    TTable test;
    open(test, "TEST.DB");
    addTest(test, 1, "prvý");
    addTest(test, 2, "druhý");
    test.First();
    test.Edit();
    test.FieldByName("NAZOV").SetAsString("zmenený");
    test.Next();  // posts
    EXPECT_EQ(test.State(), TDataSetState::dsBrowse);

    int newRecords = 0;
    // A value set by this handler does not count as typed. Otherwise leaving the new record would
    // post a row 99 and the count below would be 3.
    test.OnNewRecord = [&](TDataSet& ds) {
        ++newRecords;
        ds.FieldByName("IDX").SetAsInteger(99);
    };
    test.Append();
    test.First();  // nothing typed: the new record is dropped
    EXPECT_EQ(newRecords, 1);

    // A second table sees stored rows only, so it proves that Next wrote the change and did not
    // merely keep it in the first table.
    TTable other;
    open(other, "TEST.DB");
    EXPECT_EQ(other.FieldByName("NAZOV").AsString(), "zmenený");
    EXPECT_EQ(other.RecordCount(), 2);
}

TEST_F(DataSetTest, CancelRestoresTheRecordAndFindKeyLooksUpByKey)
{
    TTable test;
    open(test, "TEST.DB");
    for (int idx = 1; idx <= 5; ++idx)
        addTest(test, idx, QStringLiteral("T%1").arg(idx));
    ASSERT_TRUE(test.FindKey(4));
    EXPECT_EQ(test.FieldByName("NAZOV").AsString(), "T4");
    EXPECT_FALSE(test.FindKey(42));
    EXPECT_EQ(test.FieldByName("IDX").AsInteger(), 4);  // no move when nothing is found
    test.Edit();
    test.FieldByName("NAZOV").SetAsString("x");
    test.Cancel();
    EXPECT_EQ(test.FieldByName("NAZOV").AsString(), "T4");

    // Deleting 4 puts the set on the row that follows, 5. Deleting 5 leaves no row after it, so
    // the set falls back to 3.
    test.Delete();
    EXPECT_EQ(test.FieldByName("IDX").AsInteger(), 5);
    test.Delete();
    EXPECT_EQ(test.FieldByName("IDX").AsInteger(), 3);  // the last one gone: back to the one before
    EXPECT_EQ(test.RecordCount(), 3);
}

TEST_F(DataSetTest, StringFieldsKeepAtMostTheirSize)
{
    TTable log;
    open(log, "TESTLOG.DB");
    log.Append();
    log.FieldByName("IDX").SetAsInteger(1);
    // The limit counts characters, not bytes: this letter takes two bytes in UTF-8, and still 128
    // of the 200 are kept.
    log.FieldByName("QUEST").SetAsString(QString(200, QChar(u'č')));
    log.Post();
    log.Close();
    log.Open();
    EXPECT_EQ(log.FieldByName("QUEST").AsString(), QString(128, QChar(u'č')));
}

TEST_F(DataSetTest, SmallIntegerOutOfRangeIsRefused)
{
    TTable log;
    open(log, "TESTLOG.DB");
    log.Append();
    // 40000 is above 32767, the highest 16-bit value, and is refused when it is set, before any
    // Post. The lowest one, -32768, is still accepted.
    EXPECT_THROW(log.FieldByName("HODN").SetAsInteger(40000), EDatabaseError);
    log.FieldByName("HODN").SetAsInteger(-32768);
    EXPECT_EQ(log.FieldByName("HODN").AsInteger(), -32768);
}

TEST_F(DataSetTest, ValuesOfEveryKindRoundTrip)
{
    TTable vysl;
    open(vysl, "VYSL.DB");
    // The 250 milliseconds are part of the comparison, so a store that rounds to whole seconds
    // fails here.
    const QDateTime start(QDate(2026, 12, 31), QTime(8, 15, 30, 250));
    vysl.Append();
    vysl.FieldByName("IDX").SetAsInteger(1);
    vysl.FieldByName("TEST").SetAsInteger(-1);
    vysl.FieldByName("CAS_START").SetAsDateTime(start);
    vysl.Post();
    TTable obs;
    open(obs, "TESTOBS.DB");
    obs.Append();
    obs.FieldByName("IDX").SetAsInteger(1);
    obs.FieldByName("SMERODP").SetAsBoolean(true);
    obs.Post();

    vysl.Close();
    vysl.Open();
    EXPECT_EQ(vysl.FieldByName("TEST").AsInteger(), -1);
    EXPECT_EQ(vysl.FieldByName("CAS_START").AsDateTime(), start);
    EXPECT_TRUE(vysl.FieldByName("CAS_STOP").IsNull());
    obs.Refresh();
    EXPECT_TRUE(obs.FieldByName("SMERODP").AsBoolean());
}

TEST_F(DataSetTest, FieldSettingsAndTextHandlersSurviveReopening)
{
    TTable zluc;
    open(zluc, "ZLUC.DB");
    zluc.Append();
    zluc.FieldByName("IDX").SetAsInteger(1);
    zluc.FieldByName("VZOREC").SetAsString("H2O");
    zluc.Post();
    TField& formula = zluc.FieldByName("VZOREC");
    formula.SetDisplayLabel("Vzorec");
    // DisplayText calls the handler with display true, Text with false. The handler reads
    // AsString, which gives the bare value; the prefixes would otherwise pile up.
    formula.OnGetText = [](TField& f, QString& text, bool display) { text = (display ? "d:" : "e:") + f.AsString(); };
    zluc.Close();
    zluc.Open();
    EXPECT_EQ(zluc.FieldByName("VZOREC").DisplayLabel(), "Vzorec");
    EXPECT_EQ(zluc.FieldByName("VZOREC").DisplayText(), "d:H2O");
    EXPECT_EQ(zluc.FieldByName("VZOREC").Text(), "e:H2O");
}

TEST_F(DataSetTest, DuplicateKeyIsRefusedAndTheRecordStaysPending)
{
    TTable test;
    open(test, "TEST.DB");
    addTest(test, 1, "a");
    test.Append();
    test.FieldByName("IDX").SetAsInteger(1);
    try {
        test.Post();
        FAIL() << "a duplicate key was posted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("TEST")) << e.what();
    }
    // A failed Post keeps the set in dsInsert with its values, so the caller can correct the key
    // and post again, or has to Cancel as here.
    EXPECT_EQ(test.State(), TDataSetState::dsInsert);
    test.Cancel();
    EXPECT_EQ(test.RecordCount(), 1);
}

TEST_F(DataSetTest, QueriesRunAsWrittenAndNameTheAggregateColumn)
{
    TQuery max;
    max.SQL << "SELECT MAX(IDX) FROM ZLUC";
    max.Open();
    // MAX over no rows is null, which NextIdxByMaximum turns into 1 as the first number.
    EXPECT_TRUE(max.FieldByName("MAX of IDX").IsNull());
    EXPECT_EQ(NextIdxByMaximum(max), 1);

    TTable zluc;
    open(zluc, "zluc.db");
    for (int idx : {5, 9}) {
        zluc.Append();
        zluc.FieldByName("IDX").SetAsInteger(idx);
        zluc.FieldByName("KIDX").SetAsInteger(idx == 5 ? 1 : 2);
        zluc.Post();
    }
    // The query was opened while ZLUC was empty, so the helper has to run it again to see 9 and
    // return 10.
    EXPECT_EQ(NextIdxByMaximum(max), 10);
    EXPECT_EQ(max.FieldByName("MAX OF IDX").AsInteger(), 9);

    TQuery byCategory;
    byCategory.SQL << "SELECT * FROM ZLUC WHERE KIDX = :KATG";
    byCategory.ParamByName("KATG").SetAsInteger(2);
    byCategory.Open();
    EXPECT_EQ(byCategory.RecordCount(), 1);
    EXPECT_EQ(byCategory.FieldByName("IDX").AsInteger(), 9);
    EXPECT_EQ(byCategory.FieldByName("VZOREC").Size(), 32);
    EXPECT_THROW(byCategory.ParamByName("NONE"), EDatabaseError);

    // A query finds a row among the rows it read; a value it lacks leaves it where it stood.
    TQuery all;
    all.SQL << "SELECT * FROM ZLUC";
    all.Open();
    EXPECT_TRUE(all.Locate("idx", 9));
    EXPECT_EQ(all.FieldByName("KIDX").AsInteger(), 2);
    EXPECT_FALSE(all.Locate("IDX", 7));
    EXPECT_EQ(all.FieldByName("IDX").AsInteger(), 9);
}

TEST_F(DataSetTest, LiveQueryWritesThroughAndAPlainOneRefusesEdits)
{
    TTable zluc;
    open(zluc, "ZLUC.DB");
    zluc.Append();
    zluc.FieldByName("IDX").SetAsInteger(1);
    zluc.FieldByName("KIDX").SetAsInteger(3);
    zluc.Post();

    TQuery live;
    live.SQL << "SELECT * FROM ZLUC WHERE KIDX = :KATG";
    // Set before Open, as is the parameter. The appended row below carries KIDX 3 too, so it meets
    // the query's own condition.
    live.RequestLive = true;
    live.ParamByName("KATG").SetAsInteger(3);
    live.Open();
    live.Edit();
    live.FieldByName("NAZOV").SetAsString("voda");
    live.Post();
    live.Append();
    live.FieldByName("IDX").SetAsInteger(2);
    live.FieldByName("KIDX").SetAsInteger(3);
    live.Post();
    zluc.Refresh();
    EXPECT_EQ(zluc.FieldByName("NAZOV").AsString(), "voda");
    EXPECT_EQ(zluc.RecordCount(), 2);

    TQuery plain;
    plain.SQL << "SELECT * FROM ZLUC";
    plain.Open();
    // Edit and the new value are accepted on a query that is not live; the refusal comes only with
    // Post.
    plain.Edit();
    plain.FieldByName("NAZOV").SetAsString("x");
    EXPECT_THROW(plain.Post(), EDatabaseError);
}

TEST_F(DataSetTest, DetailFollowsTheMastersCurrentRow)
{
    TTable zluc;
    open(zluc, "ZLUC.DB");
    for (int idx : {1, 2}) {
        zluc.Append();
        zluc.FieldByName("IDX").SetAsInteger(idx);
        zluc.FieldByName("NAZOV").SetAsString(QStringLiteral("Z%1").arg(idx));
        zluc.Post();
    }
    TTable obs;
    open(obs, "TESTOBS.DB");
    // Pairs of question and compound. Compound 7 is not in ZLUC, so the third question leaves the
    // detail empty and gives "-".
    for (auto [idx, compound] : {std::pair{1, 2}, {2, 1}, {3, 7}}) {
        obs.Append();
        obs.FieldByName("IDX").SetAsInteger(idx);
        obs.FieldByName("TIDX").SetAsInteger(1);
        obs.FieldByName("ZIDX").SetAsInteger(compound);
        obs.Post();
    }
    TQuery questions;
    questions.SQL << "SELECT * FROM TESTOBS WHERE TIDX = :TIDX";
    questions.ParamByName("TIDX").SetAsInteger(1);
    TDataSource source;
    source.SetDataSet(&questions);
    TTable detail;
    detail.TableName = "ZLUC.DB";
    detail.IndexFieldNames = "IDX";
    detail.MasterFields = "ZIDX";
    detail.SetMasterSource(&source);
    questions.Open();
    detail.Open();
    QStringList names;
    for (questions.First(); !questions.Eof(); questions.Next())
        names << (detail.IsEmpty() ? QStringLiteral("-") : detail.FieldByName("NAZOV").AsString());
    EXPECT_EQ(names, QStringList({"Z2", "Z1", "-"}));
    // A closed master limits nothing; open again, it limits the detail once more.
    questions.Close();
    EXPECT_EQ(detail.RecordCount(), 2);
    // Row 1 lies outside the range of the first question, whose compound is 2; it can be found
    // only while the master is closed.
    EXPECT_TRUE(detail.FindKey(1));
    questions.Open();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("NAZOV").AsString(), "Z2");
}

TEST_F(DataSetTest, DataSourceTellsMovesAndStates)
{
    TTable test;
    open(test, "TEST.DB");
    addTest(test, 1, "a");
    addTest(test, 2, "b");
    TDataSource source;
    source.SetDataSet(&test);
    int moves = 0, states = 0, fields = 0;
    // Connected after the two rows were added, so the counters see only the moves and edits below.
    QObject::connect(&source, &TDataSource::DataSetChanged, [&] { ++moves; });
    QObject::connect(&source, &TDataSource::StateChanged, [&] { ++states; });
    QObject::connect(&source, &TDataSource::RecordChanged, [&] { ++fields; });
    test.First();
    test.Next();
    EXPECT_EQ(moves, 2);
    test.Edit();
    test.FieldByName("NAZOV").SetAsString("c");
    EXPECT_EQ(fields, 1);
    test.Post();
    EXPECT_EQ(states, 2);  // edit, browse
}

TEST_F(DataSetTest, BatchMoveCopiesIntoANewTableAndMergesBack)
{
    TTable obs;
    open(obs, "TESTOBS.DB");
    for (int idx = 1; idx <= 3; ++idx) {
        obs.Append();
        obs.FieldByName("IDX").SetAsInteger(idx);
        // The third row belongs to test 2, so the query and the copy made from it hold two rows.
        obs.FieldByName("TIDX").SetAsInteger(idx == 3 ? 2 : 1);
        obs.FieldByName("BODY").SetAsInteger(1);
        obs.Post();
    }
    TQuery questions;
    questions.SQL << "SELECT * FROM TESTOBS " << "  WHERE TIDX = :TIDX";
    questions.ParamByName("TIDX").SetAsInteger(1);
    TTable work;
    work.TableName = "TOTmp";
    TBatchMove copy;
    copy.Source = &questions;
    copy.Destination = &work;
    copy.Mode = TBatchMode::batCopy;
    copy.Execute();
    EXPECT_EQ(copy.MovedCount(), 2);
    ASSERT_TRUE(work.Active());
    EXPECT_EQ(work.RecordCount(), 2);

    work.First();
    work.Edit();
    work.FieldByName("BODY").SetAsInteger(5);
    work.Post();
    work.Append();
    work.FieldByName("IDX").SetAsInteger(4);
    work.FieldByName("TIDX").SetAsInteger(1);
    work.Post();
    TBatchMove merge;
    merge.Source = &work;
    merge.Destination = &obs;
    // Rows are matched by key: 1 takes over the changed BODY, 2 stays as it was and 4 is new.
    // Question 3 is not in the work table and is left alone, which makes 4 rows.
    merge.Mode = TBatchMode::batAppendUpdate;
    merge.Execute();
    obs.Refresh();
    EXPECT_EQ(obs.RecordCount(), 4);
    ASSERT_TRUE(obs.FindKey(1));
    EXPECT_EQ(obs.FieldByName("BODY").AsInteger(), 5);
    work.DeleteTable();
    EXPECT_FALSE(work.Exists());
}

// A temporary table is the connection's own, in memory: it makes no file in DB, takes part in
// the connection's transactions, and a file of its name that an earlier program left in DB is
// neither read nor removed.
TEST(TemporaryTable, LivesInMemoryAndLeavesAFileOfItsNameAlone)
{
    // Not a fixture test, because the leftover file has to lie in DB before Connect is called.
    ProgramDir dir;
    const QString leftover = QDir(dir.DbPath()).filePath("TOTmp.db");
    {
        SQLite::Database old(leftover.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec("CREATE TABLE TOTMP (IDX INTEGER)");
        old.exec("INSERT INTO TOTMP VALUES (9)");
    }
    const auto bytes = [&] {
        QFile file(leftover);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    TDatabase& database = dir.Connect();
    // Listed after Connect, so that a difference later can come only from the work with the
    // temporary table.
    const QStringList files = QDir(dir.DbPath()).entryList(QDir::Files);

    TTable work("TOTmp");
    work.Temporary = true;
    // The leftover file does not count as the table: it neither exists nor opens until
    // CreateTable.
    EXPECT_FALSE(work.Exists());
    EXPECT_THROW(work.Open(), EDatabaseError);
    work.CreateTable({{"IDX", TFieldType::ftInteger}}, false);
    EXPECT_TRUE(work.Exists());
    work.Open();
    EXPECT_TRUE(work.IsEmpty());
    try {
        // The throw destroys the transaction without a commit, which takes back the posted row.
        // The table itself was created before it and stays.
        TTransaction transaction(database);
        work.Append();
        work.FieldByName("IDX").SetAsInteger(1);
        work.Post();
        throw EDatabaseError("stop");
    } catch (const EDatabaseError&) {
    }
    work.Refresh();
    EXPECT_TRUE(work.IsEmpty());
    work.Append();
    work.FieldByName("IDX").SetAsInteger(2);
    work.Post();
    TQuery highest({"SELECT MAX(IDX) FROM TOTmp"});
    highest.Open();
    // The query finds the temporary table under the plain name; reading the leftover file would
    // give 9.
    EXPECT_EQ(highest.FieldByName("MAX of IDX").AsInteger(), 2);
    highest.Close();
    EXPECT_EQ(QDir(dir.DbPath()).entryList(QDir::Files), files);

    work.DeleteTable();
    EXPECT_FALSE(work.Exists());
    EXPECT_EQ(bytes(), before);
}

TEST_F(DataSetTest, TransactionLeftWithoutCommitWritesNothing)
{
    TDatabase& database = TDatabase::Require("DBCHEM");
    TTable test;
    open(test, "TEST.DB");
    try {
        TTransaction transaction(database);
        addTest(test, 1, "a");
        addTest(test, 2, "b");
        throw EDatabaseError("stop");
    } catch (const EDatabaseError&) {
    }
    // Reopened so that the rows are read from the database; both posts had succeeded inside the
    // transaction.
    test.Close();
    test.Open();
    EXPECT_TRUE(test.IsEmpty());
}

}  // namespace
