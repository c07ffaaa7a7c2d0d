#pragma once

// The one place where the program's values meet SQLite's: types, declarations, binding, reading.

#include "platform/db/DataSet.h"

#include <QString>
#include <QVariant>

namespace SQLite { class Statement; class Column; class Exception; }

namespace storage {

QString Quote(const QString& identifier);
QString Declaration(const TFieldDef& def, bool key);
// The field kind of a declared column type; an empty declaration (an expression) is guessed
// from the value SQLite holds.
TFieldDef DefFromDeclaration(const QString& name, const QString& declaration, int sqliteType);
void Bind(SQLite::Statement& statement, int position, const QVariant& value, TFieldType type);
QVariant Read(const SQLite::Column& column, TFieldType type);
QString Describe(const SQLite::Exception& e);

}  // namespace storage
