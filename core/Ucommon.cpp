#include "core/Ucommon.h"

#include "platform/sys/Cp1250.h"
#include "platform/ui/Application.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A character that code page 1250 lacks counts as "?".
int passwordCode(QChar c)
{
    const int code = Cp1250Code(c);
    return code < 0 ? int('?') : code;
}

}  // namespace

QString FormulaToDisplay(const QString& text)
{
    QString result;
    const int length = qMin(int(text.size()), MaxTextLength);
    result.reserve(length);
    for (int i = 0; i < length; ++i) {
        const QChar c = text[i];
        result += (c >= u'0' && c <= u'9') ? SubscriptDigits[c.unicode() - u'0'] : c;
    }
    return result;
}

QChar DisplayCharToDigit(QChar c)
{
    for (int digit = 0; digit < 10; ++digit)
        if (SubscriptDigits[digit] == c)
            return QChar(char16_t(u'0' + digit));
    return c;
}

QString DisplayToFormula(const QString& text)
{
    QString result;
    const int length = qMin(int(text.size()), MaxTextLength);
    result.reserve(length);
    for (int i = 0; i < length; ++i)
        result += DisplayCharToDigit(text[i]);
    return result;
}

bool IsAllDigits(const QString& text)
{
    bool result = true;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            result = false;
    return result;
}

// Every stored HESLO depends on these four values; they never change. The bit mask and the
// forced bit put each result character in the block 0x40..0x7F. The xor masks differ in their
// lowest bit, so every product is even and no result is DEL (0x7F): the results are the
// printable "@", "B", "D" ... "~"; the masks are control codes, which no typed character cancels.
namespace {
constexpr int ScrambleFirstMask = 0x17;
constexpr int ScrambleSecondMask = 0x1E;
constexpr int ScrambleBitMask = 0x3F;
constexpr int ScrambleForcedBit = 0x40;
constexpr int ScrambledLength = 16;

int scrambleMix(int c, int k)
{
    const quint16 square = quint16((c ^ ScrambleFirstMask) * (c ^ ScrambleSecondMask));
    return (quint16(square * k) & ScrambleBitMask) | ScrambleForcedBit;
}

int scrambleCarry(int c, int m)
{
    return (quint16(c * m) & ScrambleBitMask) | ScrambleForcedBit;
}
}  // namespace

QString ScramblePassword(const QString& password)
{
    const int length = int(password.size());
    if (length == 0)
        return QString();
    int r[ScrambledLength + 1] = {};  // 1-based
    for (int i = 1; i <= length && i <= ScrambledLength; ++i)
        r[i] = scrambleMix(passwordCode(password[i - 1]), (i << 4) | i);
    for (int i = 1; i <= length && length + i <= ScrambledLength; ++i)
        r[length + i] = scrambleCarry(r[i], quint16((length << 4) + i) | i);
    if (length <= 7)
        for (int j = 2 * length + 1; j <= ScrambledLength; ++j)
            r[j] = scrambleMix(r[j / 2], (j << 4) | j);
    QString result;
    result.reserve(ScrambledLength);
    for (int i = 1; i <= ScrambledLength; ++i)
        result += Cp1250Char(r[i]);
    return result;
}

namespace {

constexpr int CopyBlockSize = 8096;

// Closes a descriptor when the copy leaves, however it leaves.
class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

int openRetrying(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(name.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t readBlock(int fd, char* buffer)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, CopyBlockSize);
    while (n < 0 && errno == EINTR);
    return n;
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Opens a source to copy from: a file, not a directory. -1 when it cannot be copied.
int openSource(const QString& source, struct stat& info)
{
    const int fd = openRetrying(QFile::encodeName(source), O_RDONLY);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Copies the rest of in to out block by block; true when every block was read and written.
bool copyBlocks(int in, int out)
{
    char buffer[CopyBlockSize];
    ssize_t n;
    do {
        n = readBlock(in, buffer);
        if (n < 0 || (n > 0 && !writeAll(out, buffer, n)))
            return false;
    } while (n == CopyBlockSize);
    return true;
}

int syncRetrying(int fd)
{
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// Makes a new name in the directory last across a power cut. Some file systems cannot sync a
// directory; the name is then as safe as they make it.
void syncDirectoryOf(const QString& file)
{
    FileHandle dir(openRetrying(QFile::encodeName(QFileInfo(file).path()), O_RDONLY | O_DIRECTORY));
    if (dir.valid())
        syncRetrying(dir.get());
}

}  // namespace

bool CopyFile(const QString& source, const QString& destination)
{
    struct stat inInfo {};
    FileHandle in(openSource(source, inInfo));
    if (!in.valid())
        return false;

    // Opened without truncating, so that the same file under another name (a relative path,
    // a symbolic or hard link) is recognised before anything is lost.
    FileHandle out(openRetrying(QFile::encodeName(destination), O_WRONLY | O_CREAT, 0666));
    if (!out.valid())
        return false;
    struct stat outInfo {};
    if (::fstat(out.get(), &outInfo) != 0)
        return false;
    if (outInfo.st_dev == inInfo.st_dev && outInfo.st_ino == inInfo.st_ino)
        return true;
    if (S_ISREG(outInfo.st_mode) && ::ftruncate(out.get(), 0) != 0)
        return false;

    bool ok = copyBlocks(in.get(), out.get());
    // A delayed write error shows up only when the file is closed.
    if (!out.close())
        ok = false;
    return ok;
}

bool CopyFileWhole(const QString& source, const QString& destination, const QString& temporary)
{
    struct stat inInfo {};
    FileHandle in(openSource(source, inInfo));
    if (!in.valid())
        return false;

    const QByteArray part = QFile::encodeName(temporary);
    // Whatever an earlier cut left there is never written through (it may be a link by now).
    if (::unlink(part.constData()) != 0 && errno != ENOENT)
        return false;
    FileHandle out(openRetrying(part, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!out.valid())
        return false;
    // The data must be on the disk before the name says the file is whole.
    bool ok = copyBlocks(in.get(), out.get()) && syncRetrying(out.get()) == 0;
    if (!out.close())
        ok = false;
    if (ok && ::rename(part.constData(), QFile::encodeName(destination).constData()) == 0) {
        syncDirectoryOf(destination);
        return true;
    }
    ::unlink(part.constData());
    return false;
}

THint::THint(QLabel* label) : FSavedOnHint(Application().OnHint), FLabel(label)
{
    Application().OnHint = [this] { DoHint(); };
    show(QString());
}

THint::~THint() { Application().OnHint = FSavedOnHint; }

void THint::DoHint() { show(Application().Hint()); }

void BindHint(std::unique_ptr<THint>& hint, QLabel* label)
{
    hint.reset();
    hint = std::make_unique<THint>(label);
}

void THint::show(const QString& text)
{
    if (!FLabel)
        return;
    // The status label sizes itself to its text, as an auto-sized label does.
    FLabel->setText(text);
    FLabel->adjustSize();
}
