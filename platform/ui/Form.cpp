/*
 * Implements a top-level window with classic form behaviour on top of Qt: sizes counted with a
 * nominal frame, an optional menu above a client widget, Enter and Escape buttons, and modal
 * showing. A modal showing runs its own event loop, and a file-wide stack of the modal forms,
 * outermost first, decides which of them may close. Results are stored on the form and acted on
 * later by a queued check, which asks the close handlers and then leaves the loop. When that loop
 * ends, a scope guard hides the form, takes it off the stack and wakes a close left waiting on the
 * form beneath.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

namespace {

// Modal forms now shown, outermost first.
QList<TForm*>& modalStack()
{
    // The list does not own its forms. ShowModal() appends, and both its scope guard and the
    // destructor remove, so no entry outlives its form.
    static QList<TForm*> stack;
    return stack;
}

}  // namespace

// The outer rectangle of a window: its frame once the window system has reported it, else the
// class library's frame around the client area.
static QRect outerRect(const QWidget* window)
{
    // A frame equal in size to the window means either that no frame has been reported yet or that
    // there is none, so the size is then computed from the form's own nominal measures.
    const QRect frame = window->frameGeometry();
    if (frame.size() != window->size())
        return frame;
    if (const auto* form = qobject_cast<const TForm*>(window))
        return {window->pos(), QSize(form->Width(), form->Height())};
    return {window->pos(), window->size() + QSize(2 * TForm::FrameWidth, 2 * TForm::FrameWidth + TForm::CaptionHeight)};
}

// With owner equal to window the place is kept and only pulled onto the screen; with no owner the
// window is centred on the primary screen; otherwise it is centred over the owner, on the owner's
// screen.
void PlaceOver(QWidget* window, const QWidget* owner)
{
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect outer = outerRect(window);
    QPoint place = outer.topLeft();
    if (owner != window) {
        const QPoint centre = owner ? outerRect(owner).center() : area.center();
        place = centre - QPoint(outer.width() / 2, outer.height() / 2);
    }
    // A window larger than the area keeps its top left corner on it.
    place.setX(qMax(area.left(), qMin(place.x(), area.right() + 1 - outer.width())));
    // QRect's bottom() is top + height - 1, hence the + 1. In an area from 0 to 1079 a window 300
    // high gets at most 1080 - 300 = 780 as its top.
    place.setY(qMax(area.top(), qMin(place.y(), area.bottom() + 1 - outer.height())));
    window->move(place);
}

// The search runs from the innermost modal form outwards, then tries the main form. The exception
// is needed because ShowModal() puts a form on the stack before placing it, so it would otherwise
// be centred over itself once visible.
QWidget* OpeningWindow(const QWidget* except)
{
    const QList<TForm*>& modal = modalStack();
    for (auto it = modal.rbegin(); it != modal.rend(); ++it)
        if (*it != except && (*it)->isVisible())
            return *it;
    TForm* main = Application().MainForm();
    return main && main != except && main->isVisible() ? main : nullptr;
}

void bringToFront(QWidget* window)
{
    // The offscreen platform of the tests has no stacking order.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
}

TForm* ParentForm(const QWidget* control)
{
    return control ? qobject_cast<TForm*>(control->window()) : nullptr;
}

void KeepFormSize(TForm& form, int width, int height)
{
    if (form.Width() != width || form.Height() != height) {
        form.SetHeight(height);
        form.SetWidth(width);
    }
}

TForm::TForm(const QString& name) : QWidget(nullptr, Qt::Window), m_client(new QWidget(this))
{
    setObjectName(name);
    m_client->setObjectName(QStringLiteral("client"));
    resize(300, 200);
}

TForm::~TForm()
{
    if (m_loop)
        m_loop->exit(0);
    modalStack().removeAll(this);
    Application().RemoveForm(this);
}

// --- size and place ---------------------------------------------------------------------

int TForm::menuBarHeight() const
{
    return m_menu ? m_menu->sizeHint().height() : 0;
}

// Counts the menu with the constant MenuHeight, whereas menuBarHeight() asks the menu itself.
// Height() and SetHeight() both go through this function, so a height that was set reads back the
// same whatever the real menu measures.
int TForm::frameHeight() const
{
    if (m_borderStyle == TBorderStyle::bsNone)
        return m_menu ? MenuHeight : 0;
    return 2 * FrameWidth + CaptionHeight + (m_menu ? MenuHeight : 0);
}

int TForm::ClientWidth() const { return width(); }
int TForm::ClientHeight() const { return height() - menuBarHeight(); }

int TForm::Width() const
{
    return ClientWidth() + (m_borderStyle == TBorderStyle::bsNone ? 0 : 2 * FrameWidth);
}

int TForm::Height() const { return ClientHeight() + frameHeight(); }
int TForm::Left() const { return pos().x(); }
int TForm::Top() const { return pos().y(); }

void TForm::SetLeft(int left)
{
    // Setting a coordinate gives up centring; otherwise showWindow() would override the place
    // chosen here.
    m_position = TPosition::poDesigned;
    move(left, Top());
}

void TForm::SetTop(int top)
{
    m_position = TPosition::poDesigned;
    move(Left(), top);
}

void TForm::SetWidth(int width)
{
    resizeClient(width - (Width() - ClientWidth()), ClientHeight());
}

void TForm::SetHeight(int height)
{
    resizeClient(ClientWidth(), height - frameHeight());
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    m_position = TPosition::poDesigned;
    move(left, top);
    resizeClient(width - (Width() - ClientWidth()), height - frameHeight());
}

void TForm::SetClientSize(int width, int height) { resizeClient(width, height); }

// Takes the size without the menu and adds the menu's real height. Negative sizes become 0, for
// instance when an outer height smaller than the frame was asked for.
void TForm::resizeClient(int width, int height)
{
    const QSize size(qMax(width, 0), qMax(height, 0) + menuBarHeight());
    if (size == this->size())
        return;
    // A form of fixed size has equal minimum and maximum sizes, which would hold resize() back.
    // They are lifted first and applyFixedSize() pins the new size afterwards.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    applyFixedSize();
    // Qt postpones the resize event of a hidden widget until it is shown, so the client area is
    // laid out here without waiting for it.
    layoutClient();
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case TBorderStyle::bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint;
        break;
    case TBorderStyle::bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case TBorderStyle::bsSingle:
    case TBorderStyle::bsSizeable:
        break;
    }
    // setWindowFlags() hides a visible window, so the state is noted before and the window shown
    // again after.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
    applyFixedSize();
}

void TForm::SetFixedSize(bool fixed)
{
    m_fixedSize = fixed;
    if (!fixed) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    applyFixedSize();
}

void TForm::applyFixedSize()
{
    if (m_fixedSize || m_borderStyle == TBorderStyle::bsDialog || m_borderStyle == TBorderStyle::bsSingle)
        setFixedSize(size());
}

void TForm::SetMenu(TMainMenu* menu)
{
    // Must be read before m_menu changes, since ClientHeight() subtracts the current menu's
    // height. With a client height of 200 and a new menu 20 high, the window becomes 220 high and
    // the client area stays at 200.
    const int clientHeight = ClientHeight();
    if (m_menu && m_menu != menu)
        m_menu->hide();
    m_menu = menu;
    if (m_menu) {
        m_menu->setParent(this);
        // setParent() leaves a widget hidden, so the menu has to be shown explicitly.
        m_menu->show();
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width(), clientHeight + menuBarHeight());
    applyFixedSize();
    layoutClient();
}

void TForm::layoutClient()
{
    const int menuHeight = menuBarHeight();
    if (m_menu)
        m_menu->setGeometry(0, 0, width(), menuHeight);
    m_client->setGeometry(0, menuHeight, width(), height() - menuHeight);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutClient();
    Fire(OnResize);
}

// --- focus and keys ---------------------------------------------------------------------

void TForm::SetActiveControl(QWidget* control)
{
    m_activeControl = control;
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// The focus widget counts only when it is a descendant of the form; if the form itself or nothing
// has the focus, the control last set by SetActiveControl() is returned.
QWidget* TForm::ActiveControl() const
{
    QWidget* focus = focusWidget();
    if (focus && isAncestorOf(focus))
        return focus;
    return m_activeControl;
}

bool TForm::clickButton(bool defaultButton)
{
    if (defaultButton) {
        // Enter works the focused button, else the default one.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && isAncestorOf(focused) && focused->isEnabled()) {
            if (auto* bit = qobject_cast<TBitBtn*>(focused))
                bit->Click();
            else
                focused->click();
            return true;
        }
    }
    // The first matching button that is enabled and not hidden within the form wins. If none is
    // found the caller gets false and passes the key on to QWidget.
    const auto buttons = m_client->findChildren<TBitBtn*>();
    for (TBitBtn* button : buttons) {
        if (!(defaultButton ? button->Default() : button->Cancel()))
            continue;
        if (!button->isVisibleTo(this) || !button->isEnabled())
            continue;
        button->Click();
        return true;
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so that Enter on the numeric keypad counts as plain, while
    // Shift+Enter or Ctrl+Enter does not.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (clickButton(true))
            return;
    } else if (plain && event->key() == Qt::Key_Escape) {
        if (clickButton(false))
            return;
    }
    QWidget::keyPressEvent(event);
}

// --- showing and closing ----------------------------------------------------------------

void TForm::showWindow()
{
    switch (m_position) {
    case TPosition::poDesigned:
        // Passing the form as its own owner keeps the designed place and only brings it back onto
        // the screen.
        PlaceOver(this, this);
        break;
    case TPosition::poScreenCenter:
        PlaceOver(this, nullptr);
        break;
    case TPosition::poOwnerFormCenter:
        PlaceOver(this, OpeningWindow(this));
        break;
    }
    layoutClient();
    show();
    focusFirstControl();
    bringToFront(this);
}

static bool canTakeFocus(const QWidget* control, const QWidget* form)
{
    // isVisibleTo() asks whether the control would show if the form did, so controls on a hidden
    // panel are passed over. Controls that take the focus by click only are refused too.
    return control && form->isAncestorOf(control) && control->isVisibleTo(form) && control->isEnabled()
           && (control->focusPolicy() & Qt::TabFocus);
}

void TForm::focusFirstControl()
{
    // Qt would give the focus back to the control used last before the form was hidden.
    QWidget* first = m_activeControl;
    if (!canTakeFocus(first, this)) {
        first = nullptr;
        // The focus chain is a ring, so arriving back at the form means that every widget has been
        // tried.
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (canTakeFocus(w, this)) {
                first = w;
                break;
            }
        }
    }
    if (first)
        first->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::Show()
{
    // A form already shown is only brought forward; OnShow does not fire again.
    if (isVisible()) {
        bringToFront(this);
        return;
    }
    showWindow();
    if (OnShow)
        OnShow();
}

void TForm::Hide()
{
    if (!isVisible())
        return;
    hide();
    Fire(OnHide);
}

int TForm::ShowModal()
{
    // m_loop points to a local variable of the running call, so a second modal showing of the same
    // form must be refused.
    if (m_loop || isVisible())
        throw EInvalidOperation(QStringLiteral("Zobrazené okno „%1“ sa nedá otvoriť modálne.").arg(Caption()));
    m_modalResult = mrNone;
    QPointer<QWidget> previous = QApplication::activeWindow();
    // Qt applies a change of modality only to a hidden window, so it is set before showing, and
    // the guard below hides the form before resetting it.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_loop = &loop;
    const int session = ++m_modalSession;
    modalStack().append(this);
    // Declared after the loop, so it runs before the loop is destroyed and also when OnShow
    // throws. The form leaves the stack before last() is read, which makes the last entry the form
    // beneath.
    const auto cleanup = qScopeGuard([this, previous] {
        m_loop = nullptr;
        modalStack().removeAll(this);
        Hide();
        setWindowModality(Qt::NonModal);
        if (previous && previous->isVisible())
            previous->activateWindow();
        // A close asked for on the form beneath while this one was open runs now.
        if (!modalStack().isEmpty() && modalStack().last()->m_modalResult != mrNone)
            modalStack().last()->queueCloseCheck();
    });

    showWindow();
    if (OnShow)
        OnShow();
    if (ModalSeam::CurrentHook()) {
        QMetaObject::invokeMethod(
            this,
            [this, session] {
                // The number ties the queued call to this showing: if showing 1 ends before its
                // call runs and the form is opened again as showing 2, the old call does nothing.
                // The hook is read anew because it may have been replaced or cleared meanwhile.
                if (m_loop && m_modalSession == session && ModalSeam::CurrentHook())
                    ModalSeam::CurrentHook()(*this);
            },
            Qt::QueuedConnection);
    }
    // OnShow may already have chosen a result. An exit() before exec() has no effect, so the close
    // goes through the event queue and runs inside the loop.
    if (m_modalResult != mrNone)
        queueCloseCheck();
    loop.exec();
    // The value is taken before the guard runs, so an OnHide handler that sets another result no
    // longer changes what the caller gets.
    return m_modalResult;
}

// Closes nothing by itself: the result is stored and the check runs after the current handler
// returns. Setting mrNone before then withdraws the close, and on a form not shown modally the
// value is merely kept.
void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone)
        queueCloseCheck();
}

void TForm::queueCloseCheck()
{
    // One pending check is enough for several results set in a row; it reads the result when it
    // runs, so the last one counts.
    if (!m_loop || m_closeCheckQueued)
        return;
    m_closeCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_closeCheckQueued = false;
            // Only the innermost modal form closes; the one beneath waits for it.
            if (!m_loop || m_modalResult == mrNone || modalStack().isEmpty() || modalStack().last() != this)
                return;
            closeModal();
        },
        Qt::QueuedConnection);
}

// Asks CloseQuery() first and OnClose second. A refusal by either, or an exception from OnClose,
// resets the result to mrNone, so the form stays open and a later result can start a new attempt.
void TForm::closeModal()
{
    try {
        TCloseAction action = TCloseAction::caNone;
        if (CloseQuery()) {
            action = TCloseAction::caHide;
            if (OnClose)
                OnClose(action);
        }
        if (action == TCloseAction::caNone) {
            m_modalResult = mrNone;
            return;
        }
    } catch (...) {
        m_modalResult = mrNone;
        ShowCurrentException();
        return;
    }
    if (m_loop)
        m_loop->exit(0);
}

// Ends the modal loop without asking CloseQuery() or OnClose, so the form cannot refuse.
void TForm::AbortModal(int result)
{
    if (!m_loop)
        return;
    m_modalResult = result;
    m_loop->exit(0);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) {
        try {
            OnCloseQuery(canClose);
        } catch (...) {
            // A handler that throws counts as a refusal: the error is shown and the form stays
            // open.
            ShowCurrentException();
            canClose = false;
        }
    }
    return canClose;
}

void TForm::Close()
{
    // A modal form only gets mrCancel here; its close handlers run later from closeModal(), so the
    // form is still open when this returns.
    if (m_loop) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(action);
    if (action == TCloseAction::caNone)
        return;
    Hide();
    if (Application().MainForm() == this)
        Application().Terminate();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window frame and Alt+F4 close the form the same way as Close().
    event->ignore();
    RunGuarded([this] { Close(); });
}

// --- creation and destruction -----------------------------------------------------------

void TForm::DoCreate() { Fire(OnCreate); }

void TForm::DoDestroy()
{
    if (m_destroyed)
        return;
    // Set before firing, so a call made from within an OnDestroy handler does not fire the event
    // twice.
    m_destroyed = true;
    Fire(OnDestroy);
}

void TForm::DestroyForm(TForm* form)
{
    if (!form)
        return;
    // The destructor does not fire OnDestroy, so it is fired here, while the form is still whole
    // and its handler can use it.
    form->DoDestroy();
    delete form;
}

// --- the seam ---------------------------------------------------------------------------

namespace ModalSeam {

namespace {
Hook& hook()
{
    static Hook instance;
    return instance;
}
}  // namespace

void SetHook(Hook newHook) { hook() = std::move(newHook); }
const Hook& CurrentHook() { return hook(); }
QList<TForm*> OpenModalForms() { return modalStack(); }

void CloseAll(int modalResult)
{
    // Works on a copy, innermost form first. An outer loop told to exit returns only after the
    // loops nested in it have returned, so the ShowModal() calls unwind from the inside out.
    const QList<TForm*> forms = modalStack();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->AbortModal(modalResult);
}

}  // namespace ModalSeam
