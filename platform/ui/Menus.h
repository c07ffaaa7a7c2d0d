#pragma once

#include "platform/ui/Types.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// A menu item: a command, or the head of a sub-menu once items are added to it. Its hint is
// the application's hint while the item is highlighted. A click does not toggle Checked.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(QObject* parent, const QString& name, const QString& caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& hint) { setStatusTip(hint); }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);

    TMenuItem* Add(const QString& name, const QString& caption, const QString& hint = QString());
    void AddSeparator();
    QList<TMenuItem*> Items() const;

    void Click();
    TNotifyEvent OnClick;

private:
    QMenu* subMenu();

    bool m_checked = false;
};

// The menu bar of a form (TForm::SetMenu).
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    TMainMenu(QWidget* parent, const QString& name);

    TMenuItem* Add(const QString& name, const QString& caption, const QString& hint = QString());
    QList<TMenuItem*> Items() const;
};

// A pop-up menu; OnPopup runs each time it opens.
class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    TPopupMenu(QWidget* parent, const QString& name);

    TMenuItem* Add(const QString& name, const QString& caption, const QString& hint = QString());
    void AddSeparator() { addSeparator(); }
    QList<TMenuItem*> Items() const;
    // Opens the menu at a screen position.
    void Popup(const QPoint& globalPosition);

    TNotifyEvent OnPopup;
};

// Opens the pop-up menu on a right click on the control.
void SetPopupMenu(QWidget* control, TPopupMenu* menu);
