/*
 * Puts glyph pictures on two kinds of Qt button and turns Qt's clicks into the program's own
 * events. LoadGlyph cuts one picture into the images for the normal and the disabled state, and
 * applyGlyph gives them to a button. Both constructors connect Qt's clicked signal to Click, so a
 * mouse click and a call from code take the same path, which ends in OnClick and, for some
 * buttons, acts on the parent form.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

QIcon LoadGlyph(const QString& resource, int numGlyphs, QSize* imageSize)
{
    QImage image(resource);
    if (image.isNull())
        return QIcon();
    // A 32x16 picture counts as two images and a 16x16 one as one; a width that is no multiple of
    // the height, such as 40x16, also counts as one.
    if (numGlyphs <= 0)
        numGlyphs = image.height() > 0 && image.width() % image.height() == 0 ? qMax(1, image.width() / image.height()) : 1;
    // A picture without transparency takes the colour of its bottom-left pixel as transparent.
    if (!image.hasAlphaChannel()) {
        // Taken before the loop starts clearing pixels. It is opaque, as are the pixels after the
        // conversion, so whole values can be compared.
        const QRgb transparent = image.pixel(0, image.height() - 1);
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == transparent)
                    line[x] = qRgba(0, 0, 0, 0);
        }
    }
    const int width = image.width() / numGlyphs;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, width, image.height())), QIcon::Normal);
    // With a single image Qt derives the disabled look from the normal one. Images after the
    // second are ignored.
    if (numGlyphs > 1)
        icon.addPixmap(QPixmap::fromImage(image.copy(width, 0, width, image.height())), QIcon::Disabled);
    if (imageSize)
        *imageSize = QSize(width, image.height());
    return icon;
}

// Sets the glyph of a button at its own size; a missing glyph leaves the button without one.
static void applyGlyph(QAbstractButton* button, const QString& resource, int numGlyphs)
{
    QSize size;
    const QIcon icon = LoadGlyph(resource, numGlyphs, &size);
    button->setIcon(icon);
    // LoadGlyph leaves size unset when the picture is missing, so the button then keeps its icon
    // size.
    if (!icon.isNull())
        button->setIconSize(size);
}

// --- TBitBtn ----------------------------------------------------------------------------

TBitBtn::TBitBtn(QWidget* parent, const QString& name) : QPushButton(parent)
{
    setObjectName(name);
    // Otherwise Qt could make any button of a dialog the default one as it gets the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    struct KindInfo {
        const char* caption;
        const char* glyph;
        int modalResult;
        bool isDefault;
        bool isCancel;
    };
    // Indexed by the enum's value, so the rows must stay in the order of TBitBtnKind.
    static const KindInfo infos[] = {
        {"", "", mrNone, false, false},                            // bkCustom
        {"OK", ":/glyphs/ok.xpm", mrOk, true, false},              // bkOK
        {"Zrušiť", ":/glyphs/cancel.xpm", mrCancel, false, true},  // bkCancel
        {"&Áno", ":/glyphs/yes.xpm", mrYes, true, false},          // bkYes
        {"&Nie", ":/glyphs/no.xpm", mrNo, false, true},            // bkNo
        {"&Pomoc", ":/glyphs/help.xpm", mrNone, false, false},     // bkHelp
        {"&Zavrieť", ":/glyphs/close.xpm", mrNone, false, false},  // bkClose
    };
    m_kind = kind;
    // Caption, glyph, modal result and flags of an earlier kind stay as they are.
    if (kind == TBitBtnKind::bkCustom)
        return;
    const KindInfo& info = infos[int(kind)];
    setText(QString::fromUtf8(info.caption));
    SetGlyph(QString::fromLatin1(info.glyph), 2);
    m_modalResult = info.modalResult;
    SetDefault(info.isDefault);
    m_cancel = info.isCancel;
}

void TBitBtn::SetDefault(bool isDefault)
{
    m_default = isDefault;
    setDefault(isDefault);
}

void TBitBtn::SetGlyph(const QString& resource, int numGlyphs) { applyGlyph(this, resource, numGlyphs); }

void TBitBtn::ClearGlyph() { setIcon(QIcon()); }

void TBitBtn::Click()
{
    TForm* form = ParentForm(this);
    if (form && m_modalResult != mrNone)
        form->SetModalResult(m_modalResult);
    Fire(OnClick);
    // Goes by the kind alone, so a changed caption or modal result does not stop the button from
    // closing its form.
    if (form && m_kind == TBitBtnKind::bkClose)
        RunGuarded([form] { form->Close(); });
}

// --- TSpeedButton -----------------------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name) : QToolButton(parent)
{
    setObjectName(name);
    setAutoRaise(true);
    // A click leaves the keyboard focus in the control that had it.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::SetCaption(const QString& caption)
{
    setText(caption);
    setToolButtonStyle(icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetGlyph(const QString& resource, int numGlyphs)
{
    applyGlyph(this, resource, numGlyphs);
    // SetCaption looks at the icon and SetGlyph at the text, so the two can be called in either
    // order.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::Click() { Fire(OnClick); }
