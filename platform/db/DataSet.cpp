/*
 * Keeps the state, the position flags and the edit buffer of a data set, and leaves reading and
 * writing rows to the subclass's Fetch* and Store* hooks. A move first settles a pending edit,
 * then has a hook load m_buffer, sets Bof and Eof, and tells the attached data sources. Editing
 * saves the buffer in m_saved, changes it through SetFieldValue, and ends in Post, which stores
 * it, or Cancel, which brings the saved copy back. A detail listens to its master's source and
 * reads its range again when that source signals a change.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QObject>
#include <QScopeGuard>

TDataSet::TDataSet() = default;

TDataSet::~TDataSet()
{
    // Both connections hold lambdas that capture this, and the master's source may outlive the
    // data set.
    QObject::disconnect(m_masterConnection);
    QObject::disconnect(m_masterDestroyed);
    for (TDataSource* source : m_sources)
        source->m_dataSet = nullptr;
}

void TDataSet::Fail(const QString& what) const { throw EDatabaseError(DisplayName() + QStringLiteral(": ") + what); }

void TDataSet::AttachDataSource(TDataSource* source)
{
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void TDataSet::DetachDataSource(TDataSource* source) { m_sources.removeAll(source); }

void TDataSet::notifyDataSetChanged()
{
    // The loop runs over a copy, since a slot may attach or detach a source meanwhile.
    for (TDataSource* source : QList<TDataSource*>(m_sources))
        emit source->DataSetChanged();
}

void TDataSet::notifyRecordChanged(TField* field)
{
    for (TDataSource* source : QList<TDataSource*>(m_sources))
        emit source->RecordChanged(field);
}

void TDataSet::setState(TDataSetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    for (TDataSource* source : QList<TDataSource*>(m_sources))
        emit source->StateChanged();
}

void TDataSet::SetMasterSource(TDataSource* source)
{
    QObject::disconnect(m_masterConnection);
    QObject::disconnect(m_masterDestroyed);
    MasterSource = source;
    if (source) {
        // The source is also the context object, so the connection ends with it; the second
        // connection then clears the pointer.
        m_masterConnection = QObject::connect(source, &TDataSource::DataSetChanged, source, [this] { onMasterChanged(); });
        m_masterDestroyed = QObject::connect(source, &QObject::destroyed, source, [this] { MasterSource = nullptr; });
    }
    if (Active())
        onMasterChanged();
}

bool TDataSet::HasMaster() const { return MasterSource && !IndexFieldNames.isEmpty() && !MasterFields.isEmpty(); }

QVariant TDataSet::MasterValue() const
{
    if (!HasMaster())
        return QVariant();
    TDataSet* master = MasterSource->DataSet();
    if (!master || !master->Active())
        return QVariant();
    TField* field = master->FindField(MasterFields);
    return field ? field->Value() : QVariant();
}

void TDataSet::onMasterChanged()
{
    if (!Active() || !HasMaster())
        return;
    // The pending record is settled before FetchFirst overwrites the buffer, and MasterChanged
    // comes before the fetch so that it reads the new range. AfterScroll does not run here.
    CheckBrowseMode();
    MasterChanged();
    m_hasRecord = FetchFirst();
    if (!m_hasRecord)
        SetEmptyBuffer();
    m_bof = true;
    m_eof = !m_hasRecord;
    notifyDataSetChanged();
}

void TDataSet::SetEmptyBuffer()
{
    // fill also resizes, so the buffer has one null value per field of the present layout.
    m_buffer.fill(QVariant(), FieldCount());
}

void TDataSet::Open()
{
    if (Active())
        return;
    // MasterSource is a public member and may have been assigned directly; the signals are then
    // connected here.
    if (MasterSource && !m_masterConnection)
        SetMasterSource(MasterSource);
    std::vector<TFieldDef> defs;
    DoOpen(defs);
    // Fields persist across close and open, so the labels and text handlers that forms set stay.
    std::vector<std::unique_ptr<TField>> fields;
    for (size_t i = 0; i < defs.size(); ++i) {
        std::unique_ptr<TField> field;
        // A field already reused is null in m_fields, hence the test of old. Fields that match no
        // column are destroyed below, and pointers to them end with them.
        for (auto& old : m_fields)
            if (old && old->FieldName().compare(defs[i].Name, Qt::CaseInsensitive) == 0) {
                field = std::move(old);
                field->rebind(int(i), defs[i].DataType, defs[i].Size);
                break;
            }
        if (!field)
            field = std::make_unique<TField>(*this, int(i), defs[i].Name, defs[i].DataType, defs[i].Size);
        fields.push_back(std::move(field));
    }
    m_fields = std::move(fields);
    SetEmptyBuffer();
    // Set without a signal: if the first fetch throws, the state goes back to inactive and the
    // sources never hear of the opening.
    m_state = TDataSetState::dsBrowse;
    m_modified = false;
    try {
        m_hasRecord = FetchFirst();
    } catch (...) {
        m_state = TDataSetState::dsInactive;
        DoClose();
        throw;
    }
    if (!m_hasRecord)
        SetEmptyBuffer();
    // An empty set has both Bof and Eof true, so a loop until Eof does not run at all.
    m_bof = true;
    m_eof = !m_hasRecord;
    for (TDataSource* source : QList<TDataSource*>(m_sources))
        emit source->StateChanged();
    if (AfterOpen)
        AfterOpen(*this);
    notifyDataSetChanged();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // Runs while the record can still be read. Close does not post: a pending change is lost
    // unless this handler posts it.
    if (BeforeClose)
        BeforeClose(*this);
    DoClose();
    m_hasRecord = false;
    m_modified = false;
    SetEmptyBuffer();
    m_eof = m_bof = true;
    setState(TDataSetState::dsInactive);
    notifyDataSetChanged();
}

void TDataSet::CheckBrowseMode()
{
    // If Post throws, the calling move stops before its fetch and the record stays in edit.
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::afterMove(bool, bool)
{
    if (AfterScroll)
        AfterScroll(*this);
    notifyDataSetChanged();
}

static void requireActive(const TDataSet& dataSet)
{
    if (!dataSet.Active())
        throw EDatabaseError(dataSet.DisplayName() + QStringLiteral(": tabuľka nie je otvorená."));
}

void TDataSet::First()
{
    requireActive(*this);
    CheckBrowseMode();
    m_hasRecord = FetchFirst();
    if (!m_hasRecord)
        SetEmptyBuffer();
    m_bof = true;
    m_eof = !m_hasRecord;
    afterMove(m_hasRecord, false);
}

void TDataSet::Last()
{
    requireActive(*this);
    CheckBrowseMode();
    m_hasRecord = FetchLast();
    if (!m_hasRecord)
        SetEmptyBuffer();
    m_eof = true;
    m_bof = !m_hasRecord;
    afterMove(m_hasRecord, true);
}

void TDataSet::Positioned()
{
    // Both flags are cleared even if the record found is the first or the last one.
    m_hasRecord = true;
    m_eof = m_bof = false;
    afterMove(true, true);
}

void TDataSet::Next() { MoveBy(1); }

void TDataSet::Prior() { MoveBy(-1); }

// Returns the signed distance really moved. Eof comes from a step that falls short, not from
// reaching the last row: on row 3 of 5, MoveBy(2) stands on row 5 with Eof false, while MoveBy(4)
// also moves 2 but sets Eof. AfterScroll runs even when the distance moved is 0.
int TDataSet::MoveBy(int distance)
{
    requireActive(*this);
    CheckBrowseMode();
    int moved = 0;
    if (distance > 0 && !m_eof) {
        moved = m_hasRecord ? FetchBy(distance) : 0;
        if (moved > 0)
            m_bof = false;
        if (moved < distance)
            m_eof = true;
    } else if (distance < 0 && !m_bof) {
        moved = m_hasRecord ? FetchBy(distance) : 0;
        if (moved < 0)
            m_eof = false;
        if (moved > distance)
            m_bof = true;
    }
    afterMove(moved != 0, distance > 0);
    return moved;
}

int TDataSet::FetchBy(int distance)
{
    // The sign of distance decides which loop runs; the other ends at its first test.
    int moved = 0;
    while (moved < distance && FetchNext())
        ++moved;
    while (moved > distance && FetchPrior())
        --moved;
    return moved;
}

void TDataSet::startNew()
{
    requireActive(*this);
    CheckBrowseMode();
    m_saved = m_buffer;
    m_savedHasRecord = m_hasRecord;
    SetEmptyBuffer();
    // The insert state must precede OnNewRecord, because SetFieldValue refuses writes in browse
    // state.
    m_state = TDataSetState::dsInsert;
    if (OnNewRecord)
        OnNewRecord(*this);
    // Values set by OnNewRecord do not count as changes, so a new record left untouched is dropped
    // by the next move, not posted.
    m_modified = false;
    for (TDataSource* source : QList<TDataSource*>(m_sources))
        emit source->StateChanged();
    notifyDataSetChanged();
}

void TDataSet::Append() { startNew(); }

void TDataSet::Insert() { startNew(); }

void TDataSet::Edit()
{
    requireActive(*this);
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        return;
    // With no record to edit, a new one is begun instead.
    if (!m_hasRecord) {
        startNew();
        return;
    }
    m_saved = m_buffer;
    m_savedHasRecord = true;
    m_modified = false;
    setState(TDataSetState::dsEdit);
}

void TDataSet::Post()
{
    requireActive(*this);
    // Should a store throw, the state is still insert or edit and the buffer is kept, so the
    // record can be corrected and posted again.
    if (m_state == TDataSetState::dsInsert && OnNewKey) {
        TTransaction transaction(TDatabase::Require(DatabaseName), {WriteTableName()});
        OnNewKey(*this);
        StoreInsert();
        transaction.Commit();
    } else if (m_state == TDataSetState::dsInsert) {
        StoreInsert();
    } else if (m_state == TDataSetState::dsEdit) {
        StoreUpdate();
    } else {
        return;
    }
    m_hasRecord = true;
    m_modified = false;
    // Reloads the row so that the buffer shows what the storage now holds.
    FetchCurrent();
    m_eof = m_bof = false;
    setState(TDataSetState::dsBrowse);
    if (AfterPost)
        AfterPost(*this);
    notifyDataSetChanged();
}

void TDataSet::Cancel()
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    // Bof and Eof need no restoring, as neither Edit nor startNew changes them.
    m_buffer = m_saved;
    m_hasRecord = m_savedHasRecord;
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    if (AfterCancel)
        AfterCancel(*this);
    notifyDataSetChanged();
}

void TDataSet::Delete()
{
    requireActive(*this);
    // A new record is not stored yet, so deleting it only cancels it.
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (!m_hasRecord)
        Fail(QStringLiteral("nie je čo zmazať, tabuľka je prázdna."));
    if (m_state == TDataSetState::dsEdit) {
        // The edit is dropped here without AfterCancel.
        m_buffer = m_saved;
        setState(TDataSetState::dsBrowse);
    }
    m_modified = false;
    StoreDelete();
    // The following row takes the deleted one's place. Of rows 1, 2, 3, deleting 2 stands on 3;
    // deleting 3 finds no next row and falls back to 2 with Eof set, which ends a loop until Eof.
    if (FetchNext()) {
        m_eof = false;
    } else if (FetchCurrent() || FetchPrior()) {
        m_eof = true;
    } else {
        m_hasRecord = false;
        SetEmptyBuffer();
        m_eof = m_bof = true;
    }
    if (AfterDelete)
        AfterDelete(*this);
    notifyDataSetChanged();
}

void TDataSet::Refresh()
{
    requireActive(*this);
    CheckBrowseMode();
    // If the current row is gone, the cursor goes to the first one.
    m_hasRecord = (m_hasRecord && FetchCurrent()) || FetchFirst();
    if (!m_hasRecord) {
        SetEmptyBuffer();
        m_eof = m_bof = true;
    }
    notifyDataSetChanged();
}

TField* TDataSet::FindField(const QString& name) const
{
    for (const auto& field : m_fields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const
{
    if (TField* field = FindField(name))
        return *field;
    Fail(QStringLiteral("pole %1 neexistuje.").arg(name));
}

QVariant TDataSet::FieldValue(int index) const
{
    // Inside WithRecord the fields read the given row, though SetFieldValue still writes to
    // m_buffer.
    const QVector<QVariant>& record = m_shownRecord ? *m_shownRecord : m_buffer;
    if (index < 0 || index >= record.size())
        return QVariant();
    return record[index];
}

void TDataSet::WithRecord(const QVector<QVariant>& values, const std::function<void()>& fn)
{
    // Only a pointer is kept, so values must live until fn returns. The earlier pointer comes back
    // even when fn throws, which lets calls nest.
    const QVector<QVariant>* before = m_shownRecord;
    m_shownRecord = &values;
    const auto restore = qScopeGuard([&] { m_shownRecord = before; });
    fn();
}

bool TDataSet::GotoKey(qint64 key)
{
    requireActive(*this);
    // A pending change is posted even if the key is then not found.
    CheckBrowseMode();
    if (!FetchKey(key))
        return false;
    Positioned();
    return true;
}

void TDataSet::SetFieldValue(int index, const QVariant& value)
{
    requireActive(*this);
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        Fail(QStringLiteral("záznam nie je v úprave."));
    if (index < 0 || index >= m_buffer.size())
        return;
    m_buffer[index] = value;
    // Set even when the new value equals the old one, so the next move will post the record.
    m_modified = true;
    notifyRecordChanged(&Fields(index));
}
