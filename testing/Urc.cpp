/*
 * Judges typed answers against stored compounds and turns a finished run into totals. SetDatabase
 * must come first: it names the database for the three data sets and opens the compound table that
 * CheckAnswer searches. EvaluateTest reads a run's answers and compounds into memory, judges each
 * answer, then zeroes the wrong rows and stores the totals. Single answers and whole runs both go
 * through IsRightAnswer, so they follow the same rules.
 */
#include "testing/Urc.h"

#include "core/Ucommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/sys/Cp1250.h"

#include <array>
#include <map>

namespace {

// Lower-case Slovak letters with diacritics, by their code page 1250 codes, and their base letters.
// Capitals, ä, ô and ŕ keep their diacritics.
constexpr struct {
    unsigned char code;
    char base;
} FoldTable[] = {
    {0xE1, 'a'}, {0xE9, 'e'}, {0xED, 'i'}, {0xFD, 'y'}, {0xF3, 'o'}, {0xFA, 'u'}, {0xE8, 'c'},
    {0x9A, 's'}, {0x9D, 't'}, {0x9E, 'z'}, {0xF2, 'n'}, {0xBE, 'l'}, {0xE5, 'l'}, {0xEF, 'd'},
};

// The fold table spread over all 256 codes: 0 where the code keeps its character.
const std::array<char16_t, 256>& foldCodes()
{
    // Built once, on the first call, then shared; entry 0xE1 holds 'a', for example, and codes
    // missing from the fold table stay 0.
    static const std::array<char16_t, 256> codes = [] {
        std::array<char16_t, 256> c{};
        for (const auto& entry : FoldTable)
            c[entry.code] = char16_t(entry.base);
        return c;
    }();
    return codes;
}

// Only a to z: accented capitals and every other character stay as they are.
QString upperAscii(QString text)
{
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return text;
}

}  // namespace

TEvaluate::TEvaluate(QObject* owner)
    : FOwner(owner), FLog(std::make_unique<TQuery>()), FZluc(std::make_unique<TTable>()),
      FVysl(std::make_unique<TTable>())
{
}

TEvaluate::~TEvaluate()
{
    FLog->Close();
    FZluc->Close();
    FVysl->Close();
}

void TEvaluate::SetDatabase(const QString& databaseName)
{
    FLog->DatabaseName = databaseName;
    FZluc->DatabaseName = databaseName;
    FVysl->DatabaseName = databaseName;
    FZluc->TableName = QStringLiteral("zluc.db");
    FZluc->Open();
    // The result table is only named here; EvaluateTest opens it when it needs a row.
    FVysl->TableName = QStringLiteral("Vysl.db");
}

void TEvaluate::OpenLog(const QString& tableName)
{
    FLogTable = tableName;
    // A parameter can stand for a value but not for a table, so the name is joined into the text.
    // The query is only prepared here and reads nothing until it is opened.
    FLog->SQL = QStringList{QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE TIDX = :TEST")};
    FLog->ParamByName(QStringLiteral("TEST")).SetAsInteger(0);
}

void TEvaluate::EvaluateTest(int resultIdx)
{
    // The result row is found before anything is written, so an unknown number changes nothing.
    FVysl->Open();
    if (!FVysl->FindKey(resultIdx))
        throw EDatabaseError(QStringLiteral("Tabuľka VYSL: výsledok číslo %1 neexistuje, test nemožno vyhodnotiť.")
                                 .arg(resultIdx));

    OpenLog(QStringLiteral("Testlog"));
    FLog->Close();
    FLog->ParamByName(QStringLiteral("TEST")).SetAsInteger(resultIdx);

    // The zeros and the totals land together or not at all.
    TTransaction transaction(TDatabase::Require(FVysl->DatabaseName), {FVysl->TableName, FLogTable});
    try {
        FLog->Open();
        qint16 pointsAll = 0;
        qint16 pointsWon = 0;
        qint16 rightAnswers = 0;
        // Rows read in bulk are addressed by column position, so the positions are looked up once
        // before the loop.
        const int idx = FLog->FieldByName(QStringLiteral("IDX")).Index();
        const int points = FLog->FieldByName(QStringLiteral("HODN")).Index();
        const int compound = FLog->FieldByName(QStringLiteral("ZIDX")).Index();
        const int direction = FLog->FieldByName(QStringLiteral("DIR")).Index();
        const int answer = FLog->FieldByName(QStringLiteral("ODP")).Index();
        // The run's compounds in one read, not one look-up per answer.
        TQuery asked({QStringLiteral("SELECT IDX, VZOREC, NAZOV FROM zluc WHERE IDX IN (SELECT ZIDX FROM ") + FLogTable
                      + QStringLiteral(" WHERE TIDX = :TEST)")});
        asked.DatabaseName = FLog->DatabaseName;
        asked.ParamByName(QStringLiteral("TEST")).SetAsInteger(resultIdx);
        asked.Open();
        // Keyed by IDX, so a compound asked several times in the run is held once. The values
        // follow the order of the SELECT list: number, formula, name.
        std::map<int, std::pair<QString, QString>> compounds;
        for (const TDisplayRow& row : asked.ReadRows(0, 0, asked.RecordCount()))
            compounds[row.values[0].toInt()] = {row.values[1].toString(), row.values[2].toString()};
        asked.Close();
        QList<int> wrong;
        for (const TDisplayRow& row : FLog->ReadRows(0, 0, FLog->RecordCount())) {
            const qint16 value = qint16(row.values[points].toInt());
            // The full total is summed from HODN before the update below zeroes the wrong rows.
            // Answers worth 2, 3 and 5 with the second one wrong give 10 in all, 7 won and 2
            // right.
            pointsAll = qint16(pointsAll + value);
            const auto found = compounds.find(row.values[compound].toInt());
            if (found != compounds.end()
                && IsRightAnswer(found->second.first, found->second.second, row.values[direction].toBool(),
                                 row.values[answer].toString())) {
                pointsWon = qint16(pointsWon + value);
                ++rightAnswers;
            } else {
                // An answer whose compound was not found also lands here and loses its points.
                wrong << row.values[idx].toInt();
            }
        }
        // The wrong answers lose their points in one statement.
        if (!wrong.isEmpty()) {
            // One parameter for each wrong row: two of them give ":W0,:W1", and mid(1) later drops
            // the colon to get the parameter's name. An empty list never gets this far, as IN ()
            // is not valid SQL.
            QStringList marks;
            for (int i = 0; i < wrong.size(); ++i)
                marks << QStringLiteral(":W%1").arg(i);
            TQuery zero({QStringLiteral("UPDATE ") + FLogTable + QStringLiteral(" SET HODN = 0 WHERE TIDX = :TEST AND IDX IN (")
                         + marks.join(QLatin1Char(',')) + QStringLiteral(")")});
            zero.DatabaseName = FLog->DatabaseName;
            zero.ParamByName(QStringLiteral("TEST")).SetAsInteger(resultIdx);
            for (int i = 0; i < wrong.size(); ++i)
                zero.ParamByName(marks[i].mid(1)).SetAsInteger(wrong[i]);
            zero.ExecSQL();
        }
        FLog->Close();
        // The cursor still stands on the row that FindKey found at the start, so the totals go
        // into that row.
        FVysl->Edit();
        FVysl->FieldByName(QStringLiteral("BODY_ALL")).SetAsInteger(pointsAll);
        FVysl->FieldByName(QStringLiteral("BODY")).SetAsInteger(pointsWon);
        FVysl->FieldByName(QStringLiteral("POCSPR")).SetAsInteger(rightAnswers);
        FVysl->Post();
        transaction.Commit();
    } catch (...) {
        // The rows in memory no longer match the rolled-back tables.
        FLog->Close();
        FVysl->Close();
        // Passed on, so the caller learns that the run was not scored.
        throw;
    }
}

bool TEvaluate::CheckAnswer(int compoundIdx, bool direction, const QString& answer)
{
    // The search moves the cursor of the compound table, and the fields read below belong to the
    // row it found.
    if (!FZluc->FindKey(compoundIdx))
        return false;
    return IsRightAnswer(FZluc->FieldByName(QStringLiteral("VZOREC")).AsString(),
                         FZluc->FieldByName(QStringLiteral("NAZOV")).AsString(), direction, answer);
}

bool TEvaluate::IsRightAnswer(const QString& formula, const QString& name, bool direction, const QString& answer)
{
    // The typed formula is converted to the stored form and compared exactly, so case and spacing
    // count.
    if (!direction)
        return formula == DisplayToFormula(answer);
    // Folding must come before the capitals: code 0xE8 becomes 'c' and then 'C', matching a plain
    // 'c' or 'C'. In the other order it would end as a small 'c' and miss them.
    return upperAscii(FoldDiacritics(name)) == upperAscii(FoldDiacritics(answer));
}

QString TEvaluate::FoldDiacritics(const QString& text)
{
    const std::array<char16_t, 256>& codes = foldCodes();
    QString result = text;
    for (QChar& c : result) {
        const int code = Cp1250Code(c);
        // A character without a code page 1250 code gives a negative number, which must not be
        // used as an index; it stays as it is.
        if (code >= 0 && codes[size_t(code)] != 0)
            c = QChar(codes[size_t(code)]);
    }
    return result;
}
