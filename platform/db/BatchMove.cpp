/*
 * Moves the rows of an open data set into a table through one prepared statement in one
 * transaction. The destination is first created anew or closed, then its columns are matched with
 * the source's by name, and the source is walked from its first row to Eof.
 */
#include "platform/db/BatchMove.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Storage.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

void TBatchMove::Execute()
{
    if (!Source || !Destination)
        throw EDatabaseError(QStringLiteral("Presun záznamov: chýba zdroj alebo cieľ."));
    m_moved = 0;
    Source->Open();
    TDatabase& database = TDatabase::Require(Destination->DatabaseName);
    const bool wasActive = Destination->Active();

    std::vector<TFieldDef> sourceFields;
    for (int i = 0; i < Source->FieldCount(); ++i) {
        const TField& field = Source->Fields(i);
        sourceFields.push_back({field.FieldName(), field.DataType(), field.Size()});
    }
    if (Mode == TBatchMode::batCopy) {
        Destination->CreateTable(sourceFields, false);
    } else {
        Destination->Close();
    }
    const QString schema = database.Attach(Destination->TableName);
    // The name Attach returns serves both as the schema and as the table inside it.
    const QString table = storage::Quote(schema) + "." + storage::Quote(schema);

    // Only the columns the destination has take part.
    std::vector<TFieldDef> columns;
    {
        // A separate cursor reads the destination's columns and is gone before the writing starts.
        // With source fields IDX, A, B and a destination of IDX, A, only IDX and A are copied.
        TTable probe;
        probe.DatabaseName = Destination->DatabaseName;
        probe.TableName = Destination->TableName;
        probe.Temporary = Destination->Temporary;
        probe.Open();
        for (const TFieldDef& def : sourceFields)
            if (probe.FindField(def.Name))
                columns.push_back(def);
    }
    QStringList names, marks;
    for (const TFieldDef& def : columns) {
        names << storage::Quote(def.Name);
        marks << QStringLiteral("?");
    }
    // SQLite's REPLACE deletes the conflicting row and inserts a new one, so destination columns
    // absent from the source do not keep their old values.
    const QString verb = Mode == TBatchMode::batCopy ? QStringLiteral("INSERT") : QStringLiteral("INSERT OR REPLACE");
    TTransaction transaction(database, {Destination->TableName});
    try {
        SQLite::Statement insert(database.Connection(), (verb + " INTO " + table + " (" + names.join(", ") + ") VALUES ("
                                                         + marks.join(", ") + ")").toStdString());
        for (Source->First(); !Source->Eof(); Source->Next()) {
            insert.reset();
            insert.clearBindings();
            // SQLite counts parameters from 1, so column 0 binds to parameter 1.
            for (size_t i = 0; i < columns.size(); ++i)
                storage::Bind(insert, int(i) + 1, Source->FieldByName(columns[i].Name).Value(), columns[i].DataType);
            insert.exec();
            ++m_moved;
        }
    } catch (const SQLite::Exception& e) {
        throw EDatabaseError(QStringLiteral("Tabuľka %1: záznamy nemožno presunúť: %2").arg(schema, storage::Describe(e)));
    }
    transaction.Commit();
    // The loop left the source at Eof.
    Source->First();
    if (wasActive || Mode == TBatchMode::batCopy)
        Destination->Open();
}
