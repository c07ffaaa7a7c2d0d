#pragma once

#include "platform/ui/Types.h"

#include <QPointer>
#include <QWidget>

class QEventLoop;
class TMainMenu;

enum class TBorderStyle { bsSizeable, bsDialog, bsSingle, bsNone };
// Where a form opens: at the place it was given (SetBounds, SetLeft, SetTop), centred on the
// screen, or, for a form given no place, centred over the window that opened it (the innermost
// modal form, else the main form, else the screen). Every form opens wholly on the available
// screen area.
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

// A top-level form. Controls belong in Client(), the area below the menu bar. Sizes follow the
// class library: the outer size counts a frame of 4 pixels on each side and a caption of 19,
// and a menu bar of 18, so a form keeps the client area it was laid out for.
//
// Events, in the order the class library runs them: OnCreate (DoCreate, from CreateForm),
// OnShow each time the form is shown, OnResize, OnCloseQuery on every attempt to close (a
// button's ModalResult, Close(), the window frame, Alt+F4), then OnClose, and OnDestroy
// (DoDestroy, from DestroyForms or DestroyForm).
class TForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameWidth = 4;
    static constexpr int CaptionHeight = 19;
    static constexpr int MenuHeight = 18;

    explicit TForm(const QString& name = QString());
    ~TForm() override;

    QWidget* Client() const { return m_client; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Outer rectangle (frame included).
    void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    // Client area (below the menu bar).
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

    void SetBorderStyle(TBorderStyle style);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    // Refuses every change of size (a dialog border implies it).
    void SetFixedSize(bool fixed);
    void SetPosition(TPosition position) { m_position = position; }

    void SetMenu(TMainMenu* menu);
    TMainMenu* Menu() const { return m_menu; }

    // The control that takes the focus at every showing; without one, the first control in tab
    // order takes it.
    void SetActiveControl(QWidget* control);
    QWidget* ActiveControl() const;

    // Setting a non-zero result on a modal form closes it once the running handler returns,
    // if OnCloseQuery allows; a refused close sets the result back to 0.
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result);

    // Shows the form modally and returns its modal result (1 OK, 2 Cancel, 6 Yes, 7 No).
    int ShowModal();
    bool Modal() const { return m_loop != nullptr; }
    void Show();
    void Hide();
    // Closes the form: a modal form ends with Cancel; the main form ends the program.
    void Close();
    bool Visible() const { return isVisible(); }
    // Asks OnCloseQuery; true when the form may close.
    bool CloseQuery();

    void DoCreate();
    void DoDestroy();
    // Runs OnDestroy and frees the form.
    static void DestroyForm(TForm* form);

    // Ends the modal loop at once with the result, without asking OnCloseQuery.
    void AbortModal(int result);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnResize;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutClient();
    void resizeClient(int width, int height);
    int menuBarHeight() const;
    int frameHeight() const;
    void applyFixedSize();
    void showWindow();
    void focusFirstControl();
    void queueCloseCheck();
    void closeModal();
    bool clickButton(bool defaultButton);

    QWidget* m_client;
    TMainMenu* m_menu = nullptr;
    QPointer<QWidget> m_activeControl;
    TBorderStyle m_borderStyle = TBorderStyle::bsSizeable;
    TPosition m_position = TPosition::poOwnerFormCenter;
    bool m_fixedSize = false;
    bool m_destroyed = false;
    bool m_closeCheckQueued = false;
    int m_modalResult = mrNone;
    int m_modalSession = 0;
    QEventLoop* m_loop = nullptr;
};

// Moves a window that is about to be shown so that it stands centred over `owner` (over the
// screen when none; where it stands when the owner is the window itself), wholly on the
// available screen area.
void PlaceOver(QWidget* window, const QWidget* owner);

// The window a form or viewer shown now belongs to: the innermost modal form, else the main
// form while it is shown; nullptr for none.
QWidget* OpeningWindow(const QWidget* except = nullptr);

// Raises and activates a window.
void bringToFront(QWidget* window);

// The form a control sits on, or nullptr.
TForm* ParentForm(const QWidget* control);

// For the OnResize handler of a form of fixed size: takes its outer size back after any change.
void KeepFormSize(TForm& form, int width, int height);
