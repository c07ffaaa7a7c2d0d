/*
 * Checks the font calls of the platform layer and the AIndex face they register.
 * CreateScalableFontResource writes a small .fot file pointing at a .ttf, AddFontResource
 * registers the face through it, and RemoveFontResource takes one registration back. FontResource
 * gives each test a copy of the built font in a temporary current directory, and AIndexFace goes
 * on to register it and load it beside DejaVu Sans for comparing glyphs. Registrations belong to
 * the whole process, so teardown has to undo them before the next test.
 */
#include "platform/sys/Win.h"
#include "support/ProgramDir.h"
#include "test_sys_cwd.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QStringDecoder>

namespace {

const QString kFamily = QStringLiteral("AIndex");
const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// The display character of each subscript digit, by the digit's value.
const QString kDisplayChars = QStringLiteral("#$&@[]^{|}");

bool FaceRegistered()
{
    return QFontDatabase::families().contains(kFamily);
}

QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    // A file that can't be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Outlines that match point for point; rasterisers may place a glyph a fraction of a pixel apart.
bool SameOutline(const QPainterPath& a, const QPainterPath& b)
{
    // Two empty outlines count as different, so a glyph missing from both fonts can't pass as a
    // match.
    if (a.elementCount() != b.elementCount() || a.isEmpty())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element p = a.elementAt(i);
        const QPainterPath::Element q = b.elementAt(i);
        if (p.type != q.type || qAbs(p.x - q.x) > 0.1 || qAbs(p.y - q.y) > 0.1)
            return false;
    }
    return true;
}

quint32 Glyph(const QRawFont& font, QChar c)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
    // 0 is the index of a font's missing-glyph shape.
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

// The built face copied into the current directory, as the program finds it at start.
class FontResource : public InTemporaryCurrentDir {
protected:
    void SetUp() override
    {
        // Must come first: the copy below uses a bare file name, which lands in the directory made
        // current here.
        InTemporaryCurrentDir::SetUp();
        const QString built = BuiltProgramDir() + QStringLiteral("/cearidx.ttf");
        ASSERT_TRUE(QFile::exists(built)) << "no " << built.toStdString() << ": build torva_assets";
        ASSERT_TRUE(QFile::copy(built, QStringLiteral("cearidx.ttf")));
        // Read before the test adds anything, so true means the family came from elsewhere.
        m_installed = FaceRegistered();
    }
    void TearDown() override
    {
        // Adds are counted, so this repeats until no registration is left. It runs before the base
        // teardown because the bare name resolves only while the temporary directory is current.
        while (RemoveFontResource(QStringLiteral("cearidx.fot"))) {
        }
        InTemporaryCurrentDir::TearDown();
    }

    // Whether the family was seen before this test registered it (a face installed for the
    // user hides whether ours comes and goes).
    bool m_installed = false;
};

TEST_F(FontResource, ResourceFileNamesTheFaceAndRegistersIt)
{
    ASSERT_TRUE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", QString()));
    const QByteArray font = QFileInfo("cearidx.ttf").absoluteFilePath().toUtf8();
    // The file holds a header line, then the font's absolute path, though the font was given by a
    // bare name.
    EXPECT_EQ(ReadAll("cearidx.fot"), "TORVA-FOT 1\n" + font + "\n");

    EXPECT_EQ(AddFontResource("cearidx.fot"), 1);
    EXPECT_TRUE(FaceRegistered());
    EXPECT_TRUE(RemoveFontResource("cearidx.fot"));
    if (!m_installed) {
        EXPECT_FALSE(FaceRegistered());
    }
    EXPECT_FALSE(RemoveFontResource("cearidx.fot"));
}

TEST_F(FontResource, EachAddIsUndoneByItsOwnRemove)
{
    // An installed face would keep FaceRegistered true after the last remove.
    if (m_installed)
        GTEST_SKIP() << "AIndex is installed for the user";
    ASSERT_TRUE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", QString()));
    ASSERT_EQ(AddFontResource("cearidx.fot"), 1);
    ASSERT_EQ(AddFontResource("cearidx.fot"), 1);

    // Two adds less one remove leave one registration, so the family has to stay until the second
    // remove.
    EXPECT_TRUE(RemoveFontResource("cearidx.fot"));
    EXPECT_TRUE(FaceRegistered());
    EXPECT_TRUE(RemoveFontResource("cearidx.fot"));
    EXPECT_FALSE(FaceRegistered());
}

TEST_F(FontResource, FontFileIsLookedForInTheGivenPath)
{
    ASSERT_TRUE(QDir().mkdir("fonts"));
    ASSERT_TRUE(QFile::rename("cearidx.ttf", "fonts/cearidx.ttf"));

    // The failed call must also leave no .fot behind, or the next one would be refused because the
    // file exists.
    EXPECT_FALSE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", QString()));
    ASSERT_TRUE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", Path("fonts")));
    EXPECT_EQ(AddFontResource("cearidx.fot"), 1);
}

TEST_F(FontResource, NoResourceFileForWhatIsNoTrueTypeFile)
{
    WriteFile("text.ttf", "this is no font\n");
    WriteFile("empty.ttf", "");
    ASSERT_TRUE(QDir().mkdir("folder.ttf"));
    for (const char* font : {"missing.ttf", "text.ttf", "empty.ttf", "folder.ttf"}) {
        SCOPED_TRACE(font);
        EXPECT_FALSE(CreateScalableFontResource(0, "cearidx.fot", font, QString()));
        // A leftover file would make the following cases fail for the wrong reason.
        EXPECT_FALSE(QFile::exists("cearidx.fot"));
    }
}

TEST_F(FontResource, ResourceFileLeftFromBeforeMustBeDeletedFirst)
{
    WriteFile("cearidx.fot", "old");
    EXPECT_FALSE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", QString()));
    // The refused call must not have touched the old content.
    EXPECT_EQ(ReadAll("cearidx.fot"), "old");

    ASSERT_TRUE(DeleteFile("cearidx.fot"));
    EXPECT_TRUE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", QString()));
    EXPECT_EQ(AddFontResource("cearidx.fot"), 1);
}

TEST_F(FontResource, NothingIsAddedFromABadResourceFile)
{
    WriteFile("text.ttf", "this is no font\n");
    WriteFile("other.fot", "some other format\ncearidx.ttf\n");
    WriteFile("short.fot", "TORVA-FOT 1\n");
    WriteFile("gone.fot", "TORVA-FOT 1\n" + Path("gone.ttf").toUtf8() + "\n");
    WriteFile("text.fot", "TORVA-FOT 1\n" + Path("text.ttf").toUtf8() + "\n");
    // In turn: no file, a wrong header, a header without a path, a path to nothing, and a path to
    // a file that is no font.
    for (const char* resource : {"missing.fot", "other.fot", "short.fot", "gone.fot", "text.fot"}) {
        SCOPED_TRACE(resource);
        EXPECT_EQ(AddFontResource(resource), 0);
        EXPECT_FALSE(RemoveFontResource(resource));
    }
}

// The face as the program registers it at start.
class AIndexFace : public FontResource {
protected:
    void SetUp() override
    {
        FontResource::SetUp();
        // A fatal assertion in the base setup only returns from that function, so the failure is
        // checked here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CreateScalableFontResource(0, "cearidx.fot", "cearidx.ttf", QString()));
        ASSERT_EQ(AddFontResource("cearidx.fot"), 1);
        QFont font(kFamily);
        font.setPixelSize(kPixels);
        m_face = QRawFont::fromFont(font);
        // Qt substitutes another font when a family is unknown, so the name proves that the right
        // face was loaded.
        ASSERT_EQ(m_face.familyName(), kFamily);
        m_source = QRawFont(kDejaVuSans, kPixels);
        ASSERT_TRUE(m_source.isValid());
    }

    // Shared by both fonts, so that their outlines can be compared point by point without scaling.
    static constexpr int kPixels = 20;

    QPainterPath Outline(const QRawFont& font, QChar c) const { return font.pathForGlyph(Glyph(font, c)); }

    QRawFont m_face;
    QRawFont m_source;
};

TEST_F(AIndexFace, DrawsTheDisplayCharactersAsSubscriptDigits)
{
    // For digit 2 the display character is &, the subscript is U+2082 and the plain digit is '2'.
    for (int digit = 0; digit < 10; ++digit) {
        const QChar display = kDisplayChars.at(digit);
        const QChar subscript(0x2080 + digit);
        const QChar plain('0' + digit);
        SCOPED_TRACE(QString(display).toStdString());
        // Both characters must map to one glyph, not merely to similar ones.
        EXPECT_EQ(Glyph(m_face, display), Glyph(m_face, subscript));
        EXPECT_NE(Glyph(m_face, display), Glyph(m_face, plain));
        EXPECT_TRUE(SameOutline(Outline(m_face, display), Outline(m_source, subscript)));

        const QRectF small = Outline(m_face, display).boundingRect();
        const QRectF full = Outline(m_face, plain).boundingRect();
        EXPECT_LT(small.height(), 0.75 * full.height());
        EXPECT_GT(small.top(), full.top());  // y grows downwards: the subscript sits lower
    }
}

TEST_F(AIndexFace, DrawsEveryOtherCharacterAsDejaVuSans)
{
    // The plain digits are included, so the subscript shapes must not have replaced them.
    for (QChar c : QStringLiteral("HSO0123456789%()+-=Naľčô")) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(SameOutline(Outline(m_face, c), Outline(m_source, c)));
    }
}

TEST_F(AIndexFace, CoversLatin1LatinExtendedAAndCodePage1250)
{
    QString wanted;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        wanted += QChar(c);
    // Starts at 0xA0 because 0x80 to 0x9F are control characters; the range ends at U+017F.
    for (char16_t c = 0xA0; c < 0x180; ++c)
        wanted += QChar(c);
    QByteArray upper;
    // An int counter, since a char can't reach the 0x100 that ends the loop.
    for (int code = 0x80; code < 0x100; ++code)
        upper += char(code);
    QStringDecoder cp1250("windows-1250");
    ASSERT_TRUE(cp1250.isValid());
    for (QChar c : QString(cp1250(upper))) {
        // Leaves out bytes that decode to nothing printable. Byte 0x80 adds the euro sign, U+20AC,
        // which lies outside both ranges above.
        if (c.isPrint() && c != QChar::ReplacementCharacter)
            wanted += c;
    }
    for (QChar c : wanted)
        EXPECT_TRUE(m_face.supportsCharacter(c)) << "U+" << std::hex << int(c.unicode());
}

}  // namespace
