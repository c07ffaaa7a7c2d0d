#pragma once

#include "platform/ui/Types.h"

#include <QImage>
#include <QWidget>

// A picture control. Its picture is either loaded (LoadPicture) or drawn by the program on
// Bitmap(), which is created at the control's size on first use; call update() after drawing.
class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(QWidget* parent, const QString& name);

    // Loads a picture file or resource; false (and an empty picture) when it cannot be read.
    bool LoadPicture(const QString& fileName);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    // The drawing surface; white, at the control's size, when the picture is empty.
    QImage& Bitmap();

    // Stretch: the picture fills the control. AutoSize: the control takes the picture's size.
    void SetStretch(bool stretch);
    void SetAutoSize(bool autoSize);
    // Invert: white pixels invert what lies beneath, black ones leave it (a cursor-like sprite).
    void SetInvert(bool invert);

    TMouseEvent OnMouseDown;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitToPicture();

    QImage m_picture;
    bool m_stretch = false;
    bool m_autoSize = false;
    bool m_invert = false;
};
