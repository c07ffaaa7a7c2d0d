#include "platform/ui/KeyFilter.h"

#include "platform/sys/Cp1250.h"
#include "platform/ui/Guarded.h"

#include <QKeyEvent>

namespace {
constexpr int BackspaceCode = 8;
constexpr int SubstituteCode = 26;
}  // namespace

bool FilterKeyPress(const TKeyPressEvent& handler, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base)
{
    if (!handler || event->type() != QEvent::KeyPress)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    int code = 0;
    if (event->key() == Qt::Key_Backspace) {
        code = BackspaceCode;
    } else {
        const QString text = event->text();
        if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7f)
            return false;
        code = Cp1250Code(text[0]);
        if (code < 0)
            code = SubstituteCode;
    }

    unsigned char key = static_cast<unsigned char>(code);
    try {
        handler(key);
    } catch (...) {
        event->accept();
        ShowCurrentException();
        return true;
    }

    if (key == code) {
        base(event);
        return true;
    }
    event->accept();
    if (key == 0)
        return true;
    if (key == BackspaceCode) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        base(&backspace);
        return true;
    }
    const QChar replacement = Cp1250Char(key);
    if (replacement.isNull() || replacement.unicode() < 0x20)
        return true;  // a control character other than backspace cannot be typed
    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers() & Qt::ShiftModifier, QString(replacement));
    base(&replaced);
    return true;
}

bool IsControlFocusChange(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}
