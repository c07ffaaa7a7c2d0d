#pragma once

#include "platform/ui/Types.h"

#include <QString>
#include <functional>

class QKeyEvent;

// Runs a typed character through an OnKeyPress handler as a code page 1250 code. The event,
// or a replacement for a replaced character, goes on to `base`; a dropped character goes
// nowhere. A character that code page 1250 lacks is dropped with or without a handler.
// Returns false when the event carries no character for the handler (no handler, a shortcut,
// Enter, Esc, Tab), and the caller handles it as usual.
bool FilterKeyPress(const TKeyPressEvent& handler, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base);

// Pasted, dropped or composed text as typing would have entered it: each character goes
// through the handler as if typed, and what the handler passes or puts in its place is kept.
// Control characters and characters that code page 1250 lacks are dropped, with or without a
// handler. A handler that raises shows its error and lets nothing in.
QString FilterInsertedText(const TKeyPressEvent& handler, const QString& text);

// Whether a focus change counts as leaving or entering a control within its form (a click or
// Tab, a focus set in code), not the form itself being activated or deactivated.
bool IsControlFocusChange(Qt::FocusReason reason);
