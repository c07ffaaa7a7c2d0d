/*
 * Checks the built help file and the linked pictures by loading them through Qt. The help text is
 * parsed as HTML and its anchors are gathered by AnchorNames, while the images come from Qt
 * resources and are checked by size and transparency.
 */
#include "support/ProgramDir.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Anchor names of a rich text document, as a help viewer finds them.
QSet<QString> AnchorNames(const QTextDocument& document)
{
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An anchor may sit in the block's own character format or in that of a text fragment, so
        // both are searched.
        for (const QString& name : block.charFormat().anchorNames())
            names.insert(name);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames())
                names.insert(name);
        }
    }
    return names;
}

TEST(HelpFile, HasASectionForEveryContextNumber)
{
    QFile file(BuiltProgramDir() + QStringLiteral("/Zluc.hlp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "build torva_assets first";
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));

    const QSet<QString> anchors = AnchorNames(document);
    // Context 200, for example, needs an anchor named ctx-200.
    for (int context : {0, 200, 300, 400, 500, 600})
        EXPECT_TRUE(anchors.contains(QStringLiteral("ctx-%1").arg(context))) << context;
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("Ťahák")));
}

bool AnyOpaquePixel(const QImage& image, const QRect& area)
{
    // QRect's bottom and right are inclusive: an area starting at x 16 and 16 wide ends at 31,
    // hence the <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

TEST(Pictures, GlyphsHoldANormalAndADisabledImage)
{
    for (const char* name : {"ok", "cancel", "yes", "no", "help", "close"}) {
        SCOPED_TRACE(name);
        const QImage glyph(QStringLiteral(":/glyphs/%1.xpm").arg(QLatin1String(name)));
        // A picture that fails to load has size 0 x 0, so this stops the test before any pixel is
        // read.
        ASSERT_EQ(glyph.size(), QSize(32, 16)) << "is torva_resources linked?";
        EXPECT_EQ(qAlpha(glyph.pixel(0, 0)), 0);
        EXPECT_TRUE(AnyOpaquePixel(glyph, QRect(0, 0, 16, 16)));
        EXPECT_TRUE(AnyOpaquePixel(glyph, QRect(16, 0, 16, 16)));
    }
}

TEST(Pictures, ExitBoxPictureFitsItsPlace)
{
    const QImage picture(QStringLiteral(":/pictures/exit.xpm"));
    EXPECT_EQ(picture.size(), QSize(87, 81)) << "is torva_resources linked?";
}

}  // namespace
