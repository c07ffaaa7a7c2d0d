/*
 * Paints a text sheet into a bitmap and turns it into a sliding puzzle. ShowSheet draws the sheet,
 * shuffles it and shows the form; mouse presses then slide tiles through the same IsMoveValid and
 * MoveTile that the shuffle uses. The bitmap itself holds the arrangement: apart from FBlank, the
 * index of the empty tile, no record is kept of which piece lies where.
 */
#include "testing/U15.h"

#include "core/Random.h"
#include "core/Ucommon.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Image.h"

#include <QPainter>

TF15* F15 = nullptr;

namespace {

// Four tiles of 41 pixels take 164, and one more column remains at the right; the height is
// exactly four tiles of 24.
constexpr int SheetWidth = 165;
constexpr int SheetHeight = 96;
constexpr int Columns = 4;
// An odd count matters: each move shifts the blank by one row or one column, so after 101 moves it
// cannot be back in its starting corner, and the sheet never opens already solved.
constexpr int ShuffleMoves = 101;

}  // namespace

TF15::TF15() : TForm(QStringLiteral("F15"))
{
    SetCaption(QStringLiteral("Roztrhaný ťahák"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetClientSize(242, 204);
    SetLeft(226);
    SetTop(136);

    Label1 = new TLabel(Client(), QStringLiteral("Label1"), QStringLiteral("Ťaháčik sa ti ale vo vrecku potrhal"));
    Label1->setGeometry(8, 6, 222, 16);
    Label2 = new TLabel(Client(), QStringLiteral("Label2"), QStringLiteral("Musíš si ho nejako poskladať"));
    Label2->setGeometry(23, 22, 193, 16);

    Panel1 = new TPanel(Client(), QStringLiteral("Panel1"));
    Panel1->setGeometry(26, 45, 190, 115);
    Panel1->hide();
    Image1 = new TImage(Panel1, QStringLiteral("Image1"));
    Image1->setGeometry(12, 10, SheetWidth, SheetHeight);

    BitBtn1 = new TBitBtn(Client(), QStringLiteral("BitBtn1"));
    BitBtn1->SetCaption(QStringLiteral("Návrat"));
    BitBtn1->SetGlyph(QStringLiteral(":/glyphs/back.xpm"), 2);
    BitBtn1->setGeometry(75, 171, 89, 25);
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(mrOk);

    Image1->OnMouseDown = [this](Qt::MouseButton button, int x, int y) { Image1MouseDown(button, x, y); };
}

void TF15::ShowSheet(const QString& head, const QString& tail, const QString& formula)
{
    Panel1->hide();
    // Drawing comes first: it repaints the whole sheet and puts the blank back at tile 15, where
    // the shuffle must start.
    DrawSheet(head, tail, formula);
    Shuffle();
    Panel1->show();
    ShowModal();
}

void TF15::Image1MouseDown(Qt::MouseButton, int x, int y)
{
    // The image's last pixel column lies beyond the grid: a press there is on no tile.
    if (x < 0 || y < 0 || x >= Columns * TileWidth || y >= TileCount / Columns * TileHeight)
        return;
    // A press at x 100, y 50 is in row 50 / 24 = 2 and column 100 / 41 = 2, which gives tile 2 * 4
    // + 2 = 10.
    const int index = (y / TileHeight) * Columns + x / TileWidth;
    if (index != FBlank && IsMoveValid(index))
        MoveTile(index);
}

void TF15::DrawSheet(const QString& head, const QString& tail, const QString& formula)
{
    FBlank = TileCount - 1;
    QImage& sheet = Image1->Bitmap();
    QPainter painter(&sheet);
    painter.fillRect(QRect(0, 0, SheetWidth, SheetHeight), clAqua);
    painter.setPen(clBlack);
    // Points as the screen counts them, 96 to the inch.
    painter.setFont(Face(QStringLiteral("AIndex"), -13, true));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.drawText(QRect(8, 5, SheetWidth, SheetHeight), flags, head);
    painter.drawText(QRect(8, 29, SheetWidth, SheetHeight), flags, tail);
    painter.setFont(Face(QStringLiteral("AIndex"), -27, true));
    painter.drawText(QRect(4, 59, SheetWidth, SheetHeight), flags, FormulaToDisplay(formula));
    painter.setPen(clWhite);
    painter.setBrush(Qt::NoBrush);
    // A one pixel pen draws one pixel beyond the rectangle's width and height, so a 41 by 24 tile
    // gets a 40 by 23 rectangle. The outline then stays inside its tile and travels with it.
    for (int i = 0; i < TileCount; ++i)
        painter.drawRect(TileRect(i).adjusted(0, 0, -1, -1));
    // An image takes one active painter at a time, so this one ends before DrawBlank opens its
    // own.
    painter.end();
    DrawBlank();
}

void TF15::DrawBlank()
{
    QPainter painter(&Image1->Bitmap());
    painter.setPen(clBlack);
    painter.setBrush(clWhite);
    painter.drawRect(TileRect(FBlank).adjusted(0, 0, -1, -1));
    painter.end();
    Image1->update();
}

QRect TF15::TileRect(int index)
{
    return QRect((index % Columns) * TileWidth, (index / Columns) * TileHeight, TileWidth, TileHeight);
}

bool TF15::IsMoveValid(int target) const
{
    if (target < 0 || target >= TileCount)
        return false;
    // Tiles beside each other differ by 1, tiles above each other by 4; the blank itself has
    // distance 0 and is refused.
    const int distance = qAbs(FBlank - target);
    if (distance != 1 && distance != Columns)
        return false;
    // Across the edge of a row is no neighbour.
    if (target == FBlank + 1 && target % Columns == 0)
        return false;
    // With the blank at 8, tile 7 is one less but ends the row above, since 7 % 4 is 3.
    if (target == FBlank - 1 && target % Columns == Columns - 1)
        return false;
    return true;
}

void TF15::MoveTile(int target)
{
    QImage& sheet = Image1->Bitmap();
    // The tile is copied out before painting, so the sheet is not read while it is being drawn on.
    const QImage tile = sheet.copy(TileRect(target));
    {
        QPainter painter(&sheet);
        painter.drawImage(TileRect(FBlank).topLeft(), tile);
    }
    // DrawBlank paints at FBlank, so the index must change before the call.
    FBlank = qint16(target);
    DrawBlank();
}

void TF15::Shuffle()
{
    // Matches no tile, so the first move is free.
    int previous = -1;
    for (int move = 0; move < ShuffleMoves; ++move) {
        int target = 0;
        // A move never undoes the one before it.
        do {
            // Only legal moves are made, so the sheet can be solved by reversing them. Even a
            // corner has two neighbours, so one target is left when the previous one is barred.
            switch (Random(4)) {
            case 0: target = FBlank + 1; break;
            case 1: target = FBlank - 1; break;
            case 2: target = FBlank - Columns; break;
            default: target = FBlank + Columns; break;
            }
        } while (!IsMoveValid(target) || target == previous);
        previous = FBlank;
        MoveTile(target);
    }
}
