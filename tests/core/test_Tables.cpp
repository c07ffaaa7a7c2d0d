/*
 * Checks how the next record number is derived and what the shipped tables contain. Each test sets
 * up a program directory, connects it as the database and then works on its tables through TTable
 * and TQuery. The next number comes either from a MAX(IDX) query or from the last record of an
 * open table, and both ways are tried on empty and on filled tables.
 */
#include "core/Tables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "support/ProgramDir.h"

#include <gtest/gtest.h>

namespace {

void append(TTable& table, int idx)
{
    table.Append();
    table.FieldByName("IDX").SetAsInteger(idx);
    table.Post();
}

TEST(Numbering, EmptyTablesNumberFromOne)
{
    ProgramDir dir;
    dir.Connect();
    for (const char* name : {"TEST", "ZLUC", "TestObs"}) {
        TQuery query;
        // MAX over no rows is NULL in SQL; it has to count as 0 for the first number to be 1.
        query.SQL << QStringLiteral("SELECT MAX(IDX) FROM %1").arg(name);
        EXPECT_EQ(NextIdxByMaximum(query), 1) << name;
    }
    for (const char* name : {"VYSL.DB", "TESTLOG.DB"}) {
        TTable table;
        table.TableName = name;
        table.Open();
        EXPECT_EQ(ReadLastIdx(table) + 1, 1) << name;
        EXPECT_EQ(table.Tag, 0);
    }
}

TEST(Numbering, MaximumQuerySeesRowsPostedSinceItLastRan)
{
    ProgramDir dir;
    dir.Connect();
    TQuery query;
    query.SQL << "SELECT MAX(IDX) FROM TEST";
    TTable test;
    test.TableName = "TEST.DB";
    test.Open();
    EXPECT_EQ(NextIdxByMaximum(query), 1);
    append(test, 1);
    append(test, 7);
    // The same query object already ran before the two posts, so a result kept from that run would
    // give 1 again. The maximum is now 7, which makes the next number 8.
    EXPECT_EQ(NextIdxByMaximum(query), 8);
}

TEST(Numbering, FirstStudentBesideTheTeacherIsZero)
{
    ProgramDir dir(ProgramDir::Shipped);
    dir.Connect();
    TQuery query;
    query.SQL << "SELECT MAX(IDX) FROM ZIACI";
    // The shipped ZIACI holds one record, numbered -1. The maximum plus one is therefore 0, not
    // the 1 that an empty table gives.
    EXPECT_EQ(NextStudentIdxByMaximum(query), 0);
}

TEST(Numbering, CompoundNumbersStopAt32767)
{
    ProgramDir dir;
    dir.Connect();
    TTable zluc;
    zluc.TableName = "ZLUC.DB";
    zluc.Open();
    // 32767 is the largest signed 16-bit value. After 32766 one number is left; once that is
    // taken, the call throws instead of returning 32768.
    append(zluc, 32766);
    TQuery query;
    query.SQL << "SELECT MAX(IDX) FROM ZLUC";
    EXPECT_EQ(NextCompoundIdx(query), 32767);
    append(zluc, 32767);
    EXPECT_THROW(NextCompoundIdx(query), EDatabaseError);
    EXPECT_EQ(zluc.RecordCount(), 2);
}

TEST(Numbering, LastRecordNumberingFollowsTheKeyNotTheWritingOrder)
{
    ProgramDir dir;
    dir.Connect();
    TTable log;
    log.TableName = "TESTLOG.DB";
    log.Open();
    for (int idx : {5, 2, 9, 3})
        append(log, idx);
    // The record written last is 3, but the last one in key order is 9.
    EXPECT_EQ(ReadLastIdx(log), 9);
    // Reading the last number moves the cursor: the table is left at its end, not on the record
    // where it stood before.
    EXPECT_TRUE(log.Eof());
}

TEST(ShippedTables, CategoriesAndCompoundsAsTheReferenceListsThem)
{
    ProgramDir dir(ProgramDir::Shipped);
    dir.Connect();
    TTable katg;
    katg.TableName = "KATG.DB";
    katg.Open();
    QStringList categories;
    int expected = 0;
    for (; !katg.Eof(); katg.Next()) {
        // Category numbers run from 0 without gaps in the order the table is walked, so a number
        // is also a position.
        EXPECT_EQ(katg.FieldByName("IDX").AsInteger(), expected++);
        categories << katg.FieldByName("MENO").AsString();
    }
    EXPECT_EQ(categories.value(0), "Všetky zlúčeniny");
    EXPECT_EQ(categories.value(1), "Oxidy");
    EXPECT_EQ(categories.size(), 9);

    TTable zluc;
    zluc.TableName = "ZLUC.DB";
    zluc.Open();
    EXPECT_EQ(zluc.RecordCount(), 160);
    EXPECT_EQ(zluc.FieldByName("IDX").AsInteger(), 1);
    EXPECT_EQ(zluc.FieldByName("VZOREC").AsString(), "Na2O");
    EXPECT_EQ(zluc.FieldByName("NAZOV").AsString(), "oxid sodný");
    EXPECT_EQ(zluc.FieldByName("KIDX").AsInteger(), 1);
    EXPECT_EQ(zluc.FieldByName("X1").AsInteger(), 1);
    EXPECT_EQ(zluc.FieldByName("X2").AsInteger(), -2);
    EXPECT_TRUE(zluc.FieldByName("X3").IsNull());  // empty in the list: stored empty, not 0
    zluc.Last();
    EXPECT_EQ(zluc.FieldByName("IDX").AsInteger(), 160);
    EXPECT_EQ(zluc.FieldByName("KIDX").AsInteger(), 8);

    TTable ziaci;
    ziaci.TableName = "ZIACI.DB";
    ziaci.Open();
    EXPECT_EQ(ziaci.RecordCount(), 1);
    EXPECT_EQ(ziaci.FieldByName("IDX").AsInteger(), -1);
    EXPECT_EQ(ziaci.FieldByName("HESLO").AsString(), "");

    for (const char* empty : {"TEST", "TESTOBS", "VYSL", "TESTLOG"}) {
        TTable table;
        table.TableName = empty;
        table.Open();
        EXPECT_TRUE(table.IsEmpty()) << empty;
    }
}

}  // namespace
