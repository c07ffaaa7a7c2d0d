/*
 * Checks the sliding-tile sheet of TF15: its drawing, its shuffle, mouse presses on the tiles and
 * its showing as a window. The tests judge the sheet by its pixels: helpers cut single tiles out
 * of the picture and find the blank among them. Tiles are numbered row by row, four to a row, from
 * 0 at the top left to 15. Shuffling takes its moves from the shared random generator, so a test
 * seeds it right before the shuffle it wants to predict.
 */
#include "core/Random.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Image.h"
#include "support/ModalScript.h"
#include "test_run_support.h"
#include "testing/U15.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <set>

using namespace ModalScript;

namespace {

class CheatSheetTest : public ::testing::Test {
protected:
    CheatSheetTest() : sheet(new TF15())
    {
        sheet->DoCreate();
        F15 = sheet.get();
    }
    // F15 is cleared while the form still exists, as members are destroyed only after this body.
    ~CheatSheetTest() override { F15 = nullptr; }

    const QImage& picture() const { return sheet->Image1->Picture(); }
    void draw() { sheet->DrawSheet(QStringLiteral("kyselina"), QStringLiteral("sírová"), QStringLiteral("H2SO4")); }

    // A press on the sheet as the mouse gives it.
    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at(x, y);
        QMouseEvent event(QEvent::MouseButtonPress, at, sheet->Image1->mapToGlobal(at), button, button, Qt::NoModifier);
        // sendEvent delivers the press before it returns, so a caller can look at the picture at
        // once.
        QCoreApplication::sendEvent(sheet->Image1, &event);
    }
    void pressTile(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect tile = TF15::TileRect(index);
        press(tile.center().x(), tile.center().y(), button);
    }

    FormPtr<TF15> sheet;
};

QImage tile(const QImage& image, int index) { return image.copy(TF15::TileRect(index)); }

// Turns a tile into a value with an ordering, which std::multiset needs and QImage lacks. The
// QByteArray copies the pixels, so it outlives the local image.
QByteArray tileBytes(const QImage& image, int index)
{
    const QImage t = tile(image, index);
    return QByteArray(reinterpret_cast<const char*>(t.constBits()), t.sizeInBytes());
}

// The blank: white inside a black outline.
bool isBlank(const QImage& image, int index)
{
    const QImage t = tile(image, index);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == t.width() - 1 || y == t.height() - 1;
            if (t.pixelColor(x, y) != (edge ? clBlack : clWhite))
                return false;
        }
    return true;
}

// Returns -1 when there is no blank. The search goes on after a find so that a second blank is
// reported.
int blankOf(const QImage& image)
{
    int found = -1;
    for (int i = 0; i < TF15::TileCount; ++i)
        if (isBlank(image, i)) {
            EXPECT_EQ(found, -1) << "a second blank at " << i;
            found = i;
        }
    return found;
}

bool framedWhite(const QImage& image, int index)
{
    const QImage t = tile(image, index);
    for (int x = 0; x < t.width(); ++x)
        if (t.pixelColor(x, 0) != clWhite || t.pixelColor(x, t.height() - 1) != clWhite)
            return false;
    for (int y = 0; y < t.height(); ++y)
        if (t.pixelColor(0, y) != clWhite || t.pixelColor(t.width() - 1, y) != clWhite)
            return false;
    return true;
}

TEST_F(CheatSheetTest, DrawnSheetHasFifteenFramedTilesAndTheBlankBottomRight)
{
    draw();
    const QImage& image = picture();
    EXPECT_EQ(image.size(), QSize(165, 96));
    EXPECT_EQ(blankOf(image), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(framedWhite(image, i)) << i;
    // The sheet is aqua where nothing is written, also beyond the grid.
    EXPECT_EQ(image.pixelColor(20, 20), clAqua);
    EXPECT_EQ(image.pixelColor(164, 50), clAqua);
    // Some writing on the first tile of each of the three lines.
    for (int i : {0, 4, 8}) {
        // Only the inside is searched, because the white frame differs from aqua on every tile.
        const QImage t = tile(image, i);
        bool written = false;
        for (int y = 1; y < t.height() - 1; ++y)
            for (int x = 1; x < t.width() - 1; ++x)
                written = written || t.pixelColor(x, y) != clAqua;
        EXPECT_TRUE(written) << i;
    }
}

TEST_F(CheatSheetTest, ShuffleOnlySlidesTilesAndLeavesTheBlankOnAnOddSquare)
{
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        draw();
        // A multiset, because tiles without writing can look the same and their number has to be
        // kept.
        std::multiset<QByteArray> drawn;
        for (int i = 0; i < 15; ++i)
            drawn.insert(tileBytes(picture(), i));
        RandSeed(seed);
        sheet->Shuffle();
        const int blank = blankOf(picture());
        // Each slide changes row plus column of the blank by one. It starts at 15, row 3 and
        // column 3, an even sum of 6, and 101 moves make it odd.
        EXPECT_EQ((blank / 4 + blank % 4) % 2, 1) << seed;
        // The drawn tiles, each once, lie around the blank.
        std::multiset<QByteArray> placed;
        for (int i = 0; i < 16; ++i)
            if (i != blank)
                placed.insert(tileBytes(picture(), i));
        EXPECT_EQ(placed, drawn) << seed;
    }
}

// Where the blank ends after the shuffle of this seed when every move goes to a neighbour
// within the grid and never back to where the blank was one move earlier.
int blankAfterShuffle(std::uint32_t seed)
{
    // Uses up the same random numbers as Shuffle, rejected ones included; a different count of
    // draws would lead to another path.
    RandSeed(seed);
    int blank = 15;
    int previous = -1;
    for (int move = 0; move < 101; ++move) {
        int target = -1;
        for (;;) {
            // Random's result is the index here, so the order of the steps is part of the
            // prediction.
            const int steps[] = {1, -1, -4, 4};
            target = blank + steps[Random(4)];
            const bool inGrid = target >= 0 && target < 16;
            // Rules out steps over the edge of a row: 3 + 1 = 4 lies in row 1. For -1 the division
            // gives row 0, and inGrid refuses it.
            const bool sameRow = target / 4 == blank / 4;
            const bool neighbour = qAbs(target - blank) == 4 || sameRow;
            // previous starts as -1 and so bars nothing on the first move. Every square has at
            // least two neighbours, so one is left to choose and the loop can end.
            if (inGrid && neighbour && target != previous)
                break;
        }
        previous = blank;
        blank = target;
    }
    return blank;
}

TEST_F(CheatSheetTest, ShuffleMakesOneHundredAndOneMovesNoneUndoingTheOneBefore)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        draw();
        const int expected = blankAfterShuffle(seed);
        RandSeed(seed);
        sheet->Shuffle();
        EXPECT_EQ(blankOf(picture()), expected) << seed;
    }
}

TEST_F(CheatSheetTest, PressesMoveOnlyTheBlanksNeighboursWithinTheGrid)
{
    draw();
    // From the bottom-right blank along the bottom row to its first tile, with either button.
    const QImage before = picture();
    pressTile(14, Qt::RightButton);
    EXPECT_EQ(blankOf(picture()), 14);
    EXPECT_EQ(tile(picture(), 15), tile(before, 14));
    pressTile(13);
    pressTile(12, Qt::MiddleButton);
    ASSERT_EQ(blankOf(picture()), 12);

    struct Case {
        int x;
        int y;
        const char* what;
    };
    // The blank is at 12 here. Tile 11 differs by one but ends the row above. For the last case, y
    // 40 lies in row 1 and x 164 counts as column 4, which gives 1 * 4 + 4 = 8.
    const Case refused[] = {
        {TF15::TileRect(12).center().x(), TF15::TileRect(12).center().y(), "the blank"},
        {TF15::TileRect(11).center().x(), TF15::TileRect(11).center().y(), "the end of the row above"},
        {TF15::TileRect(14).center().x(), TF15::TileRect(14).center().y(), "two tiles away"},
        {TF15::TileRect(3).center().x(), TF15::TileRect(3).center().y(), "far away"},
        // Counted as the first tile of the next row, the one above the blank.
        {164, 40, "the column beyond the grid"},
    };
    for (const Case& c : refused) {
        const QImage unchanged = picture();
        press(c.x, c.y);
        EXPECT_EQ(picture(), unchanged) << c.what;
    }
    pressTile(8);
    pressTile(9);
    pressTile(10);
    pressTile(11);
    ASSERT_EQ(blankOf(picture()), 11);
    // From the end of a row the first tile of the next row is no neighbour.
    const QImage unchanged = picture();
    pressTile(12);
    EXPECT_EQ(picture(), unchanged);
    pressTile(7);
    EXPECT_EQ(blankOf(picture()), 7);
}

TEST_F(CheatSheetTest, EachShowingDrawsAndShufflesAfreshAndReturnClosesIt)
{
    draw();
    RandSeed(11);
    sheet->Shuffle();
    const QImage shuffled = picture();
    auto script = Arm({
        [&](TForm& f) {
            EXPECT_EQ(f.Caption(), "Roztrhaný ťahák");
            EXPECT_EQ(text(f, "Label1"), "Ťaháčik sa ti ale vo vrecku potrhal");
            EXPECT_EQ(text(f, "Label2"), "Musíš si ho nejako poskladať");
            EXPECT_EQ(text(f, "BitBtn1"), "Návrat");
            EXPECT_FALSE(find(f, "Panel1")->isHidden());
            EXPECT_EQ(picture(), shuffled);
            // A move, then Enter leaves the sheet unsolved.
            const int blank = blankOf(picture());
            // Picks a neighbour in the same row: to the right in the first column, otherwise to
            // the left, as from 7 to 6.
            pressTile(blank % 4 == 0 ? blank + 1 : blank - 1);
            EXPECT_NE(picture(), shuffled);
            pressKey(f, Qt::Key_Return);
        },
        [&](TForm& f) {
            // The same seed gives the same picture, which shows that the move of the first showing
            // was not carried over.
            EXPECT_EQ(picture(), shuffled);
            closeWindow(f);
        },
    });
    for (int showing = 0; showing < 2; ++showing) {
        RandSeed(11);
        sheet->ShowSheet(QStringLiteral("kyselina"), QStringLiteral("sírová"), QStringLiteral("H2SO4"));
        EXPECT_FALSE(sheet->isVisible());
    }
}

}  // namespace
