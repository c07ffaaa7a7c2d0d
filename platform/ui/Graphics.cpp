#include "platform/ui/Graphics.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

QString FaceFamily(const QString& face)
{
    const QString name = face.trimmed().toLower();
    if (name == u"arial ce" || name == u"arial")
        return QStringLiteral("Liberation Sans");
    if (name == u"times new roman ce" || name == u"times new roman")
        return QStringLiteral("Liberation Serif");
    if (name == u"system" || name == u"ms sans serif" || name == u"tahoma")
        return QStringLiteral("DejaVu Sans");
    return face;
}

QFont Face(const QString& face, int height, bool bold)
{
    QFont font(FaceFamily(face));
    font.setBold(bold);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: scale the em so that ascent plus descent comes to the height.
        font.setPixelSize(height);
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height)
            font.setPixelSize(qMax(1, qRound(double(height) * height / cell)));
    }
    return font;
}

void SetFace(QWidget* control, const QString& face)
{
    QFont font = control->font();
    font.setFamily(FaceFamily(face));
    control->setFont(font);
}

void SetColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    const bool textArea = qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractItemView*>(control)
                          || qobject_cast<QAbstractSpinBox*>(control);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, textArea ? QPalette::Base : QPalette::Window, color);
        if (textArea)
            palette.setColor(group, QPalette::Window, color);
    }
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void SetFontColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    control->setPalette(palette);
}
