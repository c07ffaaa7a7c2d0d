/*
 * Pins down formula notation, password scrambling and file copying. Stored formulas keep plain
 * digits, while the display form puts another character in place of each digit; both directions
 * are checked, also where the way back does not restore the stored text. Scrambled passwords are
 * checked for their shape, for the characters that influence them and against fixed results. The
 * copy tests work in a temporary directory and compare file contents after success and after
 * failure.
 */
#include "core/Ucommon.h"
#include "support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// ---- formula notation ----

struct FormulaPair {
    const char* stored;
    const char* display;
};

// The empty pair gets a word of its own, since its texts would leave a name that shows nothing but
// the joining words.
QString Describe(const FormulaPair& pair)
{
    const QString stored = QString::fromUtf8(pair.stored);
    return stored.isEmpty() ? QStringLiteral("empty") : stored + QStringLiteral(" shown as ") + QString::fromUtf8(pair.display);
}
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// FormulaPair.
void PrintTo(const FormulaPair& pair, std::ostream* os) { PrintDescription(Describe(pair), os); }

class FormulaPairs : public ::testing::TestWithParam<FormulaPair> {};

// A pair can only pass if its stored text is free of display characters: a stored "[" would come
// back as 4.
TEST_P(FormulaPairs, ConvertBothWays)
{
    const QString stored = QString::fromUtf8(GetParam().stored);
    const QString display = QString::fromUtf8(GetParam().display);
    EXPECT_EQ(FormulaToDisplay(stored), display);
    EXPECT_EQ(DisplayToFormula(display), stored);
}

// The pair with all ten digits spells out the whole table, digit d at position d. So 2 is shown as
// "&" and 4 as "[", which turns "H2SO4" into "H&SO[".
INSTANTIATE_TEST_SUITE_P(Formulas, FormulaPairs,
                         ::testing::Values(FormulaPair{"H2SO4", "H&SO["}, FormulaPair{"", ""},
                                           FormulaPair{"0123456789", "#$&@[]^{|}"},
                                           FormulaPair{"Ca(OH)2", "Ca(OH)&"},
                                           FormulaPair{"Na2S2O3.5H2O", "Na&S&O@.]H&O"},
                                           FormulaPair{"oxid uhličitý", "oxid uhličitý"},
                                           FormulaPair{"C17H35COONa", "C${H@]COONa"}),
                         DescribedName());

TEST(FormulaNotation, DisplayCharToDigitLeavesOtherCharactersAlone)
{
    for (int digit = 0; digit < 10; ++digit) {
        EXPECT_EQ(DisplayCharToDigit(SubscriptDigits[digit]), QChar(u'0' + digit));
        // Plain digits pass through unchanged, so text that is already in stored form survives
        // another conversion.
        EXPECT_EQ(DisplayCharToDigit(QChar(u'0' + digit)), QChar(u'0' + digit));
    }
    for (const char16_t c : {u'%', u'a', u'Z', u'(', u' ', u'č', u'\0'})
        EXPECT_EQ(DisplayCharToDigit(QChar(c)), QChar(c));
}

TEST(FormulaNotation, TableHoldsTenDistinctNonDigits)
{
    QSet<QChar> seen;
    for (const QChar c : SubscriptDigits) {
        // A digit in the table would make a plain digit in display text ambiguous, and a repeated
        // character would stand for two digits at once.
        EXPECT_FALSE(c.isDigit()) << char(c.unicode());
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 10);
}

TEST(FormulaNotation, StoredDisplayCharacterTurnsIntoDigit)
{
    // A bracket in a stored formula reads back as the digit it draws.
    const QString stored = QStringLiteral("[Cu(NH3)4]SO4");
    // The brackets pass unchanged into the display text "[Cu(NH@)[]SO[". On the way back nothing
    // tells them from converted digits, so the original "[" becomes 4 and "]" becomes 5.
    EXPECT_EQ(DisplayToFormula(FormulaToDisplay(stored)), QStringLiteral("4Cu(NH3)45SO4"));
}

TEST(FormulaNotation, ResultsAreCutAt255Characters)
{
    // Exactly 255 characters must pass whole in both directions; the inputs of 300 below lose
    // their last 45.
    const QString display(255, QChar(u'&'));
    EXPECT_EQ(DisplayToFormula(display), QString(255, QChar(u'2')));
    EXPECT_EQ(FormulaToDisplay(QString(255, QChar(u'2'))), display);
    EXPECT_EQ(FormulaToDisplay(QString(300, QChar(u'7'))), QString(255, QChar(u'{')));
    EXPECT_EQ(DisplayToFormula(QString(300, QChar(u'x'))).size(), 255);
}

TEST(FormulaNotation, IsAllDigits)
{
    // An empty text has no character that could fail the check, so a caller that needs at least
    // one digit has to test for emptiness itself.
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
    // Unicode classes U+0661 as a digit, so QChar::isDigit would accept it. Only 0 to 9 may pass
    // here.
    for (const char* text : {" ", "12 3", "12a", "-1", "1.5", "&", "\xd9\xa1" /* Arabic-Indic one */})
        EXPECT_FALSE(IsAllDigits(QString::fromUtf8(text))) << text;
}

// ---- password scrambling ----

QString repeated(const char* pattern, int length)
{
    // Decoded before repeating so that length counts characters: an accented letter takes two
    // bytes in UTF-8 but one QChar.
    const QString unit = QString::fromUtf8(pattern);
    QString text;
    while (text.size() < length)
        text += unit;
    return text.left(length);
}

// A failed ASSERT returns from this helper only, and the caller goes on with its next password.
// The macro also requires the helper to return void.
void expectWellFormed(const QString& password)
{
    const QString scrambled = ScramblePassword(password);
    ASSERT_EQ(scrambled.size(), 16) << password.toStdString();
    for (const QChar c : scrambled) {
        // Inside the block 0x40..0x7F, and never the unprintable DEL at its end.
        EXPECT_GE(c.unicode(), 0x40);
        EXPECT_LT(c.unicode(), 0x7F);
    }
}

TEST(ScramblePassword, EmptyPasswordGivesEmptyText)
{
    EXPECT_EQ(ScramblePassword(QString()), QString());
    EXPECT_TRUE(ScramblePassword(QStringLiteral("")).isEmpty());
}

TEST(ScramblePassword, EveryLengthGivesSixteenCharactersInTheBlock)
{
    // The lengths lie on both sides of 8 and 16, the two borders that the next tests show to
    // matter, and end at 255.
    for (const int length : {1, 7, 8, 15, 16, 17, 255}) {
        SCOPED_TRACE(length);
        expectWellFormed(repeated("aZ9", length));
        expectWellFormed(repeated("ľščťžýáíéúäôň", length));
        expectWellFormed(QString(length, QChar(u'\xFF')));
        expectWellFormed(QString(length, QChar(u' ')));
    }
    // Characters the code page lacks still give a well-formed result.
    expectWellFormed(QString::fromUtf8("密码"));
}

TEST(ScramblePassword, CharactersAfterTheSixteenthHaveNoEffect)
{
    const QString head = repeated("Tajne1", 16);
    const QString scrambled = ScramblePassword(head);
    EXPECT_EQ(ScramblePassword(head + QStringLiteral("x")), scrambled);
    EXPECT_EQ(ScramblePassword(head + repeated("qw", 255 - 16)), scrambled);
    // Replaces the 15th character and keeps the 16th, so the length stays 16 and the difference
    // can only come from a character that still counts.
    EXPECT_NE(ScramblePassword(head.left(14) + QStringLiteral("x") + head.mid(15)), scrambled);
}

TEST(ScramblePassword, SharedFirstEightCharactersGiveSharedFirstEightResults)
{
    const QString head = QStringLiteral("abcdefgh");
    const QString eight = ScramblePassword(head);
    // The continuations give lengths of 9, 15, 17 and 255, so the rule is also checked past the
    // sixteenth character.
    for (const QString& longer : {head + QStringLiteral("i"), head + QStringLiteral("XYZ1234"),
                                  head + repeated("k", 9), head + repeated("m", 247)}) {
        const QString scrambled = ScramblePassword(longer);
        EXPECT_EQ(scrambled.left(8), eight.left(8)) << longer.toStdString();
        // With the first eight results equal, this difference must lie in the second half:
        // characters from the ninth on show up only there.
        EXPECT_NE(scrambled, eight) << longer.toStdString();
    }
    // The second stage depends on the length: 9 and 10 characters part from the 8th result on.
    EXPECT_NE(ScramblePassword(head + QStringLiteral("i")).mid(9),
              ScramblePassword(head + QStringLiteral("ij")).mid(9));
}

TEST(ScramblePassword, DistinguishesCaseAndAccents)
{
    EXPECT_NE(ScramblePassword(QStringLiteral("heslo")), ScramblePassword(QStringLiteral("Heslo")));
    EXPECT_NE(ScramblePassword(QStringLiteral("čaj")), ScramblePassword(QStringLiteral("caj")));
    EXPECT_NE(ScramblePassword(QStringLiteral("a")), ScramblePassword(QStringLiteral("b")));
    EXPECT_EQ(ScramblePassword(QStringLiteral("čaj")), ScramblePassword(QStringLiteral("čaj")));
}

TEST(ScramblePassword, CharacterOutsideTheCodePageCountsAsQuestionMark)
{
    // The replacement is one for one, so the length and the places of the neighbouring characters
    // stay as typed.
    EXPECT_EQ(ScramblePassword(QString::fromUtf8("a中b")), ScramblePassword(QStringLiteral("a?b")));
}

TEST(ScramblePassword, StoredValuesNeverChange)
{
    // Every HESLO on disk depends on these; a change of the routine locks everyone out.
    EXPECT_EQ(ScramblePassword(QStringLiteral("a")), QStringLiteral(R"(jJlPTdJPRljhVx|`)"));
    EXPECT_EQ(ScramblePassword(QStringLiteral("heslo")), QStringLiteral(R"(jL|XXJXt`x~ptlf`)"));
    // The accented letters tie this value to the code page as well as to the scrambling itself.
    EXPECT_EQ(ScramblePassword(QString::fromUtf8("Učiteľ2024")), QStringLiteral(R"(vTVx~@DP|lvhB`v@)"));
}

// ---- file copy ----

class CopyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedCurrent = QDir::currentPath();
    }
    // The current directory belongs to the whole process. A test that moves it into dir must not
    // leave it there, because dir is deleted together with the fixture.
    void TearDown() override { QDir::setCurrent(savedCurrent); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& data) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }
    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Blocks of 8096 bytes start with different values, so a dropped, repeated or swapped block
    // shows up. Byte 0 is 0, and byte 8096 is (56672 + 1) & 255 = 97.
    static QByteArray pattern(int size)
    {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 7 + i / 8096) & 0xFF);
        return data;
    }

    QTemporaryDir dir;
    QString savedCurrent;
};

TEST_F(CopyFileTest, CopiesWholeFilesAroundTheBlockSize)
{
    // Covers an empty file, one byte either side of a block, whole blocks and a partial last
    // block: 100000 bytes are 12 blocks and 2848 bytes.
    for (const int size : {0, 1, 8095, 8096, 8097, 3 * 8096, 100000}) {
        SCOPED_TRACE(size);
        write(QStringLiteral("src"), pattern(size));
        EXPECT_TRUE(CopyFile(path(QStringLiteral("src")), path(QStringLiteral("dst"))));
        EXPECT_EQ(read(QStringLiteral("dst")), pattern(size));
        EXPECT_TRUE(CopyFileWhole(path(QStringLiteral("src")), path(QStringLiteral("whole")), path(QStringLiteral("part"))));
        EXPECT_EQ(read(QStringLiteral("whole")), pattern(size));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("part"))));
    }
}

TEST_F(CopyFileTest, ShorterSourceReplacesLongerDestinationCompletely)
{
    write(QStringLiteral("dst"), pattern(20000));
    write(QStringLiteral("src"), QByteArray("short"));
    EXPECT_TRUE(CopyFile(path(QStringLiteral("src")), path(QStringLiteral("dst"))));
    // Without truncation, 19995 old bytes would still follow the five new ones.
    EXPECT_EQ(read(QStringLiteral("dst")), QByteArray("short"));
}

TEST_F(CopyFileTest, SourceThatCannotBeOpenedLeavesDestinationAlone)
{
    // Opening for writing empties a file, so the source has to be opened successfully before the
    // destination is touched.
    write(QStringLiteral("dst"), QByteArray("keep me"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The folder exists but cannot be read as a file, so a mere check for existence would let it
    // through.
    for (const QString& source : {path(QStringLiteral("missing")), path(QStringLiteral("folder")), QString()}) {
        EXPECT_FALSE(CopyFile(source, path(QStringLiteral("dst")))) << source.toStdString();
        EXPECT_EQ(read(QStringLiteral("dst")), QByteArray("keep me"));
    }
    EXPECT_FALSE(CopyFile(path(QStringLiteral("missing")), path(QStringLiteral("new"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("new"))));
}

TEST_F(CopyFileTest, DestinationThatCannotBeOpenedGivesFalse)
{
    write(QStringLiteral("src"), QByteArray("data"));
    // The first destination lacks its parent directory; the second is itself a directory.
    EXPECT_FALSE(CopyFile(path(QStringLiteral("src")), path(QStringLiteral("no/such/dir/dst"))));
    EXPECT_FALSE(CopyFile(path(QStringLiteral("src")), dir.path()));
}

TEST_F(CopyFileTest, FileCopiedOntoItselfStaysIntact)
{
    write(QStringLiteral("self"), pattern(10000));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("self")), path(QStringLiteral("symlink"))));
    // QFile::link makes symbolic links on Unix, so the hard link needs the system call. Its path
    // resolves to itself, and comparing resolved paths would not reveal that both names share one
    // file.
    ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("self"))).constData(),
                     QFile::encodeName(path(QStringLiteral("hardlink"))).constData()),
              0);
    // The relative spellings below resolve against the current directory.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString absolute = path(QStringLiteral("self"));
    const QStringList spellings = {absolute, QStringLiteral("self"), QStringLiteral("./self"),
                                   QStringLiteral("sub/../self"), path(QStringLiteral("symlink")),
                                   QStringLiteral("hardlink")};
    for (const QString& other : spellings) {
        // If the two names were not recognised as one file, opening the destination would empty
        // the source before it was read. Both directions are tried because either spelling may be
        // the one that needs resolving.
        EXPECT_TRUE(CopyFile(absolute, other)) << other.toStdString();
        EXPECT_TRUE(CopyFile(other, absolute)) << other.toStdString();
        EXPECT_EQ(read(QStringLiteral("self")), pattern(10000)) << other.toStdString();
    }
}

// A copy cut short earlier may have left anything under the temporary name.
TEST_F(CopyFileTest, WholeCopyReplacesWhatLiesUnderItsTemporaryName)
{
    write(QStringLiteral("src"), pattern(9000));
    write(QStringLiteral("other"), QByteArray("keep me"));
    // Here the temporary name is a symbolic link. Writing through it would overwrite "other", so
    // the link itself has to go first.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("other")), path(QStringLiteral("part"))));
    EXPECT_TRUE(CopyFileWhole(path(QStringLiteral("src")), path(QStringLiteral("dst")), path(QStringLiteral("part"))));
    EXPECT_EQ(read(QStringLiteral("dst")), pattern(9000));
    EXPECT_EQ(read(QStringLiteral("other")), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("part"))).isSymLink());
}

TEST_F(CopyFileTest, WholeCopyThatFailsLeavesTheDestinationAndNoTemporary)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    write(QStringLiteral("src"), pattern(9000));
    // The process's own memory file opens but refuses to be read from its start.
    for (const QString& source : {path(QStringLiteral("missing")), path(QStringLiteral("folder")), QStringLiteral("/proc/self/mem")}) {
        // Written anew for each source, so that damage from one round cannot affect the next.
        write(QStringLiteral("dst"), QByteArray("old"));
        EXPECT_FALSE(CopyFileWhole(source, path(QStringLiteral("dst")), path(QStringLiteral("part")))) << source.toStdString();
        EXPECT_EQ(read(QStringLiteral("dst")), QByteArray("old")) << source.toStdString();
        // With the memory file the failure comes only after the source is open, when the temporary
        // may already exist and has to be removed again.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("part")))) << source.toStdString();
    }
    // A destination that cannot take the name: a directory in its place.
    EXPECT_FALSE(CopyFileWhole(path(QStringLiteral("src")), path(QStringLiteral("folder")), path(QStringLiteral("part"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder"))).isDir());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("part"))));
}

TEST_F(CopyFileTest, ReadFailureAfterOpeningIsReported)
{
    // The process's own memory file opens but refuses to be read from its start.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        GTEST_SKIP() << "no /proc";
    write(QStringLiteral("dst"), QByteArray("old"));
    // Only the return value is checked: unlike CopyFileWhole, this copy is not held to keeping the
    // old destination once reading has begun.
    EXPECT_FALSE(CopyFile(QStringLiteral("/proc/self/mem"), path(QStringLiteral("dst"))));
}

TEST_F(CopyFileTest, WriteFailureIsReported)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    write(QStringLiteral("src"), pattern(9000));
    // The device can be opened, but writes to it fail for lack of space. QFile buffers its output,
    // so the error may surface only when the buffer is flushed, and it must still reach the
    // result.
    EXPECT_FALSE(CopyFile(path(QStringLiteral("src")), QStringLiteral("/dev/full")));
}

}  // namespace
