#pragma once

#include "platform/ui/Types.h"

#include <QPushButton>
#include <QToolButton>

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkYes, bkNo, bkHelp, bkClose };

// A push button with a glyph. Its Kind gives a caption, a glyph and a modal result (OK, Yes:
// the default button; Cancel, No: the cancel button). A click first hands the modal result to
// the form, then runs OnClick; a Close button closes its form after OnClick.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    TBitBtn(QWidget* parent, const QString& name);

    // Sets the kind's caption, glyph and modal result; set Caption after Kind to change it.
    void SetKind(TBitBtnKind kind);
    TBitBtnKind Kind() const { return m_kind; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    // Enter works the default button, Esc the cancel button.
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel) { m_cancel = isCancel; }
    // A glyph from a resource (":/glyphs/ok.xpm"): numGlyphs images side by side, the first
    // for the normal state, the second for the disabled one; 0 counts square images. A missing
    // resource leaves the button without a glyph.
    void SetGlyph(const QString& resource, int numGlyphs = 0);
    void ClearGlyph();

    // What a mouse click does, also for a disabled button.
    void Click();
    TNotifyEvent OnClick;

private:
    TBitBtnKind m_kind = TBitBtnKind::bkCustom;
    int m_modalResult = mrNone;
    bool m_default = false;
    bool m_cancel = false;
};

// A small flat button with a glyph, for tool strips.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(QWidget* parent, const QString& name);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    void SetGlyph(const QString& resource, int numGlyphs = 0);

    void Click();
    TNotifyEvent OnClick;
};

// Loads a glyph of numGlyphs images side by side into an icon (normal and disabled states).
QIcon LoadGlyph(const QString& resource, int numGlyphs, QSize* imageSize = nullptr);
