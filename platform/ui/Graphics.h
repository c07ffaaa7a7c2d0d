#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The faces the forms name, mapped in this one place onto installed stand-ins: Liberation Sans
// for Arial, Liberation Serif for Times New Roman, DejaVu Sans for System, MS Sans Serif and
// Tahoma. Any other face (AIndex among them) passes through.
QString FaceFamily(const QString& face);

// A font of a named face. The height is in pixels as the class library counts it: negative for
// the character height, positive for the cell height (ascent plus descent).
QFont Face(const QString& face, int height, bool bold = false);

// Changes only the face of a control's font; its size and style stay.
void SetFace(QWidget* control, const QString& face);

// The colours the forms name.
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clAqua{0, 255, 255};
inline const QColor clBlue{0, 0, 255};
inline const QColor clRed{255, 0, 0};
inline const QColor clBtnFace{192, 192, 192};
inline const QColor clBtnShadow{128, 128, 128};
inline const QColor clBtnHighlight{255, 255, 255};
inline const QColor clWindow{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};

// The background colour of a control (the text area of edits and grids, else the face).
void SetColor(QWidget* control, const QColor& color);
// The text colour of a control's font.
void SetFontColor(QWidget* control, const QColor& color);
