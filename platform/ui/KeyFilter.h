#pragma once

#include "platform/ui/Types.h"

#include <functional>

class QKeyEvent;

// Runs a typed character through an OnKeyPress handler as a code page 1250 code. The event,
// or a replacement for a replaced character, goes on to `base`; a dropped character goes
// nowhere. Returns false when the event carries no character for the handler (no handler,
// a shortcut, Enter, Esc, Tab), and the caller handles it as usual.
bool FilterKeyPress(const TKeyPressEvent& handler, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base);

// Whether a focus change counts as leaving or entering a control within its form (a click or
// Tab, a focus set in code), not the form itself being activated or deactivated.
bool IsControlFocusChange(Qt::FocusReason reason);
