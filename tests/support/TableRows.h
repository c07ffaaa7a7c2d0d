#pragma once

#include <QString>
#include <QVariantMap>

// Appends one row to a table of the connected alias DBCHEM, with the fields given by name.
void InsertRow(const QString& table, const QVariantMap& values);
