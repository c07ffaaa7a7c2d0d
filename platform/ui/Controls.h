#pragma once

#include "platform/ui/Types.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

// The 32-bit Tag that any control, form or timer carries (0 until set).
int Tag(const QObject* object);
void SetTag(QObject* object, int tag);

// A control's hint (shown in the status line through Application().Hint()). With ShowHint on,
// the hint also shows as a tooltip.
QString Hint(const QWidget* control);
void SetHint(QWidget* control, const QString& hint);
void SetShowHint(QWidget* control, bool show);

// A caption; AutoSize (on by default) fits the label to its text.
class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    // The control that a click on the label, or its accelerator, focuses.
    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* control);

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_autoSize = true;
    QPointer<QWidget> m_focusControl;
};

// A one-line edit. OnKeyPress gets every typed character as a code page 1250 code (see
// TKeyPressEvent), and every character pasted, dropped or composed into it: what it holds came
// in as typing could have brought it. Text() yields at most the first 255 characters. Disabled
// or read-only, it shows its text in its own font colour on its own background.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 255;

    TEdit(QWidget* parent, const QString& name);

    QString Text() const { return text().left(MaxTextLength); }
    void SetText(const QString& text) { setText(text); }
    // The character shown for every typed one; QChar() shows the text.
    QChar PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(QChar c);
    // 0: no limit of its own.
    int MaxLength() const { return m_maxLength; }
    virtual void SetMaxLength(int length);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnChange;  // every change of the text, also one made in code
    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Inserts text at the cursor as typing it would (the paste of this edit).
    void InsertTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Subclass hooks, run before OnEnter and OnExit.
    virtual void Entering() {}
    virtual void Exiting() {}

private:
    void keepTextColours();

    QChar m_passwordChar;
    int m_maxLength = 0;
};

// A framed group of controls with a caption.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A group of radio buttons, one per item, stacked in columns. OnClick runs whenever ItemIndex
// changes, by a click or in code.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    QRadioButton* Button(int index) const;

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();

    QStringList m_items;
    QList<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
    int m_itemIndex = -1;
    int m_columns = 1;
};

// A number edit with up and down buttons. Its text may hold what the user typed (digits and
// signs); Value reads it, a text that is no number giving MinValue, and keeps it within
// MinValue..MaxValue (when they differ).
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    TSpinEdit(QWidget* parent, const QString& name);

    QString Text() const { return text(); }
    void SetText(const QString& text);
    int Value() const;
    void SetValue(int value);
    int MinValue() const { return m_minValue; }
    void SetMinValue(int value) { m_minValue = value; }
    int MaxValue() const { return m_maxValue; }
    void SetMaxValue(int value) { m_maxValue = value; }
    int Increment() const { return m_increment; }
    void SetIncrement(int increment) { m_increment = increment; }

    TNotifyEvent OnChange;

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // Leaving it shows the value it counts with (a number out of range becomes its bound).
    void focusOutEvent(QFocusEvent* event) override;

private:
    int clamp(int value) const;

    int m_minValue = 0;
    int m_maxValue = 0;
    int m_increment = 1;
};

enum class TComboStyle { csDropDown, csDropDownList };

// A combo box: a drop-down list (no typing) or an edit with a list. OnChange runs when the user
// picks an item or types, never for a change made in code.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    TComboBox(QWidget* parent, const QString& name, TComboStyle style = TComboStyle::csDropDownList);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    void Clear();
    void Add(const QString& item);
    int ItemIndex() const { return currentIndex(); }
    // -1, or an index past the items, selects nothing.
    void SetItemIndex(int index);
    // The typed text of an editable combo, or the selected item's.
    QString Text() const { return currentText(); }
    void SetText(const QString& text);

    TNotifyEvent OnChange;

private:
    bool m_inCode = false;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A plain panel with an outer and an inner bevel and an optional centred caption.
class TPanel : public QWidget {
    Q_OBJECT
public:
    TPanel(QWidget* parent, const QString& name);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    void SetBevelWidth(int width);
    void SetBorderWidth(int width);
    void SetAlignment(Qt::Alignment alignment);

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    TBevelCut m_bevelInner = TBevelCut::bvNone;
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
