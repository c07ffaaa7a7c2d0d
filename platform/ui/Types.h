#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <stdexcept>

// Events of forms and controls. The handlers take no sender: a form connects its own members.
using TNotifyEvent = std::function<void()>;
// The typed character as a code page 1250 code; the handler may replace it or set it to 0 to
// drop it. A character that the code page lacks arrives as 26 (the converter's substitute).
using TKeyPressEvent = std::function<void(unsigned char& key)>;
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(bool& canClose)>;
// Mouse position in the control's own coordinates.
using TMouseEvent = std::function<void(Qt::MouseButton button, int x, int y)>;

// Modal results as forms and buttons give them.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Message box buttons and icons, and the answers.
enum : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = MB_ICONSTOP,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A call that the layer refuses, such as showing a visible form modally.
class EInvalidOperation : public std::runtime_error {
public:
    explicit EInvalidOperation(const QString& message) : std::runtime_error(message.toStdString()) {}
};
