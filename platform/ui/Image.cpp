#include "platform/ui/Image.h"

#include "platform/ui/Guarded.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
}

bool TImage::LoadPicture(const QString& fileName)
{
    QImage picture(fileName);
    SetPicture(picture);
    return !picture.isNull();
}

void TImage::SetPicture(const QImage& picture)
{
    m_picture = picture;
    fitToPicture();
    update();
}

QImage& TImage::Bitmap()
{
    if (m_picture.isNull()) {
        m_picture = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
        m_picture.fill(Qt::white);
    }
    return m_picture;
}

void TImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToPicture();
}

void TImage::SetInvert(bool invert)
{
    m_invert = invert;
    update();
}

void TImage::fitToPicture()
{
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
}

void TImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect target = m_stretch ? rect() : QRect(QPoint(0, 0), m_picture.size());
    if (!m_invert) {
        painter.drawImage(target, m_picture);
        return;
    }
    // XOR with an opaque picture: black (and transparent) pixels change nothing, white inverts.
    QImage sprite = m_picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < sprite.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sprite.scanLine(y));
        for (int x = 0; x < sprite.width(); ++x)
            line[x] = qAlpha(line[x]) < 128 ? qRgb(0, 0, 0) : (line[x] | 0xff000000u);
    }
    sprite = sprite.convertToFormat(QImage::Format_RGB32);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(target, sprite);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    Fire(OnMouseDown, event->button(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Fire(OnClick);
}
