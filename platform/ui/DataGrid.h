#pragma once

#include "platform/ui/Types.h"

#include <QFlags>
#include <QTableView>
#include <memory>

class TDataSource;
class TPopupMenu;

enum TDBGridOption : unsigned {
    dgEditing = 1u << 0,
    dgTitles = 1u << 1,
    dgIndicator = 1u << 2,
    dgColumnResize = 1u << 3,
    dgColLines = 1u << 4,
    dgRowLines = 1u << 5,
    dgTabs = 1u << 6,
    dgRowSelect = 1u << 7,
    dgAlwaysShowSelection = 1u << 8,
    dgConfirmDelete = 1u << 9,
    dgCancelOnExit = 1u << 10,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

// A grid over a data source: one column per visible field (title DisplayLabel, width
// DisplayWidth characters), cell texts through the fields' DisplayText (OnGetText), an
// indicator column marking the current row. Choosing a row moves the data set's cursor there
// (MoveBy from the current row); with dgEditing (and without dgRowSelect) cells can be edited,
// which puts the data set into edit state; moving to another row posts the row. Ctrl+Del
// deletes the current row after the question, only with dgConfirmDelete and when not ReadOnly.
//
// The grid reads only the rows on screen and a few beyond, by key ranges around the cursor in
// one statement, after a change of the data set once the event loop runs (or at Refresh), and
// reads again only the rows a scroll or a move brings on screen; a hidden grid reads when it is
// shown. So its cost follows the rows shown, not the rows stored. A record being edited or
// inserted is shown from the data set's buffer among the rows as stored, an inserted one as the
// last row, below the last rows stored. A data set closed and opened again shows from its first
// column and first row, not where the grid was left. With whole-row selection, choosing a row
// never scrolls sideways; a right click chooses the row under it before the pop-up menu opens.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr TDBGridOptions DefaultOptions = {dgEditing, dgTitles, dgIndicator, dgColumnResize,
                                                     dgColLines, dgRowLines, dgTabs, dgConfirmDelete,
                                                     dgCancelOnExit};

    TDBGrid(QWidget* parent, const QString& name);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    void SetTitleFont(const QFont& font);
    void SetPopupMenu(TPopupMenu* menu);

    TKeyPressEvent OnKeyPress;  // every typed character, also while a cell is edited
    TNotifyEvent OnDblClick;

    // Reads the rows again (at once when shown, else when it is shown).
    void Refresh();
    // What the grid shows; rows not yet on screen are read when asked for.
    int RowCount() const;
    int ColumnCount() const;
    QString ColumnTitle(int column) const;
    QString CellText(int row, int column) const;
    int Row() const;  // the row of the data set's cursor, -1 when none
    // Chooses a row as a click would.
    void SelectRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyboardSearch(const QString&) override {}  // typing never jumps to a row

private:
    friend class TDBGridModel;
    friend class TDBGridDelegate;
    friend class TDBGridEditor;
    struct Impl;

    void applyOptions();
    void applyRows();
    void layOutColumns();
    void syncCurrent(bool scroll);
    void scheduleRefresh();
    void readNow();
    void flush() const;
    void queueFill() const;
    void fillVisible();
    void ensureRows(int first, int last);
    int pageRows() const;
    void moveToRow(int row);
    bool editable() const;
    void commitEditor(QWidget* editor);

    std::unique_ptr<Impl> d;
    TDBGridOptions m_options = DefaultOptions;
    bool m_readOnly = false;
};
