#include "platform/ui/Menus.h"

#include "platform/ui/Application.h"
#include "platform/ui/Guarded.h"

namespace {

void trackHints(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { Application().MenuClosed(); });
}

// The menu bar or pop-up menu that an item belongs to; it owns the item's sub-menu.
QWidget* rootWidget(QObject* object)
{
    for (; object; object = object->parent())
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget;
    return nullptr;
}

template <class Owner>
QList<TMenuItem*> directItems(const Owner* owner)
{
    return owner->template findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly);
}

// A new item of a menu bar, pop-up menu or sub-menu (its owner), shown in `menu`.
TMenuItem* addItem(QObject* owner, QWidget* menu, const QString& name, const QString& caption, const QString& hint)
{
    auto* item = new TMenuItem(owner, name, caption);
    item->SetHint(hint);
    menu->addAction(item);
    return item;
}

}  // namespace

// --- TMenuItem --------------------------------------------------------------------------

TMenuItem::TMenuItem(QObject* parent, const QString& name, const QString& caption) : QAction(caption, parent)
{
    setObjectName(name);
    connect(this, &QAction::hovered, this, [this] { Application().MenuHint(statusTip()); });
    connect(this, &QAction::triggered, this, [this] {
        if (isCheckable())
            setChecked(m_checked);
        Click();
    });
}

void TMenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    setCheckable(checked);
    setChecked(checked);
}

QMenu* TMenuItem::subMenu()
{
    QMenu* menu = this->menu<QMenu*>();
    if (!menu) {
        menu = new QMenu(rootWidget(this));
        menu->setTitle(text());
        trackHints(menu);
        setMenu(menu);
    }
    return menu;
}

TMenuItem* TMenuItem::Add(const QString& name, const QString& caption, const QString& hint)
{
    return addItem(this, subMenu(), name, caption, hint);
}

void TMenuItem::AddSeparator() { subMenu()->addSeparator(); }

QList<TMenuItem*> TMenuItem::Items() const { return directItems(this); }

void TMenuItem::Click() { Fire(OnClick); }

// --- TMainMenu --------------------------------------------------------------------------

TMainMenu::TMainMenu(QWidget* parent, const QString& name) : QMenuBar(parent)
{
    setObjectName(name);
    setNativeMenuBar(false);
}

TMenuItem* TMainMenu::Add(const QString& name, const QString& caption, const QString& hint)
{
    return addItem(this, this, name, caption, hint);
}

QList<TMenuItem*> TMainMenu::Items() const { return directItems(this); }

// --- TPopupMenu -------------------------------------------------------------------------

TPopupMenu::TPopupMenu(QWidget* parent, const QString& name) : QMenu(parent)
{
    setObjectName(name);
    trackHints(this);
    connect(this, &QMenu::aboutToShow, this, [this] { Fire(OnPopup); });
}

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption, const QString& hint)
{
    return addItem(this, this, name, caption, hint);
}

QList<TMenuItem*> TPopupMenu::Items() const { return directItems(this); }

void TPopupMenu::Popup(const QPoint& globalPosition) { popup(globalPosition); }

void SetPopupMenu(QWidget* control, TPopupMenu* menu)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu, [control, menu](const QPoint& at) {
        menu->Popup(control->mapToGlobal(at));
    });
}
