/*
 * Exercises the help viewer, glyph buttons, popup menus and images on live widgets. The help tests
 * share one fixture that writes a help file into a temporary directory and hands its path to the
 * application, which keeps one viewer between calls. Forms and message boxes block their caller
 * until they close, so a test arms a script of steps first and then makes the blocking call. The
 * steps then act and check from inside the open form.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Menus.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace ModalScript;

namespace {

class HelpTest : public ::testing::Test {
protected:
    // Builds a page with section 0 at the top, then 80 paragraphs, section 200, 80 paragraphs and
    // section 300, so that each section lies at a clearly different scroll position.
    void SetUp() override
    {
        QString html = QStringLiteral("<html><body><h2 id=\"ctx-0\">Obsah</h2>");
        for (int context : {200, 300}) {
            for (int i = 0; i < 80; ++i)
                html += QStringLiteral("<p>riadok %1</p>").arg(i);
            html += QStringLiteral("<h2 id=\"ctx-%1\">Téma %1</h2>").arg(context);
        }
        // Text below section 300 gives the viewer room to scroll that heading up, instead of
        // running into the end of the document first.
        for (int i = 0; i < 80; ++i)
            html += QStringLiteral("<p>koniec</p>");
        QFile file(dir.filePath(QStringLiteral("Zluc.hlp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
        file.close();
        Application().SetHelpFile(file.fileName());
    }

    void TearDown() override
    {
        // The viewer is reached through the application and is not the fixture's own, so it is
        // hidden here to keep it from being open already in the next test. It may be null.
        if (QTextBrowser* viewer = Application().HelpViewer())
            viewer->window()->hide();
        Application().SetHelpFile(QString());
    }

    // Needs a viewer that exists, so call it only after a HelpContext that opened one.
    static int scrolled() { return Application().HelpViewer()->verticalScrollBar()->value(); }

    QTemporaryDir dir;
};

TEST_F(HelpTest, ContextNumberOpensItsSectionAndZeroTheTop)
{
    Application().HelpContext(300);
    QTextBrowser* viewer = Application().HelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->window()->isVisible());
    EXPECT_EQ(viewer->window()->isWindow(), true);
    const int at300 = scrolled();
    Application().HelpContext(200);
    const int at200 = scrolled();
    // Pixel positions depend on the fonts, so only their order is checked: 0 < section 200 <
    // section 300.
    EXPECT_GT(at200, 0);
    EXPECT_GT(at300, at200);
    Application().HelpContext(0);
    EXPECT_EQ(scrolled(), 0);
    EXPECT_NE(viewer->toPlainText().indexOf(QStringLiteral("Téma 300")), -1);
}

// Follows what Qt says of a window: blocked by a modal window or not.
class BlockWatch : public QObject {
public:
    bool blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends these events to a window when a modal window starts or stops blocking it, so
        // the flag holds the latest state.
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        // False lets the event go on to the viewer; the watch only listens.
        return false;
    }
};

TEST_F(HelpTest, ViewerStaysUsableBesideAModalForm)
{
    Application().HelpContext(0);  // open before the modal form, so it would be blocked
    QWidget* viewer = Application().HelpViewer()->window();
    BlockWatch watch;
    // The filter has to be in place before ShowModal, or the blocking event would pass unseen.
    viewer->installEventFilter(&watch);
    TForm form(QStringLiteral("FTest"));
    auto* help = new TBitBtn(form.Client(), QStringLiteral("BitBtn4"));
    // The help file has no section 500; what counts here is that help is asked for from within the
    // modal form.
    help->OnClick = [] { Application().HelpContext(500); };
    // Both flags start at the opposite of what is expected, so a script that never ran fails the
    // test.
    bool blockedBefore = false;
    bool blockedAfter = true;
    auto script = Arm({[&](TForm& f) {
        QCoreApplication::processEvents();
        blockedBefore = watch.blocked;
        click(f, "BitBtn4");
        QCoreApplication::processEvents();
        blockedAfter = watch.blocked;
        f.Close();
    }});
    form.ShowModal();
    EXPECT_TRUE(blockedBefore);
    EXPECT_FALSE(blockedAfter);
}

// The viewer opens centred over the modal form that asked for it, wholly on the screen, and,
// left open, stays where it is.
TEST_F(HelpTest, ViewerOpensOverTheFormThatAskedForIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The second form starts 100 pixels from the right edge and is 572 wide, so its centre lies
    // off the screen. There the viewer has to give up centring to stay wholly visible, which is
    // why closeness is checked for the first position only.
    for (const QPoint formAt : {QPoint(150, 120), QPoint(area.right() - 100, area.top())}) {
        TForm form(QStringLiteral("FEZluc"));
        form.SetBounds(formAt.x(), formAt.y(), 572, 341);
        auto script = Arm({[&](TForm& f) {
            Application().HelpContext(200);
            QWidget* viewer = Application().HelpViewer()->window();
            EXPECT_TRUE(area.contains(viewer->frameGeometry()));
            if (formAt == QPoint(150, 120)) {
                // The Manhattan length adds both offsets, so 10 pixels across and 6 down would
                // still pass.
                EXPECT_LE((viewer->frameGeometry().center() - f.frameGeometry().center()).manhattanLength(), 16);
            }
            const QPoint placed = viewer->pos();
            // Shifting the viewer by hand tells one that is left alone from one that is centred
            // again by the next request.
            viewer->move(placed + QPoint(10, 10));
            Application().HelpContext(300);
            EXPECT_EQ(viewer->pos(), placed + QPoint(10, 10));
            // An open viewer keeps its place, so it must be hidden for the second pass to position
            // it anew.
            viewer->hide();
            f.Close();
        }});
        form.ShowModal();
    }
}

TEST_F(HelpTest, MissingHelpFileIsReported)
{
    // The directory exists but this file was never written; the message has to name it.
    Application().SetHelpFile(dir.filePath(QStringLiteral("chyba.hlp")));
    auto script = Arm({[](TForm& box) {
        EXPECT_NE(messageText(box).indexOf(QStringLiteral("chyba.hlp")), -1);
        answer(box, IDOK);
    }});
    Application().HelpContext(200);
}

TEST(GlyphTest, KindsTakeTheirGlyphsFromTheResources)
{
    TForm form;
    TBitBtn ok(form.Client(), QStringLiteral("BBOk"));
    ok.SetKind(TBitBtnKind::bkOK);
    EXPECT_EQ(ok.Caption(), "OK");
    EXPECT_TRUE(ok.Default());
    EXPECT_EQ(ok.ModalResult(), mrOk);
    ASSERT_FALSE(ok.icon().isNull()) << "torva_resources not linked";
    EXPECT_EQ(ok.iconSize(), QSize(16, 16));  // the first of the two images
    TBitBtn custom(form.Client(), QStringLiteral("BBAdd"));
    // A path without a resource leaves the button with no icon.
    custom.SetGlyph(QStringLiteral(":/glyphs/none.xpm"), 2);
    EXPECT_TRUE(custom.icon().isNull());
    TBitBtn no(form.Client(), QStringLiteral("BBNo"));
    no.SetKind(TBitBtnKind::bkNo);
    EXPECT_TRUE(no.Cancel());
    EXPECT_EQ(no.ModalResult(), mrNo);
}

TEST(MenuTest, ItemsClickPopupRunsOnPopupAndAClickKeepsTheCheckMark)
{
    TForm form;
    TPopupMenu popup(&form, QStringLiteral("GridPopup"));
    TMenuItem* answer = popup.Add(QStringLiteral("PuO"), QStringLiteral("Opoveď"));
    TMenuItem* formula = answer->Add(QStringLiteral("PuVzorec"), QStringLiteral("Vzorec"));
    int opened = 0;
    int clicked = 0;
    popup.OnPopup = [&] {
        ++opened;
        formula->SetChecked(true);
    };
    // A checkable Qt action flips its mark when triggered. The mark set by OnPopup has to survive
    // the click, so both ways of reading it are checked afterwards.
    formula->OnClick = [&] { ++clicked; };
    popup.Popup(QPoint(10, 10));
    EXPECT_EQ(opened, 1);
    formula->trigger();
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(formula->Checked());
    EXPECT_TRUE(formula->isChecked());
    popup.hide();
    EXPECT_EQ(form.findChild<TMenuItem*>(QStringLiteral("PuVzorec")), formula);
    EXPECT_EQ(answer->Items(), QList<TMenuItem*>({formula}));
}

TEST(ImageTest, DrawingSurfaceAndMouseDownInItsCoordinates)
{
    TForm form;
    TImage image(form.Client(), QStringLiteral("Image1"));
    image.setGeometry(12, 10, 165, 96);
    EXPECT_EQ(image.Bitmap().size(), QSize(165, 96));
    QList<QPoint> presses;
    // The handler only collects the points; comparing the list after the event also catches a
    // press that was never reported or was reported twice.
    image.OnMouseDown = [&](Qt::MouseButton button, int x, int y) {
        EXPECT_EQ(button, Qt::RightButton);
        presses << QPoint(x, y);
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(82, 30), image.mapToGlobal(QPointF(82, 30)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&image, &press);
    EXPECT_EQ(presses, QList<QPoint>({QPoint(82, 30)}));

    TImage sprite(form.Client(), QStringLiteral("Image3"));
    // Set before loading, so that the image takes the size of the picture.
    sprite.SetAutoSize(true);
    EXPECT_TRUE(sprite.LoadPicture(QStringLiteral(":/pictures/exit.xpm")));
    EXPECT_EQ(sprite.size(), sprite.Picture().size());
    EXPECT_FALSE(sprite.LoadPicture(QStringLiteral(":/pictures/none.xpm")));
}

}  // namespace
