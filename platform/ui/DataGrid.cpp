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
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

namespace {

// Rows read beyond those on screen, on each side: a short scroll or move needs no read.
constexpr int Margin = 16;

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

// What the grid shows: the columns, the number of rows, and the texts of a run of consecutive
// rows around those on screen (grid rows base .. base + rows.size() - 1) with their keys. The
// grid row of a record is exact from either end of the data set and estimated from its key in
// between, so the scroll bar is approximate in a large table but reaches both ends.
struct Window {
    QVector<Column> columns;
    int count = 0;          // the data set's rows, without a record being inserted
    int base = 0;           // the grid row of rows[0]
    bool exactBase = true;  // base was counted from the first row, not estimated
    bool exactEnd = false;  // the last row read is the data set's last
    std::vector<qint64> keys;
    QVector<QStringList> rows;
    int current = -1;       // the cursor's grid row
    qint64 currentKey = 0;
    bool insertRow = false;  // the last grid row is a record being inserted
    bool filled = false;     // read from the open data set

    int end() const { return base + int(rows.size()); }
    bool has(int row) const { return row >= base && row < end(); }
    int indexOf(qint64 key) const
    {
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        return it != keys.end() && *it == key ? int(it - keys.begin()) : -1;
    }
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
    Window shown;
    bool reading = false;    // reading rows: model changes of our own
    bool ownMove = false;    // moving the cursor to a chosen row
    bool syncing = false;    // setting the view's current row from the data set
    bool scheduled = false;  // a refresh waits for the event loop
    bool stale = false;      // the data set changed since the last read
    bool fillQueued = false; // rows on screen wait to be read
    bool inGridKey = false;  // a key typed into the grid goes on to a new cell editor
    bool reopened = false;   // the data set was closed: its rows start at the first column and row

    TDataSet* dataSet() const { return source ? source->DataSet() : nullptr; }

    TField* field(int column) const
    {
        TDataSet* data = dataSet();
        if (!data || !data->Active() || column < 0 || column >= shown.columns.size())
            return nullptr;
        return data->FindField(shown.columns[column].fieldName);
    }

    bool liveRow(int row) const { return row == shown.current && editing(dataSet()); }

    static QVector<Column> columnsOf(TDataSet& data)
    {
        QVector<Column> columns;
        for (int i = 0; i < data.FieldCount(); ++i) {
            TField& f = data.Fields(i);
            if (!f.Visible)
                continue;
            const bool numeric = f.DataType() == TFieldType::ftInteger || f.DataType() == TFieldType::ftSmallint;
            columns.push_back({f.FieldName(), f.DisplayLabel(), f.DisplayWidth(), numeric});
        }
        return columns;
    }

    // The display texts of rows read for the window, through the fields' OnGetText.
    static void addRows(TDataSet& data, Window& window, std::vector<TDisplayRow>& rows, bool atFront)
    {
        std::vector<TField*> fields;
        for (const Column& column : window.columns)
            fields.push_back(data.FindField(column.fieldName));
        std::vector<qint64> keys;
        QVector<QStringList> texts;
        keys.reserve(rows.size());
        texts.reserve(int(rows.size()));
        for (TDisplayRow& row : rows) {
            QStringList line;
            line.reserve(int(fields.size()));
            data.WithRecord(row.values, [&] {
                for (TField* f : fields)
                    line << (f ? f->DisplayText() : QString());
            });
            keys.push_back(row.key);
            texts.push_back(std::move(line));
        }
        if (atFront) {
            window.keys.insert(window.keys.begin(), keys.begin(), keys.end());
            texts += window.rows;
            window.rows = std::move(texts);
        } else {
            window.keys.insert(window.keys.end(), keys.begin(), keys.end());
            window.rows += texts;
        }
    }

    // The first row of the data set is in the window: it is grid row 0.
    static void startReached(Window& window)
    {
        window.base = 0;
        window.exactBase = true;
        window.count = window.exactEnd ? window.end() : qMax(window.count, window.end());
    }

    // The last row of the data set is in the window: it is the grid's last.
    static void endReached(Window& window)
    {
        if (!window.exactBase)
            window.base = qMax(0, window.count - int(window.rows.size()));
        window.count = window.end();
        window.exactEnd = true;
    }

    // The grid row of the key, estimated from its place between the first and the last key.
    static int estimateRow(TDataSet& data, qint64 key, int count)
    {
        qint64 first = 0, last = 0;
        if (count <= 1 || !data.KeyBounds(first, last) || last <= first)
            return 0;
        return int(std::clamp<qint64>((key - first) * (count - 1) / (last - first), 0, count - 1));
    }

    static qint64 estimateKey(TDataSet& data, int row, int count)
    {
        qint64 first = 0, last = 0;
        if (count <= 1 || !data.KeyBounds(first, last))
            return first;
        return first + (last - first) * row / (count - 1);
    }

    // All that the grid shows, read anew around the cursor in one statement.
    Window read(int page)
    {
        Window next;
        TDataSet* data = dataSet();
        if (!data || !data->Active())
            return next;
        next.columns = columnsOf(*data);
        next.filled = true;
        // The rows are read as stored also while a record is edited or inserted: a post may
        // have come just before (the previous new record, when the next one is begun); the
        // record being edited shows from the buffer.
        const bool inserting = data->State() == TDataSetState::dsInsert;
        if (data->IsEmpty() || (inserting && data->RecordCount() == 0)) {
            next.insertRow = inserting;
            next.current = inserting ? 0 : -1;
            return next;
        }
        next.count = data->RecordCount();
        const int wanted = page + Margin;
        if (inserting) {
            // The new record shows as the last row, below the last rows stored.
            std::vector<TDisplayRow> rows = data->ReadRows(std::numeric_limits<qint64>::max(), wanted, 0);
            addRows(*data, next, rows, false);
            next.exactBase = false;
            next.base = next.count - int(next.rows.size());
            if (next.base <= 0 || int(rows.size()) < wanted)
                startReached(next);
            endReached(next);
            next.currentKey = data->CurrentKey();
            next.insertRow = true;
            next.current = next.count;
            return next;
        }
        const qint64 key = data->CurrentKey();
        // The cursor keeps its grid row while it stays on the record or within the rows read.
        int row = -1;
        const int at = shown.indexOf(key);
        if (shown.current >= 0 && !shown.insertRow && key == shown.currentKey)
            row = shown.current;
        else if (at >= 0 && next.count < shown.count && at > 0 && shown.keys[size_t(at - 1)] == shown.currentKey
                 && shown.current == shown.base + at - 1)
            row = shown.current;  // the current record went: the one after it takes its row
        else if (at >= 0)
            row = shown.base + at;
        const bool estimated = row < 0;
        if (estimated)
            row = estimateRow(*data, key, next.count);
        std::vector<TDisplayRow> rows = data->ReadRows(key, wanted, wanted);
        const int before = int(std::count_if(rows.begin(), rows.end(), [key](const TDisplayRow& r) { return r.key < key; }));
        addRows(*data, next, rows, false);
        next.base = qMax(0, row - before);
        next.exactBase = !estimated && shown.exactBase;
        if (before < wanted)
            startReached(next);
        if (int(next.rows.size()) - before < wanted)
            endReached(next);
        next.count = qMax(next.count, next.end());
        next.currentKey = key;
        next.current = next.base + before;
        // A record being edited that another program removed meanwhile is not among the rows
        // stored: the rows stay as shown, and it stays where it is edited.
        if (data->State() == TDataSetState::dsEdit && shown.filled && next.indexOf(key) < 0) {
            Window kept = shown;
            kept.columns = std::move(next.columns);
            return kept;
        }
        return next;
    }

    // The window with the rows first .. last read as well, reading only the missing ones.
    void extend(Window& next, int first, int last, int page)
    {
        TDataSet& data = *dataSet();
        const bool near = !next.rows.isEmpty() && last >= next.base - page - Margin && first < next.end() + page + Margin;
        if (near) {
            if (last >= next.end()) {
                const int wanted = last - next.end() + 1 + Margin;
                std::vector<TDisplayRow> rows = data.ReadRows(next.keys.back() + 1, 0, wanted);
                const bool atEnd = int(rows.size()) < wanted;
                addRows(data, next, rows, false);
                if (atEnd)
                    endReached(next);
            }
            if (first < next.base) {
                const int wanted = next.base - first + Margin;
                std::vector<TDisplayRow> rows = data.ReadRows(next.keys.front(), wanted, 0);
                const bool atStart = int(rows.size()) < wanted;
                next.base -= int(rows.size());
                addRows(data, next, rows, true);
                if (atStart || next.base < 0)
                    startReached(next);
            }
            return;
        }
        // A jump counts again: rows another program added or removed show at the latest here.
        next.count = data.RecordCount();
        if (next.count == 0) {
            QVector<Column> columns = std::move(next.columns);
            next = Window();
            next.columns = std::move(columns);
            return;
        }
        last = qMin(last, next.count - 1);
        first = qMin(first, last);
        const int span = last - first + 1;
        next.keys.clear();
        next.rows.clear();
        next.exactEnd = false;
        if (first <= page + Margin) {
            std::vector<TDisplayRow> rows = data.ReadRows(std::numeric_limits<qint64>::min(), 0, last + 1 + Margin);
            const bool atEnd = int(rows.size()) < last + 1 + Margin;
            addRows(data, next, rows, false);
            startReached(next);
            if (atEnd)
                endReached(next);
        } else if (last >= next.count - 1 - page - Margin) {
            const int wanted = next.count - first + Margin;
            std::vector<TDisplayRow> rows = data.ReadRows(std::numeric_limits<qint64>::max(), wanted, 0);
            addRows(data, next, rows, false);
            next.exactBase = false;
            next.base = next.count - int(next.rows.size());
            if (next.base < 0 || int(rows.size()) < wanted)
                startReached(next);
            endReached(next);
        } else {
            const qint64 key = estimateKey(data, first, next.count);
            std::vector<TDisplayRow> rows = data.ReadRows(key, Margin, span + Margin);
            const int before = int(std::count_if(rows.begin(), rows.end(), [key](const TDisplayRow& r) { return r.key < key; }));
            addRows(data, next, rows, false);
            next.exactBase = false;
            next.base = first - before;
            if (before < Margin || next.base < 0)
                startReached(next);
            if (int(rows.size()) - before < span + Margin)
                endReached(next);
        }
    }

    // Keeps the window small: rows far from those on screen go.
    static void trim(Window& next, int first, int last, int page)
    {
        const int keepFrom = first - page - 2 * Margin;
        const int keepTo = last + page + 2 * Margin;
        if (next.end() > keepTo + 1 && keepTo + 1 > next.base) {
            const int drop = next.end() - (keepTo + 1);
            next.exactEnd = false;
            next.keys.erase(next.keys.end() - drop, next.keys.end());
            next.rows.remove(next.rows.size() - drop, drop);
        }
        if (keepFrom > next.base && keepFrom < next.end()) {
            const int drop = keepFrom - next.base;
            next.keys.erase(next.keys.begin(), next.keys.begin() + drop);
            next.rows.remove(0, drop);
            next.base = keepFrom;
        }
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
        const Window& s = m_grid->d->shown;
        return s.count + (s.insertRow ? 1 : 0);
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_grid->d->shown.columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Window& s = m_grid->d->shown;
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
        if (s.has(index.row()))
            return s.rows[index.row() - s.base].value(index.column());
        if (index.row() < s.count)
            m_grid->queueFill();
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
        const Window& s = m_grid->d->shown;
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

    // Shows the next window; rows come and go at the end only, so the view keeps its place.
    void replace(Window next)
    {
        Window& s = m_grid->d->shown;
        if (next.columns != s.columns || next.insertRow != s.insertRow) {
            beginResetModel();
            s = std::move(next);
            endResetModel();
            return;
        }
        const int before = rowCount();
        const int after = next.count + (next.insertRow ? 1 : 0);
        const int oldBase = s.base;
        const int oldEnd = s.end();
        const int oldCurrent = s.current;
        if (after > before) {
            beginInsertRows(QModelIndex(), before, after - 1);
            s = std::move(next);
            endInsertRows();
        } else if (after < before) {
            beginRemoveRows(QModelIndex(), after, before - 1);
            s = std::move(next);
            endRemoveRows();
        } else {
            s = std::move(next);
        }
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        // Each range by itself: one spanning two far windows would touch every row between.
        repaintIndicator(oldBase, oldEnd - 1);
        repaintIndicator(s.base, s.end() - 1);
        repaintIndicator(oldCurrent, oldCurrent);
        repaintIndicator(s.current, s.current);
    }

    // The indicator column of the rows first .. last, within the grid's rows.
    void repaintIndicator(int first, int last)
    {
        first = qMax(first, 0);
        last = qMin(last, rowCount() - 1);
        if (first <= last)
            emit headerDataChanged(Qt::Vertical, first, last);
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
            if (!d->ownMove)
                scheduleRefresh();
        });
        d->connections << connect(source, &TDataSource::StateChanged, this, [this] {
            if (TDataSet* data = d->dataSet(); data && !data->Active())
                d->reopened = true;
            scheduleRefresh();
        });
        d->connections << connect(source, &TDataSource::RecordChanged, this, [this] {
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
            // An editor already closed only waits to be deleted: it has nothing to commit.
            if (editor->isHidden())
                continue;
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
    d->stale = true;
    if (d->scheduled)
        return;
    d->scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->scheduled = false;
            // A read since (an explicit Refresh) has shown it already.
            if (d->stale)
                Refresh();
        },
        Qt::QueuedConnection);
}

int TDBGrid::pageRows() const
{
    return qMax(1, height() / qMax(1, verticalHeader()->defaultSectionSize())) + 1;
}

void TDBGrid::Refresh()
{
    d->stale = true;
    // A grid nobody sees reads nothing; it reads when shown.
    if (!isVisible())
        return;
    readNow();
}

void TDBGrid::readNow()
{
    d->stale = false;
    // The row height first: set once the rows are there, it would be set on each of them.
    layOutColumns();
    Window next;
    try {
        next = d->read(pageRows());
    } catch (...) {
        static_cast<TDBGridModel*>(d->model)->replace(Window());
        applyRows();
        ShowCurrentException();
        return;
    }
    {
        d->reading = true;
        const auto done = qScopeGuard([this] { d->reading = false; });
        static_cast<TDBGridModel*>(d->model)->replace(std::move(next));
    }
    // Opened anew, the data set is shown from its start, not where its last showing was left.
    if (d->reopened && d->shown.filled) {
        d->reopened = false;
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    applyRows();
}

void TDBGrid::flush() const
{
    if (d->stale)
        const_cast<TDBGrid*>(this)->readNow();
}

void TDBGrid::queueFill() const
{
    if (d->fillQueued)
        return;
    d->fillQueued = true;
    QMetaObject::invokeMethod(
        const_cast<TDBGrid*>(this),
        [this] {
            d->fillQueued = false;
            const_cast<TDBGrid*>(this)->fillVisible();
        },
        Qt::QueuedConnection);
}

void TDBGrid::fillVisible()
{
    const int top = rowAt(0);
    if (top < 0)
        return;
    const int bottom = rowAt(viewport()->height() - 1);
    ensureRows(top, bottom < 0 ? d->shown.count - 1 : bottom);
}

// Reads the rows first .. last when they are not read yet, and only those missing.
void TDBGrid::ensureRows(int first, int last)
{
    TDataSet* data = d->dataSet();
    Window& shown = d->shown;
    if (d->reading || !data || !data->Active() || shown.count == 0)
        return;
    first = qBound(0, first, shown.count - 1);
    last = qBound(first, last, shown.count - 1);
    if (shown.has(first) && shown.has(last))
        return;
    d->reading = true;
    const auto done = qScopeGuard([this] { d->reading = false; });
    const int page = pageRows();
    Window next = shown;
    try {
        d->extend(next, first, last, page);
    } catch (...) {
        ShowCurrentException();
        return;
    }
    Impl::trim(next, first, last, page);
    if (!next.insertRow) {
        if (const int at = next.indexOf(next.currentKey); at >= 0)
            next.current = next.base + at;
        next.current = qMin(next.current, next.count - 1);
    }
    // Nothing new (the rows are not there after all): leave it, or each repaint would read again.
    if (next.base == shown.base && next.count == shown.count && next.keys == shown.keys)
        return;
    const int current = shown.current;
    static_cast<TDBGridModel*>(d->model)->replace(std::move(next));
    if (shown.current != current)
        syncCurrent(false);
}

// Column widths and row height from the fields and the fonts.
void TDBGrid::layOutColumns()
{
    const QFontMetrics cells(font());
    const QFontMetrics titles(horizontalHeader()->font());
    const int digit = cells.horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < d->shown.columns.size(); ++i) {
        const Column& column = d->shown.columns[i];
        int width = column.displayWidth * digit + 4;
        if (m_options & dgTitles)
            width = qMax(width, titles.horizontalAdvance(column.title) + 8);
        if (columnWidth(i) != width)
            setColumnWidth(i, width);
    }
    const int height = cells.height() + 3;
    if (verticalHeader()->defaultSectionSize() != height)
        verticalHeader()->setDefaultSectionSize(height);
}

// Column widths, row height and the view's current row, from what the grid shows.
void TDBGrid::applyRows()
{
    layOutColumns();
    syncCurrent(true);
    fillVisible();
}

void TDBGrid::syncCurrent(bool scroll)
{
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
        if (scroll)
            scrollTo(index);
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
}

void TDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A whole row is chosen, not a cell: the columns stay where they are.
    if (!(m_options & dgRowSelect)) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int column = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(column);
}

void TDBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0)
        fillVisible();
}

void TDBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fillVisible();
}

void TDBGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (d->stale)
        readNow();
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
        ensureRows(row, row);
        const Window& shown = d->shown;
        row = qMin(row, shown.count - 1);
        const bool chosenRead = shown.has(row);
        const qint64 key = chosenRead ? shown.keys[size_t(row - shown.base)] : 0;
        d->ownMove = true;
        const auto done = qScopeGuard([this] { d->ownMove = false; });
        if (editing(data)) {
            // Posting may move the record among the rows: the chosen one is found by its key.
            data->CheckBrowseMode();
            if (chosenRead)
                data->GotoKey(key);
            readNow();
            return;
        }
        if (chosenRead && row != shown.current && data->GotoKey(key)) {
            if (data->CurrentKey() != key) {
                // The data set's own handlers moved on: show where it stands.
                readNow();
                return;
            }
            const int before = d->shown.current;
            d->shown.current = row;
            d->shown.currentKey = key;
            auto* model = static_cast<TDBGridModel*>(d->model);
            model->repaintIndicator(before, before);
            model->repaintIndicator(row, row);
        }
    } catch (...) {
        syncCurrent(true);
        ShowCurrentException();
        scheduleRefresh();
        return;
    }
    syncCurrent(true);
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
    // A right click chooses the row under it, then the pop-up menu works on that row.
    if (event->button() == Qt::RightButton) {
        event->accept();
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) {
            setFocus(Qt::MouseFocusReason);
            SelectRow(at.row());
        }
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

int TDBGrid::RowCount() const
{
    flush();
    return d->model->rowCount();
}
int TDBGrid::ColumnCount() const
{
    flush();
    return d->model->columnCount();
}

QString TDBGrid::ColumnTitle(int column) const
{
    flush();
    return d->model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString TDBGrid::CellText(int row, int column) const
{
    flush();
    const_cast<TDBGrid*>(this)->ensureRows(row, row);
    return d->model->data(d->model->index(row, column), Qt::DisplayRole).toString();
}

int TDBGrid::Row() const
{
    flush();
    return d->shown.current;
}

void TDBGrid::SelectRow(int row)
{
    flush();
    if (row < 0 || row >= d->model->rowCount() || d->model->columnCount() == 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(d->model->index(row, column));
}
