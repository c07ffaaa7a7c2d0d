#pragma once

#include "platform/ui/Form.h"

#include <QRect>
#include <QtGlobal>

class TBitBtn;
class TImage;
class TLabel;
class TPanel;

// The torn cheat sheet: the compound's name and formula on a sheet cut into a 4 x 4 sliding
// puzzle, one tile blank, shuffled; the student slides tiles into the blank until it reads.
class TF15 : public TForm {
    Q_OBJECT
public:
    static constexpr int TileWidth = 41;
    static constexpr int TileHeight = 24;
    static constexpr int TileCount = 16;

    TF15();

    // Draws the sheet with the two parts of the name and the stored formula, shuffles it and
    // shows the form modally until the student leaves it.
    void ShowSheet(const QString& head, const QString& tail, const QString& formula);

    TLabel* Label1;
    TLabel* Label2;
    TPanel* Panel1;
    TImage* Image1;
    TBitBtn* BitBtn1;

    void Image1MouseDown(Qt::MouseButton button, int x, int y);

    // The steps of ShowSheet, open so that the drawn sheet can be seen before the shuffle.
    void DrawSheet(const QString& head, const QString& tail, const QString& formula);
    void Shuffle();
    bool IsMoveValid(int target) const;
    static QRect TileRect(int index);

private:
    void DrawBlank();
    void MoveTile(int target);

    qint16 FBlank = TileCount - 1;
};

extern TF15* F15;
