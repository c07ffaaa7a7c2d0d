/*
 * Adapts Qt's widgets to the program's controls: Qt events and signals come in through overrides
 * and connections, update the control and go out through Fire to its public handlers. In TEdit,
 * what the user types, pastes, drops or composes passes the filter functions with OnKeyPress
 * before QLineEdit stores it, while text set in code does not. TRadioGroup and TSpinEdit report
 * changes made in code too; TComboBox holds them back with a flag. Tag and hint are dynamic
 * properties, so they work on plain Qt objects as well.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/KeyFilter.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScopedValueRollback>

// --- Tag and Hint -----------------------------------------------------------------------

int Tag(const QObject* object) { return object ? object->property("tag").toInt() : 0; }
// Reading a tag that was never set gives an invalid QVariant, which toInt() turns into 0. Unlike
// Tag, this needs an object that is not null.
void SetTag(QObject* object, int tag) { object->setProperty("tag", tag); }

QString Hint(const QWidget* control) { return control ? control->property("hint").toString() : QString(); }

void SetHint(QWidget* control, const QString& hint)
{
    control->setProperty("hint", hint);
    // The tooltip follows the hint only while showHint is on. SetShowHint reads the stored hint
    // back, so the two may be set in either order.
    if (control->property("showHint").toBool())
        control->setToolTip(hint);
}

void SetShowHint(QWidget* control, bool show)
{
    control->setProperty("showHint", show);
    control->setToolTip(show ? Hint(control) : QString());
}

// Qt sends the release to the widget that got the press, even when the mouse has left it. The test
// of the position makes dragging off the control cancel the click.
static bool isClick(const QWidget* widget, const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

// --- TLabel -----------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent)
{
    setObjectName(name);
    // Without this Qt would guess the format, and a caption that looks like HTML would be shown as
    // rich text.
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    if (m_autoSize)
        adjustSize();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (autoSize)
        adjustSize();
}

void TLabel::SetFocusControl(QWidget* control)
{
    m_focusControl = control;
    // The buddy gives the label's accelerator its target; the click is handled in
    // mouseReleaseEvent. m_focusControl is a QPointer, so it turns null when the control is
    // destroyed.
    setBuddy(control);
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The same text needs another size in another font.
    if (m_autoSize && event->type() == QEvent::FontChange)
        adjustSize();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (m_focusControl && isClick(this, event) && m_focusControl->isEnabled())
        m_focusControl->setFocus(Qt::MouseFocusReason);
}

// --- TEdit ------------------------------------------------------------------------------

namespace {

// Qt takes the masking character from the style, so a style of its own is how one edit gets a
// different one. Other hints go on to the base style.
class PasswordStyle : public QProxyStyle {
public:
    explicit PasswordStyle(QChar c) : m_char(c) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_char.unicode();
        // No delay: a typed character is masked at once, also on platforms that would show it
        // briefly.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_char;
};

}  // namespace

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
    keepTextColours();
}

void TEdit::keepTextColours()
{
    // The style greys a disabled edit out; the forms want its text as readable as ever.
    QPalette colours = palette();
    // setPalette sends a PaletteChange, which brings changeEvent back here. The second pass finds
    // the colours equal and sets nothing, and that ends the recursion.
    bool changed = false;
    for (const auto role : {QPalette::Text, QPalette::Base, QPalette::Window}) {
        const QColor own = colours.color(QPalette::Active, role);
        if (colours.color(QPalette::Disabled, role) != own) {
            colours.setColor(QPalette::Disabled, role, own);
            changed = true;
        }
    }
    if (changed)
        setPalette(colours);
}

void TEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        keepTextColours();
}

void TEdit::InsertTyped(const QString& text)
{
    if (isReadOnly())
        return;
    const QString typed = FilterInsertedText(OnKeyPress, text);
    // insert() deletes the selected text even when it is given nothing to insert, so a paste that
    // is filtered out entirely must not reach it.
    if (!typed.isEmpty())
        insert(typed);
}

void TEdit::SetPasswordChar(QChar c)
{
    m_passwordChar = c;
    if (c.isNull()) {
        setEchoMode(QLineEdit::Normal);
        // Back to the application's style; the mask goes with the echo mode.
        setStyle(nullptr);
        return;
    }
    auto* style = new PasswordStyle(c);
    // setStyle does not take ownership, so the edit is made the parent and frees the style.
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void TEdit::SetMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    // 32767 is QLineEdit's own default. A length of 0 or below is stored as 0 and gives that
    // limit.
    setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // QLineEdit would paste by itself and bypass OnKeyPress, so the shortcut is caught before it
    // gets there.
    if (event == QKeySequence::Paste) {
        event->accept();
        InsertTyped(QGuiApplication::clipboard()->text());
        return;
    }
    // The filter gets the base handler as a callback. Only when it returns false does the event go
    // to QLineEdit from here.
    if (!FilterKeyPress(OnKeyPress, event, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); }))
        QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Qt's own handling has run by now for any reason; the hook and the event follow only for
    // reasons that count as a change of control. focusOutEvent uses the same test.
    if (!IsControlFocusChange(event->reason()))
        return;
    Entering();
    Fire(OnEnter);
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!IsControlFocusChange(event->reason()))
        return;
    Exiting();
    Fire(OnExit);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection of the X window system.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        if (!isReadOnly()) {
            // insert() would replace the selected text, while this paste is to add to it.
            deselect();
            InsertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (isClick(this, event))
        Fire(OnClick);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste goes through the key filter as well. Qt connects it by name or by
    // pointer, depending on its version.
    for (QAction* action : menu->actions()) {
        // disconnect returns true only if there was such a connection. This finds the paste action
        // without relying on its text, and also keeps Qt's own paste from running besides the
        // filtered one.
        const bool byPointer = disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
        if (byPointer || byName)
            connect(action, &QAction::triggered, this, [this] { InsertTyped(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The mime data of the event is read-only, so a second event carries the filtered text. Both
    // live on the stack, which is enough because the base handler is done with them when it
    // returns.
    QMimeData typed;
    typed.setText(FilterInsertedText(OnKeyPress, event->mimeData()->text()));
    QDropEvent filtered(event->position(), event->possibleActions(), &typed, event->buttons(), event->modifiers());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    // The result goes back to the original event, from which the source of the drag learns whether
    // the text was taken, and whether by copy or move.
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Nothing is committed yet, so the text still being composed passes unfiltered.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent typed(event->preeditString(), event->attributes());
    // The replacement range is carried over, so that a commit meant to replace existing text still
    // does so.
    typed.setCommitString(FilterInsertedText(OnKeyPress, event->commitString()), event->replacementStart(),
                          event->replacementLength());
    QLineEdit::inputMethodEvent(&typed);
    event->setAccepted(typed.isAccepted());
}

// --- TGroupBox --------------------------------------------------------------------------

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent)
{
    setObjectName(name);
}

void TGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    QGroupBox::mouseReleaseEvent(event);
    if (isClick(this, event))
        Fire(OnClick);
}

// --- TRadioGroup ------------------------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    // idClicked comes from clicks only, not from setChecked, so SetItemIndex cannot trigger it. A
    // click on the button already chosen is dropped.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != m_itemIndex)
            SetItemIndex(id);
    });
}

void TRadioGroup::SetItems(const QStringList& items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id is the item's index; the click handler passes it straight to SetItemIndex.
        m_group->addButton(button, i);
        m_buttons.append(button);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
    // The old choice has no meaning in the new list. It is dropped without running OnClick.
    m_itemIndex = -1;
    arrange();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_buttons.size())
        index = -1;
    if (index == m_itemIndex)
        return;
    // Set before OnClick runs, so the handler reads the new index, and setting that index again
    // from the handler returns early.
    m_itemIndex = index;
    // An exclusive group does not let its checked button be unchecked, which index -1 needs.
    m_group->setExclusive(false);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    m_group->setExclusive(true);
    Fire(OnClick);
}

void TRadioGroup::SetColumns(int columns)
{
    // arrange divides by this, so it must be at least 1.
    m_columns = qMax(1, columns);
    arrange();
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TRadioGroup::arrange()
{
    if (m_buttons.isEmpty())
        return;
    // The items share the area below the caption evenly, column by column.
    const int textHeight = fontMetrics().height();
    // Rounds up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 per column, so items 0 to 2 go left
    // and items 3 and 4 right.
    const int perColumn = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const int area = qMax(0, height() - textHeight - 5);
    const int itemHeight = area / perColumn;
    // Half of the pixels left over by the division go above the first row. With height 100 and
    // text height 16, area is 79, three rows are 26 high, the rest is 1 and top is 17.
    const int top = textHeight + 1 + (area % perColumn) / 2;
    const int itemWidth = qMax(0, (width() - 10) / m_columns);
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i / perColumn;
        const int row = i % perColumn;
        m_buttons[i]->setGeometry(8 + column * itemWidth, top + row * itemHeight, itemWidth, itemHeight);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrange();
}

void TRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // The font's height decides where the first row starts.
    if (event->type() == QEvent::FontChange)
        arrange();
}

// --- TSpinEdit --------------------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name) : QAbstractSpinBox(parent)
{
    setObjectName(name);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The line edit's text is the only place the number is kept; Value and SetValue convert from
    // and to it.
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
}

QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    for (QChar c : input)
        if ((c < u'0' || c > u'9') && c != u'-' && c != u'+')
            return QValidator::Invalid;
    // Only the characters are checked, so an empty text, "-" or "1-2" may stand while the user
    // types. Value decides what such a text counts as.
    return QValidator::Acceptable;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // With a range of 1 to 10, "25" becomes "10", and "007" becomes "7". A text that is already in
    // its normal form is not written again.
    if (text().trimmed() != QString::number(Value()))
        SetValue(Value());
}

void TSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

int TSpinEdit::clamp(int value) const
{
    // Equal bounds, as in a new control, mean that there is no range. Otherwise MinValue must be
    // the lower one, as qBound requires.
    if (m_maxValue == m_minValue)
        return value;
    return qBound(m_minValue, value, m_maxValue);
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    // A number too large for an int fails to convert, and so gives MinValue like any other
    // unreadable text.
    return clamp(ok ? value : m_minValue);
}

void TSpinEdit::SetValue(int value) { lineEdit()->setText(QString::number(clamp(value))); }

// Starts from the value as read and is clamped again: at 8 in a range of 0 to 10 with an increment
// of 5, one step up gives 10.
void TSpinEdit::stepBy(int steps) { SetValue(Value() + steps * m_increment); }

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // Both buttons stay enabled at the bounds, where the clamp in SetValue stops the number.
    return StepUpEnabled | StepDownEnabled;
}

// --- TPanel -----------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    // paintEvent draws only bevels and caption; the background comes from this fill.
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TPanel::SetBevelWidth(int width)
{
    m_bevelWidth = qMax(1, width);
    update();
}

void TPanel::SetBorderWidth(int width)
{
    m_borderWidth = qMax(0, width);
    update();
}

void TPanel::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

// Shrinks rect by one pixel on each side for every line drawn, so the caller goes on with the area
// inside the bevel. Without a bevel it stays as it is.
static void drawBevel(QPainter& painter, QRect& rect, TBevelCut cut, int width, const QPalette& palette)
{
    if (cut == TBevelCut::bvNone)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = cut == TBevelCut::bvRaised ? light : dark;
    const QColor bottomRight = cut == TBevelCut::bvRaised ? dark : light;
    for (int i = 0; i < width; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    drawBevel(painter, area, m_bevelOuter, m_bevelWidth, palette());
    // A 100x50 panel with a raised outer bevel of 1 leaves 98x48, a border of 2 leaves 94x44, and
    // an inner bevel of 1 leaves 92x42 for the caption.
    area.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    drawBevel(painter, area, m_bevelInner, m_bevelWidth, palette());
    if (!m_caption.isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(area, int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, m_caption);
    }
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (isClick(this, event))
        Fire(OnClick);
}

namespace {

// Refuses an edit that would bring in a character the code page lacks, or a control character.
class Cp1250Validator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // There is no key handler here, so any difference comes from the filter's own rules.
        // Invalid makes the line edit refuse the whole change, not just the offending character.
        return FilterInsertedText(nullptr, input) == input ? Acceptable : Invalid;
    }
};

}  // namespace

TComboBox::TComboBox(QWidget* parent, const QString& name, TComboStyle style) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(style == TComboStyle::csDropDown);
    if (isEditable())
        lineEdit()->setValidator(new Cp1250Validator(this));
    // Otherwise Enter would add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { Fire(OnChange); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // Qt sends editTextChanged for changes made in code as well, so the methods below set the
        // flag while they work. activated comes from the user alone and needs no such test.
        if (!m_inCode)
            Fire(OnChange);
    });
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& items)
{
    // Restores the former value on every way out, also when an exception passes.
    QScopedValueRollback guard(m_inCode, true);
    clear();
    addItems(items);
    // Qt selects the first item when an empty combo is filled; a new list is to start with nothing
    // selected.
    setCurrentIndex(-1);
}

void TComboBox::Clear()
{
    QScopedValueRollback guard(m_inCode, true);
    clear();
}

void TComboBox::Add(const QString& item)
{
    QScopedValueRollback guard(m_inCode, true);
    // Counted before the item goes in, because only the first one gets selected by Qt. Later items
    // leave the user's choice alone.
    const bool first = count() == 0;
    addItem(item);
    if (first)
        setCurrentIndex(-1);
}

void TComboBox::SetItemIndex(int index)
{
    QScopedValueRollback guard(m_inCode, true);
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::SetText(const QString& text)
{
    QScopedValueRollback guard(m_inCode, true);
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}
