#include "platform/ui/KeyFilter.h"

#include "platform/sys/Cp1250.h"
#include "platform/ui/Guarded.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr int BackspaceCode = 8;

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// A character that the fields cannot hold: printable, but not in code page 1250.
bool outsideCodePage(QChar c) { return !isControl(c) && Cp1250Code(c) < 0; }

}  // namespace

bool FilterKeyPress(const TKeyPressEvent& handler, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (std::any_of(text.begin(), text.end(), outsideCodePage)) {
        event->accept();
        return true;
    }
    if (!handler)
        return false;
    int code = 0;
    if (event->key() == Qt::Key_Backspace) {
        code = BackspaceCode;
    } else {
        if (text.size() != 1 || isControl(text[0]))
            return false;
        code = Cp1250Code(text[0]);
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

QString FilterInsertedText(const TKeyPressEvent& handler, const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (isControl(c) || outsideCodePage(c))
            continue;
        unsigned char key = static_cast<unsigned char>(Cp1250Code(c));
        if (handler) {
            try {
                handler(key);
            } catch (...) {
                ShowCurrentException();
                return QString();
            }
        }
        // A replacement by a control character (backspace among them) types nothing here.
        const QChar typed = Cp1250Char(key);
        if (!typed.isNull() && !isControl(typed))
            kept.append(typed);
    }
    return kept;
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
