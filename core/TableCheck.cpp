#include "core/TableCheck.h"

#include "core/Tables.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TableFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QString kindName(const TFieldDef& def)
{
    switch (def.DataType) {
    case TFieldType::ftInteger: return QStringLiteral("celé číslo");
    case TFieldType::ftSmallint: return QStringLiteral("malé celé číslo");
    case TFieldType::ftString: return QStringLiteral("text %1").arg(def.Size);
    case TFieldType::ftBoolean: return QStringLiteral("logická hodnota");
    case TFieldType::ftDateTime: return QStringLiteral("dátum a čas");
    }
    return QString();
}

bool sameKind(const TFieldDef& wanted, const TFieldDef& found)
{
    return wanted.DataType == found.DataType && (wanted.DataType != TFieldType::ftString || wanted.Size == found.Size);
}

// The first field that is missing or of another kind, or the key, described; empty when none.
QString wrongField(const TTableDef& def, const TTableShape& shape)
{
    for (const TFieldDef& wanted : def.Fields) {
        const auto found = std::find_if(shape.Fields.begin(), shape.Fields.end(), [&](const TFieldDef& field) {
            return field.Name.compare(wanted.Name, Qt::CaseInsensitive) == 0;
        });
        if (found == shape.Fields.end())
            return QStringLiteral("chýba pole %1 (%2).").arg(wanted.Name, kindName(wanted));
        if (!sameKind(wanted, *found))
            return QStringLiteral("pole %1 má byť %2, v súbore je %3.").arg(wanted.Name, kindName(wanted), kindName(*found));
    }
    if (def.Keyed && shape.Key.compare(QLatin1String("IDX"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("kľúčom tabuľky nie je pole IDX.");
    return QString();
}

}  // namespace

namespace tables {

void CheckDatabase(TDatabase& database)
{
    const QString directory = database.Directory();
    const QString shown = QDir::toNativeSeparators(directory);

    // Every file is read before any is judged writable: a file at fault is named even in a
    // directory that is read-only as a whole.
    for (const TTableDef* def : All()) {
        const QString file = database.TableFile(def->File);
        const QString wrong = wrongField(*def, database.TableShape(def->File, def->Name));
        if (!wrong.isEmpty())
            throw EDatabaseError(TableFault(def->Name, file, QStringLiteral("súbor má iné polia, ako program potrebuje: ") + wrong));
    }
    // A write makes its journal beside the table file: the directory must take new files
    // whatever table is written.
    if (!CanWriteDirectory(directory))
        throw EDatabaseError(QStringLiteral("Adresár databázy %1 je len na čítanie, program doň potrebuje zapisovať.").arg(shown));
    for (const TTableDef* def : All()) {
        const QString file = database.TableFile(def->File);
        if (def->Written && !CanWriteFile(file))
            throw EDatabaseError(TableFault(def->Name, file, QStringLiteral("súbor je len na čítanie, program doň potrebuje zapisovať.")));
    }
    database.AttachTables();
}

}  // namespace tables
