#include "platform/ui/MessageForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int Gap = 8;
constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int MaxTextWidth = 400;
// What an ordinary window manager puts on the title bar beside the caption: the window's icon
// and the buttons to minimise, maximise and close.
constexpr int TitleBarButtons = 4;

// The client width at which the window manager shows the caption whole: the caption in the
// platform's title font beside the title-bar buttons, each about as wide as the bar is high.
int titleWidth(const QWidget& box, const QString& caption)
{
    if (caption.isEmpty())
        return 0;
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int button = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return title.horizontalAdvance(caption) + TitleBarButtons * button + Margin;
}

}  // namespace

TMessageForm::TMessageForm(const QString& text, const QString& caption, int flags)
    : TForm(QStringLiteral("MessageBox")), m_text(text)
{
    SetCaption(caption);
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    setFont(Face(QStringLiteral("MS Sans Serif"), -11));

    QStyle::StandardPixmap iconKind = QStyle::SP_CustomBase;
    switch (flags & 0xF0) {
    case MB_ICONSTOP: iconKind = QStyle::SP_MessageBoxCritical; break;
    case MB_ICONQUESTION: iconKind = QStyle::SP_MessageBoxQuestion; break;
    case MB_ICONEXCLAMATION: iconKind = QStyle::SP_MessageBoxWarning; break;
    case MB_ICONINFORMATION: iconKind = QStyle::SP_MessageBoxInformation; break;
    default: break;
    }
    int textLeft = Margin;
    if (iconKind != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(Client());
        icon->setObjectName(QStringLiteral("Icon"));
        icon->setPixmap(QApplication::style()->standardIcon(iconKind).pixmap(IconSize, IconSize));
        icon->setGeometry(Margin, Margin, IconSize, IconSize);
        textLeft += IconSize + Margin;
    }

    auto* label = new TLabel(Client(), QStringLiteral("Message"));
    label->SetAutoSize(false);
    label->setWordWrap(true);
    label->SetCaption(text);
    const QRect bounds = QFontMetrics(font()).boundingRect(QRect(0, 0, MaxTextWidth, 10000), Qt::TextWordWrap, text);
    const int textHeight = qMax(bounds.height(), iconKind != QStyle::SP_CustomBase ? IconSize : 0);
    label->setGeometry(textLeft, Margin, bounds.width() + 2, textHeight);

    struct Choice {
        TBitBtnKind kind;
        const char* name;
        const char* caption;
    };
    QList<Choice> choices;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: choices = {{TBitBtnKind::bkOK, "OK", "OK"}, {TBitBtnKind::bkCancel, "Cancel", "Zrušiť"}}; break;
    case MB_YESNO: choices = {{TBitBtnKind::bkYes, "Yes", "&Áno"}, {TBitBtnKind::bkNo, "No", "&Nie"}}; break;
    case MB_YESNOCANCEL:
        choices = {{TBitBtnKind::bkYes, "Yes", "&Áno"},
                   {TBitBtnKind::bkNo, "No", "&Nie"},
                   {TBitBtnKind::bkCancel, "Cancel", "Zrušiť"}};
        break;
    default: choices = {{TBitBtnKind::bkOK, "OK", "OK"}}; break;
    }

    const int buttonsWidth = int(choices.size()) * ButtonWidth + (int(choices.size()) - 1) * Gap;
    // Sized by its text, a short message would cut its own caption in the title bar.
    const int width = std::max({textLeft + bounds.width() + Margin, buttonsWidth + 2 * Margin, titleWidth(*this, caption)});
    // Widened for its caption, the box keeps its text in the middle of the room beside the icon.
    label->move(textLeft + (width - Margin - textLeft - bounds.width()) / 2, Margin);
    const int buttonsTop = Margin + textHeight + Margin;
    int left = (width - buttonsWidth) / 2;
    const int defaultIndex = (flags & MB_DEFBUTTON2) && choices.size() > 1 ? 1 : 0;
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new TBitBtn(Client(), QString::fromLatin1(choices[i].name));
        button->SetKind(choices[i].kind);
        button->SetCaption(QString::fromUtf8(choices[i].caption));
        button->ClearGlyph();
        button->SetDefault(i == defaultIndex);
        button->setGeometry(left, buttonsTop, ButtonWidth, ButtonHeight);
        left += ButtonWidth + Gap;
        m_buttons.append(button);
    }
    // With one OK button, Esc answers OK.
    if (choices.size() == 1)
        m_buttons.first()->SetCancel(true);
    SetClientSize(width, buttonsTop + ButtonHeight + Margin);
    SetActiveControl(m_buttons[defaultIndex]);
}

TBitBtn* TMessageForm::Button(int result) const
{
    for (TBitBtn* button : m_buttons)
        if (button->ModalResult() == result)
            return button;
    return nullptr;
}

void TMessageForm::closeEvent(QCloseEvent* event)
{
    // The window frame answers like Esc; a box without Cancel (Yes/No) cannot be closed so.
    event->ignore();
    for (TBitBtn* button : m_buttons) {
        if (button->Cancel()) {
            button->Click();
            return;
        }
    }
}
