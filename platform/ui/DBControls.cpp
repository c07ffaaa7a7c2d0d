/*
 * Carries field values between a data source and two widgets, an edit and a label. The link turns
 * the source's signals into callbacks that its widget fills in, and looks the field up anew on
 * each call, so no field pointer outlives a closed data set. Values flow in through Refresh and,
 * for the edit, back out through SetText as the user types. Two flags steer the edit: m_syncing
 * mutes refreshes caused by its own work, and m_pending marks text the field has not taken.
 */
#include "platform/ui/DBControls.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/ui/Guarded.h"

// --- TFieldDataLink ---------------------------------------------------------------------

TFieldDataLink::TFieldDataLink(QObject* owner) : QObject(owner) {}

// Drops the old source's connections first, or it would go on notifying this widget. A null source
// is allowed: the callbacks still run, and the widget shows itself empty.
void TFieldDataLink::SetDataSource(TDataSource* source)
{
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &TDataSource::DataSetChanged, this, [this] {
            if (OnDataChange)
                OnDataChange();
        });
        m_connections << connect(source, &TDataSource::RecordChanged, this, [this](TField* field) {
            // A null field stands for the whole record, so it passes for whichever field is
            // linked.
            if ((!field || field == Field()) && OnDataChange)
                OnDataChange();
        });
        m_connections << connect(source, &TDataSource::StateChanged, this, [this] {
            if (OnStateChange)
                OnStateChange();
        });
        // A data source that asks its controls for pending edits before a post.
        if (source->metaObject()->indexOfSignal("UpdateData()") >= 0)
            m_connections << connect(source, SIGNAL(UpdateData()), this, SLOT(updateData()));
        // QPointer is already cleared when destroyed is emitted, so the callbacks find no field
        // and blank the widget.
        m_connections << connect(source, &QObject::destroyed, this, [this] {
            if (OnStateChange)
                OnStateChange();
            if (OnDataChange)
                OnDataChange();
        });
    }
    // State goes before data: TDBEdit::Refresh picks Text or DisplayText by the read-only flag
    // that updateState sets.
    if (OnStateChange)
        OnStateChange();
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    if (OnStateChange)
        OnStateChange();
    if (OnDataChange)
        OnDataChange();
}

// Connected by name through SLOT(), so a rename here would compile and fail only at run time.
void TFieldDataLink::updateData()
{
    if (OnUpdateData)
        OnUpdateData();
}

TDataSet* TFieldDataLink::DataSet() const { return m_source ? m_source->DataSet() : nullptr; }

TField* TFieldDataLink::Field() const
{
    TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || m_fieldName.isEmpty())
        return nullptr;
    return dataSet->FindField(m_fieldName);
}

bool TFieldDataLink::CanModify() const
{
    TField* field = Field();
    if (!field || field->ReadOnly)
        return false;
    // Only a TTable has its own read-only flag checked; for other data sets the field alone
    // decides.
    if (auto* table = dynamic_cast<TTable*>(DataSet()); table && table->ReadOnly)
        return false;
    return true;
}

// --- TDBEdit ----------------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget* parent, const QString& name) : TEdit(parent, name), m_link(new TFieldDataLink(this))
{
    m_link->OnDataChange = [this] {
        if (!m_syncing)
            Refresh();
    };
    m_link->OnStateChange = [this] { updateState(); };
    m_link->OnUpdateData = [this] {
        if (m_pending)
            UpdateRecord();
    };
    // textEdited fires for user input but not for setText, so Refresh never writes a value back to
    // the field.
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
    updateState();
}

void TDBEdit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateState();
}

void TDBEdit::SetMaxLength(int length)
{
    TEdit::SetMaxLength(length);
    updateState();
}

void TDBEdit::updateState()
{
    const bool canModify = !m_readOnly && m_link->CanModify();
    setReadOnly(!canModify);
    // Without an explicit limit the field decides: a string field of size 20 gives 20, an integer
    // field or no field gives 32767, QLineEdit's own default.
    if (MaxLength() == 0) {
        TField* field = m_link->Field();
        const int size = field && field->DataType() == TFieldType::ftString ? field->Size() : 0;
        setMaxLength(size > 0 ? size : 32767);
    }
    TDataSet* dataSet = m_link->DataSet();
    // Outside an edit or insert there is no record to take a refused text, so it is no longer
    // pending.
    if (!dataSet || dataSet->State() == TDataSetState::dsBrowse || dataSet->State() == TDataSetState::dsInactive)
        m_pending = false;
}

void TDBEdit::Refresh()
{
    m_syncing = true;
    QString shown;
    try {
        if (TField* field = m_link->Field())
            shown = hasFocus() && !isReadOnly() ? field->Text() : field->DisplayText();
    } catch (...) {
        m_syncing = false;
        ShowCurrentException();
        return;
    }
    m_pending = false;
    // setText moves the cursor to the end and clears the undo history, so an unchanged text is
    // left alone.
    if (shown != text())
        setText(shown);
    m_syncing = false;
}

void TDBEdit::edited()
{
    TField* field = m_link->Field();
    if (!field || m_syncing)
        return;
    TDataSet& dataSet = field->DataSet();
    // Set before Edit(), whose notifications could otherwise refresh the edit and overwrite the
    // character just typed.
    m_syncing = true;
    try {
        if (dataSet.State() == TDataSetState::dsBrowse)
            dataSet.Edit();
    } catch (...) {
        m_syncing = false;
        ShowCurrentException();
        Refresh();
        return;
    }
    try {
        field->SetText(text());
        m_pending = false;
    } catch (const EDatabaseError&) {
        m_pending = true;  // told when the edit is left
    }
    m_syncing = false;
}

// True also means there was nothing to write. On false, m_pending stays set and the refused text
// stays in the edit.
bool TDBEdit::UpdateRecord()
{
    TField* field = m_link->Field();
    if (!field || !m_pending)
        return true;
    m_syncing = true;
    try {
        field->SetText(text());
        m_pending = false;
    } catch (...) {
        m_syncing = false;
        ShowCurrentException();
        return false;
    }
    m_syncing = false;
    return true;
}

void TDBEdit::Entering() { Refresh(); }

void TDBEdit::Exiting()
{
    // No Refresh after a refusal: it would replace the refused text with the field's value and
    // clear m_pending.
    if (UpdateRecord())
        Refresh();
}

// --- TDBText ----------------------------------------------------------------------------

TDBText::TDBText(QWidget* parent, const QString& name) : QLabel(parent), m_link(new TFieldDataLink(this))
{
    setObjectName(name);
    // Keeps markup in a field's value from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    m_link->OnDataChange = [this] { Refresh(); };
}

void TDBText::Refresh()
{
    // Stays empty without a field or when DisplayText throws, so the label goes blank rather than
    // keep an outdated value.
    QString shown;
    try {
        if (TField* field = m_link->Field())
            shown = field->DisplayText();
    } catch (...) {
        ShowCurrentException();
    }
    setText(shown);
}
