#pragma once

#include <QString>
#include <QVariantMap>

// Appends one row to a table of a connected alias (DBCHEM unless named), with the fields given
// by name.
void InsertRow(const QString& table, const QVariantMap& values, const QString& alias = QStringLiteral("DBCHEM"));
