#pragma once

#include <QObject>

class TDataSet;
class TField;

// Links data-aware controls (and detail data sets) to a data set and tells them what changed.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    // A named source on a data set, as the forms declare theirs.
    TDataSource(QObject* parent, const QString& name, TDataSet* dataSet);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);

signals:
    // The data set opened, closed, moved to another record or reloaded it.
    void DataSetChanged();
    // A field of the current record was given a new value (nullptr: several fields).
    void RecordChanged(TField* field);
    // The data set went to another state (inactive, browse, edit, insert).
    void StateChanged();

private:
    friend class TDataSet;
    TDataSet* m_dataSet = nullptr;
};
