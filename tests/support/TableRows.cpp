/*
 * Writes a test row through the dataset layer: Append starts a record, the named fields are
 * filled, and Post stores it.
 */
#include "support/TableRows.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

void InsertRow(const QString& table, const QVariantMap& values, const QString& alias)
{
    TTable rows;
    rows.DatabaseName = alias;
    rows.TableName = table;
    rows.Open();
    rows.Append();
    for (auto it = values.begin(); it != values.end(); ++it)
        rows.FieldByName(it.key()).SetValue(it.value());
    rows.Post();
}
