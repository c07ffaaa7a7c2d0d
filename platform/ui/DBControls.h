#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/db/DataSource.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <functional>

class TDataSet;
class TField;

// The link of a data-aware control to one field of a data source: finds the field and tells
// the control when the data, the state, or a field's value changed.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* owner);

    TDataSource* DataSource() const { return m_source; }
    void SetDataSource(TDataSource* source);
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    TDataSet* DataSet() const;
    TField* Field() const;  // nullptr when the data set is closed or lacks the field
    // The field can be written: the data set is open and neither the field nor the table is
    // read-only.
    bool CanModify() const;

    std::function<void()> OnDataChange;   // moved, reloaded, opened, closed, or the field changed
    std::function<void()> OnStateChange;  // the data set's state changed
    std::function<void()> OnUpdateData;   // the data set collects pending edits before a post

private slots:
    void updateData();

private:
    QPointer<TDataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
};

// A data-aware edit: shows the field's DisplayText, and its Text while it has the focus.
// Typing puts the data set into edit state and writes the field (SetText); a text the field
// refuses stays in the edit and is reported when the edit is left. OnKeyPress, OnClick,
// OnEnter and OnExit work as in TEdit (OnExit after the field is written).
class TDBEdit : public TEdit {
    Q_OBJECT
public:
    TDBEdit(QWidget* parent, const QString& name);

    TDataSource* DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource* source) { m_link->SetDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString& name) { m_link->SetFieldName(name); }
    TField* Field() const { return m_link->Field(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // 0: the field's size limits a text field.
    void SetMaxLength(int length) override;

    // Writes an edited text into the field; false (after the error box) when the field refuses it.
    bool UpdateRecord();
    // Shows the field's value again.
    void Refresh();

protected:
    void Entering() override;
    void Exiting() override;

private:
    void edited();
    void updateState();

    TFieldDataLink* m_link;
    bool m_readOnly = false;
    bool m_syncing = false;
    bool m_pending = false;  // the text differs from what the field took
};

// A label that shows a field's DisplayText.
class TDBText : public QLabel {
    Q_OBJECT
public:
    TDBText(QWidget* parent, const QString& name);

    TDataSource* DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource* source) { m_link->SetDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString& name) { m_link->SetFieldName(name); }
    void Refresh();

private:
    TFieldDataLink* m_link;
};
