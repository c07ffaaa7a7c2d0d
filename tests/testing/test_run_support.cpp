/*
 * Builds the shared test database and the forms of a test run, then reads stored rows back as
 * plain structs for comparison. The constructor connects, inserts the rows and only then creates
 * the forms, which are reachable both through the program's globals and through the fixture's
 * owning pointers. The readers open their own table object on each call, so they don't depend on a
 * form's cursor. Confirm and Offer build steps for a modal script, in which the confirmation
 * precedes the offer.
 */
#include "test_run_support.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "testing/Urcform.h"
#include "testing/Utest.h"
#include "testing/Utestc.h"
#include "testing/Uvysl.h"
#include "testing/Uvyslsel.h"

#include "support/ModalScript.h"
#include "support/TableRows.h"

#include <QCoreApplication>

namespace {

template <class T>
FormPtr<T> create(T*& global)
{
    // The global stays unset until DoCreate returns. It is only a second, non-owning pointer: the
    // returned FormPtr destroys the form through TForm::DestroyForm.
    auto* form = new T();
    form->DoCreate();
    global = form;
    return FormPtr<T>(form);
}

}  // namespace

RunTest::RunTest()
{
    dir.Connect();
    for (const Compound& c : Compounds)
        insert("ZLUC.DB", {{"IDX", c.idx}, {"KIDX", 1}, {"VZOREC", c.formula}, {"NAZOV", QString::fromUtf8(c.name)}});
    insert("ZLUC.DB", {{"IDX", LongNameIdx}, {"KIDX", 1}, {"VZOREC", "C60"}, {"NAZOV", longName()}});
    insert("ZIACI.DB", {{"IDX", -1}, {"MENO", QString::fromUtf8("Učiteľ")}});
    insert("ZIACI.DB", {{"IDX", Student}, {"MENO", QString::fromUtf8("Ján")}, {"PRIEZV", QString::fromUtf8("Novák")},
                        {"TRIEDA", "1.A"}});
    insert("TEST.DB", {{"IDX", 1}, {"NAZOV", "Kyseliny a soli"}});
    insert("TEST.DB", {{"IDX", 2}, {"NAZOV", QString::fromUtf8("Prázdny")}});
    insert("TEST.DB", {{"IDX", 3}, {"NAZOV", QString::fromUtf8("Jedna otázka")}});
    // SMERODP false asks for the formula, true for the name. Test 1 owns rows 1, 2 and 4, so its
    // full score is 3 + 2 + 1 = 6; test 3's row lies between them, so a run has to select by TIDX.
    insert("TESTOBS.DB", {{"IDX", 1}, {"TIDX", 1}, {"ZIDX", 1}, {"SMERODP", false}, {"BODY", 3}});
    insert("TESTOBS.DB", {{"IDX", 2}, {"TIDX", 1}, {"ZIDX", 2}, {"SMERODP", true}, {"BODY", 2}});
    insert("TESTOBS.DB", {{"IDX", 3}, {"TIDX", 3}, {"ZIDX", LongNameIdx}, {"SMERODP", false}, {"BODY", 4}});
    insert("TESTOBS.DB", {{"IDX", 4}, {"TIDX", 1}, {"ZIDX", 3}, {"SMERODP", false}, {"BODY", 1}});

    test = create(FTest);
    testConfirm = create(FTestConfirm);
    vyslSel = create(FVyslSel);
    vysl = create(FVysl);
    resultConfirm = create(FResultConfirm);
}

RunTest::~RunTest()
{
    // This body runs before the members are destroyed, so no global outlives its form. The members
    // then go in reverse order of declaration, with dir last.
    FTest = nullptr;
    FTestConfirm = nullptr;
    FVyslSel = nullptr;
    FVysl = nullptr;
    FResultConfirm = nullptr;
}

QString RunTest::longName()
{
    // 5 + 150 = 155 characters.
    return QStringLiteral("oxid ") + QString(150, u'x');
}

void RunTest::addBracketTest()
{
    for (const Compound& c : Bracketed)
        insert("ZLUC.DB", {{"IDX", c.idx}, {"KIDX", 1}, {"VZOREC", c.formula}, {"NAZOV", QString::fromUtf8(c.name)}});
    insert("TEST.DB", {{"IDX", BracketTest}, {"NAZOV", QString::fromUtf8("Zátvorky")}});
    insert("TESTOBS.DB", {{"IDX", 10}, {"TIDX", BracketTest}, {"ZIDX", Bracketed[0].idx}, {"SMERODP", false}, {"BODY", 1}});
    insert("TESTOBS.DB", {{"IDX", 11}, {"TIDX", BracketTest}, {"ZIDX", Bracketed[1].idx}, {"SMERODP", true}, {"BODY", 2}});
    // The second compound is asked again in the other direction, so one formula is both shown and
    // typed.
    insert("TESTOBS.DB", {{"IDX", 12}, {"TIDX", BracketTest}, {"ZIDX", Bracketed[1].idx}, {"SMERODP", false}, {"BODY", 3}});
}

void RunTest::insert(const QString& table, const QVariantMap& values) { InsertRow(table, values); }

std::vector<StoredAnswer> RunTest::answers()
{
    TTable log;
    log.TableName = QStringLiteral("TESTLOG.DB");
    log.Open();
    std::vector<StoredAnswer> rows;
    // The braces fill StoredAnswer by position, so the reads must keep its field order. An empty
    // table gives an empty vector.
    for (log.First(); !log.Eof(); log.Next())
        rows.push_back({log.FieldByName("IDX").AsInteger(), log.FieldByName("TIDX").AsInteger(),
                        log.FieldByName("QUEST").AsString(), log.FieldByName("ODP").AsString(),
                        log.FieldByName("HODN").AsInteger(), log.FieldByName("DIR").AsBoolean(),
                        log.FieldByName("ZIDX").AsInteger()});
    return rows;
}

std::vector<StoredResult> RunTest::results()
{
    TTable vysl;
    vysl.TableName = QStringLiteral("VYSL.DB");
    vysl.Open();
    std::vector<StoredResult> rows;
    for (vysl.First(); !vysl.Eof(); vysl.Next())
        rows.push_back({vysl.FieldByName("IDX").AsInteger(), vysl.FieldByName("TEST").AsInteger(),
                        vysl.FieldByName("ZIAK").AsInteger(), vysl.FieldByName("CAS_START").AsDateTime(),
                        vysl.FieldByName("CAS_STOP").AsDateTime(), vysl.FieldByName("BODY").AsInteger(),
                        vysl.FieldByName("POCSPR").AsInteger(), vysl.FieldByName("BODY_ALL").AsInteger()});
    return rows;
}

void settle()
{
    // Work queued by one pass can run in the next; the fixed count keeps the wait bounded.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString SlovakDateTime(const QDateTime& when) { return when.toString(QStringLiteral("d.M.yyyy H:mm:ss")); }

std::function<void(TForm&)> Confirm(const char* button)
{
    // Only the pointer is captured, so the button name must outlive the step, as a literal does.
    // EXPECT failures don't return, so the click still happens.
    return [button](TForm& f) {
        EXPECT_EQ(f.objectName(), "FTestConfirm");
        EXPECT_EQ(f.Caption(), "Koniec testu");
        EXPECT_EQ(ModalScript::text(f, "Panel1"), "Naozaj chceš \"odozdať test\" ?");
        ModalScript::click(f, button);
    };
}

std::function<void(TForm&)> Offer(const char* button)
{
    return [button](TForm& f) {
        EXPECT_EQ(f.objectName(), "FResultConfirm");
        EXPECT_EQ(f.Caption(), "Výsledky");
        EXPECT_EQ(ModalScript::text(f, "Label1"), "Mám zobraziť výsledky testu teraz ?");
        ModalScript::click(f, button);
    };
}
