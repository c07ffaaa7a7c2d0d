/*
 * Feeds modal forms to scripted steps and gives those steps the means to work the forms. Arm
 * queues the steps in a shared state, which a single weak pointer makes known to onModalShown, the
 * hook that Install hands to the modal seam. Each form shown takes one step off the queue; the
 * step then uses the helpers further down, which look controls up by name, drive them with events
 * and read them back. Problems are reported as gtest failures and not thrown, so the code under
 * test runs on and its modal loops can still end.
 */
#include "support/ModalScript.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageForm.h"
#include "platform/ui/ModalSeam.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QImage>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace ModalScript {

struct Armed::State {
    std::deque<Step> steps;
    // The application owns the timer and may delete it first; the QPointer then reads null.
    QPointer<QTimer> deadline;
    // Set once the deadline has closed forms and failed the test, so that the destructor does not
    // report the unused steps as well.
    bool expired = false;
};

namespace {

// Weak, so a finished script does not live on here: once its Armed is gone, lock() gives null and
// the next modal form counts as unexpected. Arming again replaces the entry, so the hook serves
// the latest script only.
std::weak_ptr<Armed::State>& current()
{
    static std::weak_ptr<Armed::State> state;
    return state;
}

// Names a form for failure messages, such as FPass "Login", with a message box's text added after
// a colon.
std::string describe(TForm& form)
{
    QString what = form.objectName() + QStringLiteral(" \"") + form.Caption() + QStringLiteral("\"");
    if (auto* box = dynamic_cast<TMessageForm*>(&form))
        what += QStringLiteral(": ") + box->Text();
    return what.toStdString();
}

void onModalShown(TForm& form)
{
    const std::shared_ptr<Armed::State> state = current().lock();
    if (!state || state->steps.empty()) {
        ADD_FAILURE() << "unexpected modal form " << describe(form);
        // Nobody will answer this form, so its modal loop has to be ended here.
        form.AbortModal(2);
        return;
    }
    // The step leaves the queue before it runs: if it opens another modal form, this hook is
    // entered again and must find the following step at the front.
    Step step = std::move(state->steps.front());
    state->steps.pop_front();
    // A step runs inside the modal loop, and an exception must not travel up through Qt's event
    // handling. After one the form is not closed here; if it stays open, the deadline ends it.
    try {
        step(form);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "modal script step on " << describe(form) << " raised: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "modal script step on " << describe(form) << " raised";
    }
}

}  // namespace

void Install() { ModalSeam::SetHook(&onModalShown); }

Armed::Armed(std::vector<Step> steps, Clock deadline) : m_state(std::make_shared<State>())
{
    for (Step& step : steps)
        m_state->steps.push_back(std::move(step));
    current() = m_state;
    // A child of the application object, which must exist by now. The timeout arrives through the
    // event loop, so it also comes while a modal loop is running.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    // A shared pointer in the lambda would keep the state alive as long as the timer; with a weak
    // one, a timeout after the script's end does nothing.
    std::weak_ptr<State> weak = m_state;
    QObject::connect(timer, &QTimer::timeout, timer, [weak] {
        const auto state = weak.lock();
        if (!state)
            return;
        const QList<TForm*> open = ModalSeam::OpenModalForms();
        // With nothing to close, expired stays false and steps left over are still reported by the
        // destructor.
        if (open.isEmpty())
            return;
        state->expired = true;
        std::string names;
        for (TForm* form : open)
            names += " " + describe(*form);
        ADD_FAILURE() << "modal script deadline passed; closing" << names;
        ModalSeam::CloseAll(2);
    });
    timer->start(deadline);
    m_state->deadline = timer;
}

// A move leaves the source's m_state null; the destructor and Pending both check for that, so only
// the new owner reports unused steps.
Armed::Armed(Armed&&) noexcept = default;
Armed& Armed::operator=(Armed&&) noexcept = default;

Armed::~Armed()
{
    if (!m_state)
        return;
    if (m_state->deadline)
        m_state->deadline->deleteLater();
    if (!m_state->steps.empty() && !m_state->expired)
        ADD_FAILURE() << "modal script: " << m_state->steps.size() << " step(s) never ran";
    // Cleared only while it is still this script's: if A is armed, then B, and A ends first, B
    // stays registered.
    if (current().lock() == m_state)
        current().reset();
}

int Armed::Pending() const { return m_state ? int(m_state->steps.size()) : 0; }

Armed Arm(std::vector<Step> steps, Clock deadline) { return Armed(std::move(steps), deadline); }

// --- helpers ----------------------------------------------------------------------------

QWidget* find(QWidget& root, const QString& name)
{
    // findChild searches only below root, so root itself is compared first.
    if (root.objectName() == name)
        return &root;
    auto* widget = root.findChild<QWidget*>(name);
    if (!widget)
        ADD_FAILURE() << "no control " << name.toStdString() << " in " << root.objectName().toStdString();
    return widget;
}

// A missing control, already reported by find, fails every cast and gives an empty string. A
// control of no listed kind gives its window title. Button texts keep their mnemonic ampersand.
QString text(QWidget& root, const QString& name)
{
    QWidget* widget = find(root, name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* panel = qobject_cast<TPanel*>(widget))
        return panel->Caption();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return widget ? widget->windowTitle() : QString();
}

void setText(QWidget& root, const QString& name, const QString& value)
{
    QWidget* widget = find(root, name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // insert replaces the selection but obeys the validator. If that leaves a different text,
        // setText puts the value in past the validator.
        edit->selectAll();
        edit->insert(value);
        if (edit->text() != value)
            edit->setText(value);
    } else if (auto* spin = dynamic_cast<TSpinEdit*>(widget)) {
        spin->SetText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A fixed list can only select: a value that is not in it gives index -1, which leaves no
        // item chosen.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    } else if (widget) {
        ADD_FAILURE() << name.toStdString() << " takes no text";
    }
}

// sendEvent delivers at once, so the effects of the press are complete before the release is sent.
static void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void focus(QWidget& root, const QString& name)
{
    QWidget* widget = find(root, name);
    if (!widget)
        return;
    // Only a control in the active window gets the keyboard focus; in another window setFocus is
    // merely remembered. The events are processed so that the activation takes effect first.
    if (!widget->window()->isActiveWindow()) {
        widget->window()->activateWindow();
        QCoreApplication::processEvents();
    }
    // The offscreen platform keeps a hidden form as its focus window, so a form shown again
    // is not activated by the request; a window manager would activate it.
    if (!widget->window()->isActiveWindow())
        QApplication::setActiveWindow(widget->window());
    // With the mouse reason a line edit does not select its whole text, as it would on Tab, so
    // typing adds to the text.
    widget->setFocus(Qt::MouseFocusReason);
}

// Where the keyboard goes: the focused control (a cell editor, a spin edit's line), else the
// window's focus, else the control itself.
static QWidget* keyTarget(QWidget* widget)
{
    // A focused control in some other window is passed over, so the keys stay in this form.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == widget->window())
        return focused;
    if (QWidget* focused = widget->window()->focusWidget())
        return focused;
    return widget;
}

void typeText(QWidget& root, const QString& name, const QString& value)
{
    QWidget* widget = find(root, name);
    if (!widget)
        return;
    // Focus that is already in the control or inside it stays put; focusing a grid again would
    // take it away from an open cell editor.
    if (!widget->hasFocus() && !widget->isAncestorOf(QApplication::focusWidget()))
        focus(root, name);
    for (QChar c : value) {
        // Looked up for each character, since the first key may open an editor that must receive
        // the rest.
        QWidget* target = keyTarget(widget);
        int key = Qt::Key_unknown;
        // Qt's key codes for ASCII letters and digits are the upper-case character codes: "a" is
        // sent as Key_A without Shift, "B" as Key_B with Shift. Any other character but the space
        // goes as Key_unknown, and the event's text carries it.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            key = c.toUpper().unicode();
        else if (c == u' ')
            key = Qt::Key_Space;
        sendKey(target, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

void paste(QWidget& root, const QString& name, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    // The focus comes first because pressKey sends to whatever has it in the window, not to a
    // named control.
    focus(root, name);
    pressKey(root, Qt::Key_V, Qt::ControlModifier);
}

Painted paintedColours(QWidget& root, const QString& name)
{
    QWidget* widget = find(root, name);
    if (!widget)
        return {};
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    QRgb darkest = qRgb(255, 255, 255);
    // Inside the frame.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) {
            // Alpha is forced to opaque so that equal colours share one count.
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            ++counts[pixel];
            if (qGray(pixel) < qGray(darkest))
                darkest = pixel;
        }
    // Starting from the darkest colour, only a strictly higher count replaces it. A picture too
    // small to have pixels inside the frame counts nothing, and both colours stay white.
    QRgb background = darkest;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    return {QColor(background), QColor(darkest)};
}

QStringList drawnColumn(QWidget& root, const QString& name, int column)
{
    auto* view = qobject_cast<QTableView*>(find(root, name));
    if (!view)
        return {};
    // A painting asks for the rows it shows; rows not read yet come with the next events.
    view->grab();
    QCoreApplication::processEvents();
    view->grab();
    QStringList drawn;
    const QAbstractItemModel* model = view->model();
    const QRect screen = view->viewport()->rect();
    // rowAt gives -1 when no row lies at the top edge, and qMax turns that into row 0.
    for (int row = qMax(0, view->rowAt(0)); row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        const QRect cell = view->visualRect(index);
        // A row that starts on screen still counts if its lower part is cut off; the first one
        // that starts below the viewport ends the loop.
        if (cell.top() > screen.bottom())
            break;
        QString shown = index.data(Qt::DisplayRole).toString();
        // An editor is matched to its cell by position: a visible line edit that overlaps the cell
        // replaces the model's text.
        for (auto* editor : view->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible() && editor->geometry().intersects(cell))
                shown = editor->text();
        drawn << shown;
    }
    return drawn;
}

QStringList expectDrawnRun(QWidget& root, const QString& name, const QStringList& list, bool fits, int column)
{
    const QStringList drawn = drawnColumn(root, name, column);
    const auto shown = [](const QStringList& rows) { return rows.join(QStringLiteral(", ")).toStdString(); };
    if (fits) {
        EXPECT_EQ(shown(drawn), shown(list));
    } else if (drawn.size() < 3 || drawn.size() >= list.size()) {
        // With a list of 20 rows, a run of 3 to 19 is compared; any other number fails here.
        ADD_FAILURE() << "drawn, not a part of the list: " << shown(drawn);
    } else {
        // If the first drawn row is the list's third and four are drawn, mid(2, 4) is expected.
        // indexOf finds the first equal text, so the texts in the list should be distinct.
        EXPECT_EQ(shown(drawn), shown(list.mid(list.indexOf(drawn.first()), drawn.size())));
    }
    return drawn;
}

void pressKey(QWidget& root, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = keyTarget(&root);
    QString text;
    // These keys carry a control character as their text. Others go with empty text, so a plain
    // letter sent this way enters nothing in a line edit; typeText does that.
    switch (key) {
    case Qt::Key_Return: text = QStringLiteral("\r"); break;
    case Qt::Key_Enter: text = QStringLiteral("\r"); break;
    case Qt::Key_Escape: text = QStringLiteral("\x1b"); break;
    case Qt::Key_Backspace: text = QStringLiteral("\b"); break;
    case Qt::Key_Tab: text = QStringLiteral("\t"); break;
    default: break;
    }
    sendKey(target, key, modifiers, text);
}

void click(QWidget& root, const QString& name)
{
    QWidget* widget = find(root, name);
    if (!widget)
        return;
    // QAbstractButton::click silently ignores a disabled button, so the test would go on as if it
    // had been pressed.
    if (!widget->isEnabled()) {
        ADD_FAILURE() << name.toStdString() << " is disabled";
        return;
    }
    // The field left behind thus gets its focus-out handling before the button acts.
    if (widget->focusPolicy() & Qt::ClickFocus)
        focus(root, name);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else
        ADD_FAILURE() << name.toStdString() << " is no button";
}

void chooseItem(QWidget& root, const QString& name, int index)
{
    QWidget* widget = find(root, name);
    if (auto* group = dynamic_cast<TRadioGroup*>(widget)) {
        if (QRadioButton* button = group->Button(index))
            button->click();
        else
            ADD_FAILURE() << name.toStdString() << " has no item " << index;
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (index < 0 || index >= combo->count()) {
            ADD_FAILURE() << name.toStdString() << " has no item " << index;
            return;
        }
        // Setting the index does not emit the signals of a user's choice, so they are emitted by
        // hand afterwards, even when the index was already current.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    } else if (widget) {
        ADD_FAILURE() << name.toStdString() << " has no items";
    }
}

// close() sends a close event, which the form can refuse.
void closeWindow(TForm& form) { form.close(); }

bool isMessageBox(const TForm& form) { return dynamic_cast<const TMessageForm*>(&form) != nullptr; }

QString messageText(TForm& form)
{
    auto* box = dynamic_cast<TMessageForm*>(&form);
    if (!box) {
        ADD_FAILURE() << "expected a message box, got " << describe(form);
        return QString();
    }
    return box->Text();
}

void answer(TForm& form, int result)
{
    auto* box = dynamic_cast<TMessageForm*>(&form);
    TBitBtn* button = box ? box->Button(result) : nullptr;
    if (!button) {
        ADD_FAILURE() << "no answer " << result << " in " << describe(form);
        // The form is ended with the requested result all the same, so the caller does not wait in
        // its loop until the deadline.
        form.AbortModal(result);
        return;
    }
    button->click();
}

Step expectMessage(const QString& expected, int result)
{
    // Both values are captured by copy, because the step runs long after this call has returned.
    return [expected, result](TForm& form) {
        EXPECT_EQ(messageText(form).toStdString(), expected.toStdString());
        answer(form, result);
    };
}

}  // namespace ModalScript
