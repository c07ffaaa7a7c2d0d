/*
 * Holds the program together around Qt's event loop: hints, the help window, message boxes and the
 * list of forms. An event filter on the QApplication follows the widget under the mouse and turns
 * it into hint text, firing OnHint when the text changes. The first form in the list is the main
 * one; Run shows it and enters the loop, Terminate ends that loop, and DestroyForms takes the
 * forms down from last to first. Exceptions caught by RunGuarded end as message boxes.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageForm.h"
#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

TApplication& Application()
{
    // The object is a child of the QCoreApplication and dies with it. The QPointer then reads
    // null, and the next call builds a new object.
    static QPointer<TApplication> instance;
    if (!instance)
        instance = new TApplication();
    return *instance;
}

TApplication::TApplication() : QObject(QCoreApplication::instance())
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        // Closing the last window therefore does not end the loop of Run; Terminate has to be
        // called.
        app->setQuitOnLastWindowClosed(false);
    }
}

TApplication::~TApplication() = default;

// --- hints ------------------------------------------------------------------------------

QString HintAt(const QWidget* widget)
{
    // The climb includes the window itself but not its owner. A button without a hint on a panel
    // with the hint "Save" gives "Save", while a dialog does not inherit from the form behind it.
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const QString hint = widget->property("hint").toString();
        if (!hint.isEmpty())
            return hint;
    }
    return QString();
}

void TApplication::SetHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    // Stored before the event fires, so m_hint already holds the new text while OnHint handlers
    // run.
    m_hint = hint;
    Fire(OnHint);
}

void TApplication::MenuHint(const QString& hint) { SetHint(hint); }

void TApplication::MenuClosed() { SetHint(HintAt(m_hover)); }

static bool inMenu(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        // A QMenu is itself a window, so this test has to come before the one that stops at
        // windows.
        if (qobject_cast<const QMenu*>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

void TApplication::hoverChanged(QWidget* widget)
{
    // Menus give their hints through their items.
    if (widget && inMenu(widget))
        return;
    // Recorded even while a popup is open, although the hint then stays as it is: MenuClosed uses
    // this widget to bring the right hint back.
    m_hover = widget;
    if (QApplication::activePopupWidget())
        return;
    if (widget && qobject_cast<QMenuBar*>(widget)) {
        SetHint(QString());
        return;
    }
    SetHint(HintAt(widget));
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        if (auto* widget = qobject_cast<QWidget*>(watched))
            hoverChanged(widget);
        break;
    case QEvent::Leave:
        // The mouse is on the parent now, or on a widget whose Enter follows at once: the
        // hint changes once both are known, so no passing hint is reported.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget == m_hover) {
            // Moving from a button to its neighbour first sets the parent here; the neighbour's
            // Enter then replaces it, and the queued call finds the neighbour's hint already set
            // and reports nothing. The flag lets several Leave events share one queued call.
            m_hover = widget->isWindow() ? nullptr : widget->parentWidget();
            if (!m_leavePending) {
                m_leavePending = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_leavePending = false;
                        hoverChanged(m_hover);
                    },
                    Qt::QueuedConnection);
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- help -------------------------------------------------------------------------------

QTextBrowser* TApplication::HelpViewer() const { return m_helpBrowser; }

void TApplication::HelpContext(int context)
{
    // The file is opened before the window is touched, so a failure leaves a viewer that is
    // already open unchanged.
    QFile file(m_helpFile);
    if (m_helpFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        MessageBox(QStringLiteral("Súbor pomoci „%1“ sa nedá otvoriť.").arg(m_helpFile), m_title,
                   MB_OK | MB_ICONSTOP);
        return;
    }
    if (!m_helpWindow) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setObjectName(QStringLiteral("HelpViewer"));
        window->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
        window->resize(620, 460);
        // The window has no parent widget, so this connection is what ties its lifetime to the
        // application object.
        connect(this, &QObject::destroyed, window, &QObject::deleteLater);
        m_helpWindow = window;
        m_helpBrowser = browser;
    }
    m_helpWindow->setWindowTitle(m_title.isEmpty() ? QStringLiteral("Pomoc") : m_title + QStringLiteral(" - Pomoc"));
    // The text is set without a file name of its own, so relative links and images in it are found
    // through this search path.
    m_helpBrowser->setSearchPaths({QFileInfo(m_helpFile).absolutePath()});
    m_helpBrowser->setHtml(QString::fromUtf8(file.readAll()));

    // The viewer stays usable beside the modal form that asked for it: a window that belongs
    // to the modal one is not blocked by it. Qt judges that when the window is shown.
    m_helpWindow->winId();
    const QList<TForm*> modal = ModalSeam::OpenModalForms();
    QWidget* owner = modal.isEmpty() ? static_cast<QWidget*>(MainForm()) : modal.last();
    QWindow* ownerWindow = owner ? owner->windowHandle() : nullptr;
    // Only a change of owner hides the viewer, so that the show below makes Qt judge the blocking
    // anew. A viewer hidden here is also placed afresh; one with the same owner keeps its
    // position.
    if (QWindow* window = m_helpWindow->windowHandle(); window && window->transientParent() != ownerWindow) {
        m_helpWindow->hide();
        window->setTransientParent(ownerWindow);
    }
    // A viewer left open stays where the user put it.
    if (!m_helpWindow->isVisible())
        PlaceOver(m_helpWindow, OpeningWindow());
    m_helpWindow->show();
    bringToFront(m_helpWindow);
    // Context 0 shows the top of the text; context 12 scrolls to the anchor ctx-12.
    if (context == 0)
        m_helpBrowser->verticalScrollBar()->setValue(0);
    else
        m_helpBrowser->scrollToAnchor(QStringLiteral("ctx-%1").arg(context));
}

// --- message boxes ----------------------------------------------------------------------

int TApplication::MessageBox(const QString& text, const QString& caption, int flags)
{
    m_lastMessage = text;
    m_lastCaption = caption;
    TMessageForm box(text, caption, flags);
    return box.ShowModal();
}

void TApplication::ShowMessage(const QString& text) { MessageBox(text, m_title, MB_OK); }

void TApplication::ShowException(const std::exception& error)
{
    MessageBox(QString::fromUtf8(error.what()), m_title, MB_OK | MB_ICONSTOP);
}

void ShowCurrentException()
{
    try {
        // Rethrows the exception being handled to learn its type. This works only inside a catch
        // block; with no exception in flight the program would terminate.
        throw;
    } catch (const std::exception& error) {
        Application().ShowException(error);
    } catch (...) {
        Application().ShowException(std::runtime_error("Neznáma chyba."));
    }
}

bool RunGuarded(const std::function<void()>& handler)
{
    try {
        // An empty handler counts as success. After an exception, false is returned only once the
        // message box has been closed.
        if (handler)
            handler();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

// --- forms ------------------------------------------------------------------------------

void TApplication::addForm(TForm* form)
{
    // The form is listed before DoCreate runs, so during the creation of the first form MainForm
    // already returns it.
    if (!m_forms.contains(form))
        m_forms.append(form);
    form->DoCreate();
}

void TApplication::RemoveForm(TForm* form) { m_forms.removeAll(form); }

TForm* TApplication::MainForm() const { return m_forms.isEmpty() ? nullptr : m_forms.first(); }

int TApplication::Run()
{
    m_terminated = false;
    if (TForm* main = MainForm())
        RunGuarded([main] { main->Show(); });
    // Showing the form may have called Terminate, removed the form or thrown, so the state is
    // asked for again. Without a visible main form the loop is not entered.
    if (!m_terminated && MainForm() && MainForm()->isVisible()) {
        m_running = true;
        QApplication::exec();
        m_running = false;
    }
    return 0;
}

void TApplication::Terminate()
{
    m_terminated = true;
    // Only the loop of Run ends: an exit asked for outside it would end every later loop.
    if (m_running)
        QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    // Each form leaves the list before it is destroyed, so MainForm cannot return it meanwhile,
    // and the main form goes last.
    while (!m_forms.isEmpty())
        TForm::DestroyForm(m_forms.takeLast());
    // The list is emptied before its entries run, so an entry that changes m_references does not
    // disturb this loop.
    for (const auto& clear : std::exchange(m_references, {}))
        clear();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

bool UseSlovakLibraryTexts()
{
    // Set only after a successful load, so a repeated call installs nothing twice and a failed one
    // can be tried again. It turns null when the application deletes the translator.
    static QPointer<QTranslator> translator;
    if (translator)
        return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}
