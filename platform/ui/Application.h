#pragma once

#include "platform/ui/Types.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QTextBrowser;
class QWidget;
class TForm;

// The application object: title, help file, the hint of the control under the mouse, help
// calls, message boxes and the standard error box, and the forms of the program.
class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& fileName) { m_helpFile = fileName; }

    // The hint of the control under the mouse (or of its nearest parent that has one), or of
    // the highlighted menu item; empty when there is none. OnHint runs on every change.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    TNotifyEvent OnHint;

    // Opens the help viewer on the help file at the section of that context number
    // (the element with id "ctx-N"); 0 opens it at the top.
    void HelpContext(int context);
    QTextBrowser* HelpViewer() const;  // nullptr until help was first opened

    // A modal message box; returns IDOK, IDCANCEL, IDYES or IDNO.
    int MessageBox(const QString& text, const QString& caption, int flags = MB_OK);
    // A message box with one OK button, captioned with the title.
    void ShowMessage(const QString& text);
    // The standard error box: the exception's text in a critical message box.
    void ShowException(const std::exception& error);
    // The text and caption of the last message box shown.
    QString LastMessage() const { return m_lastMessage; }
    QString LastMessageCaption() const { return m_lastCaption; }

    // Forms: the first form created is the main form; Run shows it and runs the message loop
    // until it has closed. DestroyForms runs OnDestroy and frees them, the last created first,
    // and clears each variable that CreateForm filled, so none points at a freed form.
    template <class T>
    T* CreateForm(T*& reference)
    {
        reference = new T();
        addForm(reference);
        m_references.append([&reference] { reference = nullptr; });
        return reference;
    }
    void AddForm(TForm* form) { addForm(form); }
    void RemoveForm(TForm* form);
    TForm* MainForm() const;
    const QList<TForm*>& Forms() const { return m_forms; }
    int Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    void DestroyForms();
    void ProcessMessages();

    // Hint tracking; called by menus and forms.
    void MenuHint(const QString& hint);
    void MenuClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addForm(TForm* form);
    void hoverChanged(QWidget* widget);

    QString m_title;
    QString m_helpFile;
    QString m_hint;
    QString m_lastMessage;
    QString m_lastCaption;
    QList<TForm*> m_forms;
    QList<std::function<void()>> m_references;
    QPointer<QWidget> m_hover;
    QPointer<QWidget> m_helpWindow;
    QPointer<QTextBrowser> m_helpBrowser;
    bool m_terminated = false;
    bool m_leavePending = false;
    bool m_running = false;
};

// The one application object; needs a QApplication.
TApplication& Application();

// Qt's own texts (the edits' context menu) in Slovak, like every other text of the program;
// false when Qt's Slovak translation is not installed.
bool UseSlovakLibraryTexts();

// The hint of a control: its own, else that of its nearest parent that has one.
QString HintAt(const QWidget* widget);
