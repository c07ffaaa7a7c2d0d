#pragma once

#include "platform/ui/Form.h"

class TBitBtn;

// The message box: a form like any other, so the modal script answers it too. Its text is the
// label "Message"; its buttons are "OK", "Cancel", "Yes" and "No". It is as wide as its text
// needs, and at least as wide as the window manager needs to show its caption whole.
class TMessageForm : public TForm {
    Q_OBJECT
public:
    TMessageForm(const QString& text, const QString& caption, int flags);

    QString Text() const { return m_text; }
    // The button that answers a result (IDOK ... IDNO), or nullptr.
    TBitBtn* Button(int result) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_text;
    QList<TBitBtn*> m_buttons;
};
