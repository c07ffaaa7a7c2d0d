// Writes the shipped tables from the text sources: maketables <source dir> <database dir>.

#include "core/Tables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// The rows of a tab-separated file with a header line.
QList<QStringList> readRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDatabaseError(QStringLiteral("Súbor %1 nemožno čítať.").arg(path));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QList<QStringList> rows;
    // The header line is read and dropped; columns are taken by position, not by name.
    in.readLine();
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.trimmed().isEmpty())
            rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

// Makes blank text a null field, so "no value" stays distinct from an entered one; other text is
// stored trimmed.
void setOrNull(TField& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        field.Clear();
    else
        field.SetAsString(text.trimmed());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: maketables <source dir> <database dir>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    try {
        // Everything already in the target directory is deleted, so it must hold nothing but a
        // previous output.
        QDir(target).removeRecursively();
        tables::CreateEmptyDatabase(target);
        TDatabase database;
        database.DatabaseName = QStringLiteral("MAKETABLES");
        database.Params << QStringLiteral("PATH=") + target;
        database.Open();
        TTable katg, zluc, ziaci;
        for (auto [table, def] : {std::pair{&katg, &tables::Katg()}, {&zluc, &tables::Zluc()}, {&ziaci, &tables::Ziaci()}}) {
            table->DatabaseName = database.DatabaseName;
            table->TableName = def->File;
            table->Open();
        }
        // Declared after the database and the tables, so it ends before they do. An exception in
        // either loop below skips the Commit.
        TTransaction transaction(database);

        // Number 0 is the row for all compounds; the real categories count from 1.
        katg.Append();
        katg.FieldByName("IDX").SetAsInteger(0);
        katg.FieldByName("MENO").SetAsString(QStringLiteral("Všetky zlúčeniny"));
        katg.Post();
        QStringList categories;
        int compound = 0;
        for (const QStringList& row : readRows(source + "/compounds.tsv")) {
            if (row.size() < 3)
                throw EDatabaseError(QStringLiteral("compounds.tsv: riadok %1 je neúplný.").arg(compound + 2));
            // A category is added when its first compound appears, so the order of compounds.tsv
            // decides the numbers.
            if (!categories.contains(row[0])) {
                categories << row[0];
                katg.Append();
                katg.FieldByName("IDX").SetAsInteger(int(categories.size()));
                katg.FieldByName("MENO").SetAsString(row[0]);
                katg.Post();
            }
            zluc.Append();
            zluc.FieldByName("IDX").SetAsInteger(++compound);
            // indexOf counts from 0 and category numbers from 1: the second name has index 1 and
            // number 2, the same number its KATG row got from categories.size().
            zluc.FieldByName("KIDX").SetAsInteger(int(categories.indexOf(row[0])) + 1);
            zluc.FieldByName("VZOREC").SetAsString(row[1]);
            zluc.FieldByName("NAZOV").SetAsString(row[2]);
            // Columns 3 to 5 are optional: value() gives an empty string past the end of a short
            // row, which setOrNull turns into null.
            for (int x = 0; x < 3; ++x)
                setOrNull(zluc.FieldByName(QStringLiteral("X%1").arg(x + 1)), row.value(3 + x));
            zluc.Post();
        }
        for (const QStringList& row : readRows(source + "/ziaci.tsv")) {
            ziaci.Append();
            // The order of these names is the column order expected in ziaci.tsv.
            const QStringList names{"IDX", "MENO", "PRIEZV", "TRIEDA", "HESLO"};
            for (int i = 0; i < names.size(); ++i)
                setOrNull(ziaci.FieldByName(names[i]), row.value(i));
            ziaci.Post();
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        // Failures end with exit code 1, a wrong argument count with 2.
        std::fprintf(stderr, "maketables: %s\n", e.what());
        return 1;
    }
    // The connection's own file is made where the program runs: the tables ship alone.
    QFile::remove(QDir(target).filePath(QLatin1String(TDatabase::MainFileName)));
    return 0;
}
