/*
 * Keeps the link between a source and its data set two-sided: SetDataSet detaches from the old set
 * before attaching to the new, then signals the state change before the data change.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataSet.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::TDataSource(QObject* parent, const QString& name, TDataSet* dataSet) : QObject(parent)
{
    setObjectName(name);
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    if (m_dataSet)
        m_dataSet->DetachDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->DetachDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AttachDataSource(this);
    emit StateChanged();
    emit DataSetChanged();
}
