#include "platform/ui/DataGrid.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Menus.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QStyledItemDelegate>

namespace {

// A data set that never reports its ends would walk forever; no grid of the program comes near.
constexpr int MaxWalk = 1000000;

struct Column {
    QString fieldName;
    QString title;
    int displayWidth = 10;
    bool numeric = false;

    bool operator==(const Column& other) const
    {
        return fieldName == other.fieldName && title == other.title && displayWidth == other.displayWidth
               && numeric == other.numeric;
    }
};

// What the grid shows: the columns, the rows' texts, the cursor's row, and whether the last
// row is a record being inserted (not yet in the data set's rows).
struct Snapshot {
    QVector<Column> columns;
    QVector<QStringList> rows;
    int current = -1;
    bool insertRow = false;
};

bool editing(const TDataSet* dataSet)
{
    return dataSet
           && (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert);
}

}  // namespace

struct TDBGrid::Impl {
    QPointer<TDataSource> source;
    QList<QMetaObject::Connection> connections;
    QAbstractTableModel* model = nullptr;
    QPointer<TPopupMenu> popup;
    Snapshot shown;
    bool walking = false;    // reading rows: the data set's moves are our own
    bool ownMove = false;    // moving the cursor to a chosen row
    bool syncing = false;    // setting the view's current row from the data set
    bool scheduled = false;  // a refresh waits for the event loop
    bool inGridKey = false;  // a key typed into the grid goes on to a new cell editor

    TDataSet* dataSet() const { return source ? source->DataSet() : nullptr; }

    TField* field(int column) const
    {
        TDataSet* data = dataSet();
        if (!data || !data->Active() || column < 0 || column >= shown.columns.size())
            return nullptr;
        return data->FindField(shown.columns[column].fieldName);
    }

    bool liveRow(int row) const { return row == shown.current && editing(dataSet()); }

    QStringList currentTexts(TDataSet& data, const QVector<Column>& columns) const
    {
        QStringList texts;
        texts.reserve(columns.size());
        for (const Column& column : columns) {
            TField* f = data.FindField(column.fieldName);
            texts << (f ? f->DisplayText() : QString());
        }
        return texts;
    }

    Snapshot read()
    {
        Snapshot next;
        TDataSet* data = dataSet();
        if (!data || !data->Active())
            return next;
        for (int i = 0; i < data->FieldCount(); ++i) {
            TField& f = data->Fields(i);
            if (!f.Visible)
                continue;
            const bool numeric = f.DataType() == TFieldType::ftInteger || f.DataType() == TFieldType::ftSmallint;
            next.columns.push_back({f.FieldName(), f.DisplayLabel(), f.DisplayWidth(), numeric});
        }
        if (editing(data)) {
            // The record being edited shows from the buffer; the rows stay as read.
            next.rows = shown.rows;
            next.current = shown.current;
            next.insertRow = shown.insertRow;
            if (data->State() == TDataSetState::dsInsert && !shown.insertRow) {
                next.insertRow = true;
                next.current = int(next.rows.size());
            }
            return next;
        }
        if (data->IsEmpty())
            return next;

        walking = true;
        const auto done = qScopeGuard([this] { walking = false; });
        const bool eof = data->Eof();
        const bool bof = data->Bof();
        int position = 0;
        for (int i = 0; i < MaxWalk; ++i) {
            data->Prior();
            if (data->Bof())
                break;
            ++position;
        }
        for (int i = 0; i < MaxWalk; ++i) {
            next.rows.push_back(currentTexts(*data, next.columns));
            data->Next();
            if (data->Eof())
                break;
        }
        const int last = int(next.rows.size()) - 1;
        if (eof)
            data->Last();
        else if (bof)
            data->First();
        else
            data->MoveBy(position - last);
        next.current = eof ? last : qMin(position, last);
        return next;
    }
};

// --- model ------------------------------------------------------------------------------

class TDBGridModel : public QAbstractTableModel {
public:
    explicit TDBGridModel(TDBGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        const Snapshot& s = m_grid->d->shown;
        return int(s.rows.size()) + (s.insertRow ? 1 : 0);
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_grid->d->shown.columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Snapshot& s = m_grid->d->shown;
        if (!index.isValid() || index.column() >= s.columns.size())
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (s.columns[index.column()].numeric ? Qt::AlignRight : Qt::AlignLeft));
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        if (m_grid->d->liveRow(index.row()) || role == Qt::EditRole) {
            if (index.row() != s.current)
                return QVariant();
            try {
                TField* f = m_grid->d->field(index.column());
                return f ? (role == Qt::EditRole ? f->Text() : f->DisplayText()) : QString();
            } catch (...) {
                return QString();
            }
        }
        if (index.row() < s.rows.size())
            return s.rows[index.row()].value(index.column());
        return QString();
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || index.row() != m_grid->d->shown.current)
            return false;
        TField* f = m_grid->d->field(index.column());
        if (!f)
            return false;
        return RunGuarded([&] {
            TDataSet& data = f->DataSet();
            const QString text = value.toString();
            if (data.State() == TDataSetState::dsBrowse) {
                if (f->Text() == text)
                    return;
                data.Edit();
            }
            f->SetText(text);
        });
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags result = QAbstractTableModel::flags(index);
        TField* f = m_grid->d->field(index.column());
        if (m_grid->editable() && f && !f->ReadOnly)
            result |= Qt::ItemIsEditable;
        return result;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const Snapshot& s = m_grid->d->shown;
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole && section < s.columns.size())
                return s.columns[section].title;
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            return QVariant();
        }
        if (role == Qt::TextAlignmentRole)
            return Qt::AlignCenter;
        if (role != Qt::DisplayRole || section != s.current)
            return QVariant();
        TDataSet* data = m_grid->d->dataSet();
        if (data && data->State() == TDataSetState::dsInsert)
            return QStringLiteral("*");
        if (data && data->State() == TDataSetState::dsEdit)
            return QStringLiteral("I");
        return QStringLiteral("\u25B6");
    }

    void replace(Snapshot next)
    {
        Snapshot& s = m_grid->d->shown;
        const bool sameShape = next.columns == s.columns && next.rows.size() == s.rows.size()
                               && next.insertRow == s.insertRow;
        if (sameShape) {
            s = std::move(next);
            if (rowCount() > 0 && columnCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            if (rowCount() > 0)
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
            return;
        }
        beginResetModel();
        s = std::move(next);
        endResetModel();
    }

    void rowsRepainted()
    {
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

private:
    TDBGrid* m_grid;
};

// --- cell editor ------------------------------------------------------------------------

class TDBGridEditor : public TEdit {
public:
    TDBGridEditor(QWidget* parent, TDBGrid* grid) : TEdit(parent, QString()), m_grid(grid)
    {
        setFrame(false);
        OnKeyPress = [this](unsigned char& key) {
            if (!m_grid->d->inGridKey && m_grid->OnKeyPress)
                m_grid->OnKeyPress(key);
        };
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter may work the form's default button at once: the cell's text goes first.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_grid->commitEditor(this);
        TEdit::keyPressEvent(event);
    }

private:
    TDBGrid* m_grid;
};

class TDBGridDelegate : public QStyledItemDelegate {
public:
    explicit TDBGridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new TDBGridEditor(parent, m_grid);
        TField* f = m_grid->d->field(index.column());
        if (f && f->DataType() == TFieldType::ftString && f->Size() > 0)
            editor->SetMaxLength(f->Size());
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

private:
    TDBGrid* m_grid;
};

// --- grid -------------------------------------------------------------------------------

TDBGrid::TDBGrid(QWidget* parent, const QString& name) : QTableView(parent), d(std::make_unique<Impl>())
{
    setObjectName(name);
    d->model = new TDBGridModel(this);
    setModel(d->model);
    setItemDelegate(new TDBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setFixedWidth(14);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (d->popup)
            d->popup->Popup(viewport()->mapToGlobal(at));
    });
    applyOptions();
}

TDBGrid::~TDBGrid()
{
    for (const auto& connection : d->connections)
        disconnect(connection);
}

TDataSource* TDBGrid::DataSource() const { return d->source; }

void TDBGrid::SetDataSource(TDataSource* source)
{
    for (const auto& connection : d->connections)
        disconnect(connection);
    d->connections.clear();
    d->source = source;
    if (source) {
        d->connections << connect(source, &TDataSource::DataSetChanged, this, [this] {
            if (!d->walking && !d->ownMove)
                scheduleRefresh();
        });
        d->connections << connect(source, &TDataSource::StateChanged, this, [this] {
            if (!d->walking)
                scheduleRefresh();
        });
        d->connections << connect(source, &TDataSource::RecordChanged, this, [this] {
            if (!d->walking)
                viewport()->update();
        });
        d->connections << connect(source, &QObject::destroyed, this, [this] { scheduleRefresh(); });
    }
    Refresh();
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    applyOptions();
}

void TDBGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyOptions();
}

void TDBGrid::SetTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
    applyRows();
}

void TDBGrid::SetPopupMenu(TPopupMenu* menu) { d->popup = menu; }

bool TDBGrid::editable() const
{
    if (!(m_options & dgEditing) || (m_options & dgRowSelect) || m_readOnly)
        return false;
    TDataSet* data = d->dataSet();
    if (!data || !data->Active())
        return false;
    if (auto* table = dynamic_cast<TTable*>(data); table && table->ReadOnly)
        return false;
    return true;
}

void TDBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options & dgTitles);
    verticalHeader()->setVisible(m_options & dgIndicator);
    horizontalHeader()->setSectionResizeMode((m_options & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    setShowGrid((m_options & dgColLines) || (m_options & dgRowLines));
    setSelectionBehavior((m_options & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setTabKeyNavigation(m_options & dgTabs);
    setEditTriggers(editable() ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::NoEditTriggers);
    if (!editable()) {
        for (auto* editor : viewport()->findChildren<TDBGridEditor*>()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               (m_options & dgAlwaysShowSelection) ? p.color(QPalette::Active, QPalette::Highlight)
                                                   : p.color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               (m_options & dgAlwaysShowSelection) ? p.color(QPalette::Active, QPalette::HighlightedText)
                                                   : p.color(QPalette::Active, QPalette::Text));
    setPalette(p);
    if (d->shown.current >= 0)
        applyRows();
}

void TDBGrid::scheduleRefresh()
{
    if (d->scheduled)
        return;
    d->scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->scheduled = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

void TDBGrid::Refresh()
{
    Snapshot next;
    try {
        next = d->read();
    } catch (...) {
        static_cast<TDBGridModel*>(d->model)->replace(Snapshot());
        applyRows();
        ShowCurrentException();
        return;
    }
    static_cast<TDBGridModel*>(d->model)->replace(std::move(next));
    applyRows();
}

// Column widths, row height and the view's current row, from what the grid shows.
void TDBGrid::applyRows()
{
    const QFontMetrics cells(font());
    const QFontMetrics titles(horizontalHeader()->font());
    const int digit = cells.horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < d->shown.columns.size(); ++i) {
        const Column& column = d->shown.columns[i];
        int width = column.displayWidth * digit + 4;
        if (m_options & dgTitles)
            width = qMax(width, titles.horizontalAdvance(column.title) + 8);
        setColumnWidth(i, width);
    }
    verticalHeader()->setDefaultSectionSize(cells.height() + 3);

    d->syncing = true;
    const auto done = qScopeGuard([this] { d->syncing = false; });
    const int row = d->shown.current;
    if (row >= 0 && row < d->model->rowCount() && d->model->columnCount() > 0) {
        const int column = currentIndex().isValid() ? qMin(currentIndex().column(), d->model->columnCount() - 1) : 0;
        const QModelIndex index = d->model->index(row, column);
        if (currentIndex() != index)
            setCurrentIndex(index);
        else if (m_options & dgRowSelect)
            selectRow(row);
        scrollTo(index);
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    static_cast<TDBGridModel*>(d->model)->rowsRepainted();
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (d->syncing || !current.isValid() || current.row() == d->shown.current)
        return;
    moveToRow(current.row());
}

void TDBGrid::moveToRow(int row)
{
    TDataSet* data = d->dataSet();
    if (!data || !data->Active())
        return;
    try {
        if (editing(data)) {
            // Posting may move the record among the rows: find the chosen row again after it.
            const QStringList chosen = row < d->shown.rows.size() ? d->shown.rows[row] : QStringList();
            data->CheckBrowseMode();
            Snapshot next = d->read();
            int found = -1;
            for (int distance = 0; found < 0 && distance <= next.rows.size(); ++distance) {
                for (int candidate : {row - distance, row + distance})
                    if (candidate >= 0 && candidate < next.rows.size() && next.rows[candidate] == chosen) {
                        found = candidate;
                        break;
                    }
            }
            row = found >= 0 ? found : qBound(0, row, int(next.rows.size()) - 1);
            static_cast<TDBGridModel*>(d->model)->replace(std::move(next));
        }
        if (row >= 0 && d->shown.current >= 0 && row != d->shown.current) {
            d->ownMove = true;
            const auto done = qScopeGuard([this] { d->ownMove = false; });
            d->shown.current += data->MoveBy(row - d->shown.current);
        }
    } catch (...) {
        applyRows();
        ShowCurrentException();
        scheduleRefresh();
        return;
    }
    applyRows();
}

void TDBGrid::commitEditor(QWidget* editor) { commitData(editor); }

void TDBGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        TDataSet* data = d->dataSet();
        if (m_readOnly || !(m_options & dgConfirmDelete) || !data || !data->Active() || data->IsEmpty())
            return;
        if (Application().MessageBox(QStringLiteral("Zmazať záznam?"), QStringLiteral("Potvrdenie"),
                                     MB_OKCANCEL | MB_ICONQUESTION)
            == IDOK)
            RunGuarded([data] { data->Delete(); });
        return;
    }
    const bool handled = FilterKeyPress(OnKeyPress, event, [this](QKeyEvent* key) {
        d->inGridKey = true;
        const auto done = qScopeGuard([this] { d->inGridKey = false; });
        QTableView::keyPressEvent(key);
    });
    if (!handled)
        QTableView::keyPressEvent(event);
}

void TDBGrid::mousePressEvent(QMouseEvent* event)
{
    // A right click opens the pop-up menu on the current row without choosing another.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Fire(OnDblClick);
}

void TDBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (!(m_options & dgCancelOnExit) || !IsControlFocusChange(event->reason()))
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        return;
    TDataSet* data = d->dataSet();
    if (data && data->State() == TDataSetState::dsInsert && !data->Modified())
        RunGuarded([data] { data->Cancel(); });
}

void TDBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyRows();
}

int TDBGrid::RowCount() const { return d->model->rowCount(); }
int TDBGrid::ColumnCount() const { return d->model->columnCount(); }

QString TDBGrid::ColumnTitle(int column) const
{
    return d->model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString TDBGrid::CellText(int row, int column) const
{
    return d->model->data(d->model->index(row, column), Qt::DisplayRole).toString();
}

int TDBGrid::Row() const { return d->shown.current; }

void TDBGrid::SelectRow(int row)
{
    if (row < 0 || row >= d->model->rowCount() || d->model->columnCount() == 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(d->model->index(row, column));
}
