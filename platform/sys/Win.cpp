/*
 * Carries out font, file and process calls through Qt. CreateScalableFontResource writes a small
 * text file holding a marker line and the font's absolute path; AddFontResource reads that path
 * back and loads the font for this process. The ids Qt returns are kept in one static table keyed
 * by resource file, from which RemoveFontResource takes them, newest first. The table has no lock,
 * so the font calls belong on one thread.
 */
#include "platform/sys/Win.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWindow>

namespace {

// First line of our font resource files; the second names the TrueType file.
const QByteArray kResourceMagic = QByteArrayLiteral("TORVA-FOT 1\n");
constexpr qint64 kMaxResourceLine = 8192;

constexpr int kStarted = 33;
constexpr int kFileNotFound = 2;

bool IsTrueTypeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray tag = file.read(4);
    // The length is given because the first tag contains zero bytes, which would end a plain
    // literal early. A file shorter than four bytes matches no tag.
    return tag == QByteArray("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf";
}

// The TrueType file that a resource file names, as an absolute path; empty when the resource
// file cannot be read or is not ours.
QString FontOfResource(const QString& resourceFile)
{
    QFile file(resourceFile);
    if (!file.open(QIODevice::ReadOnly) || file.readLine(kResourceMagic.size() + 1) != kResourceMagic)
        return {};
    QByteArray line = file.readLine(kMaxResourceLine);
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty())
        return {};
    // A relative name resolves against the resource file's directory, not the current one: a.ttf
    // named in /x/f.fot gives /x/a.ttf. An absolute name passes unchanged.
    return QFileInfo(resourceFile).absoluteDir().absoluteFilePath(QString::fromUtf8(line));
}

QString ResourceKey(const QString& resourceFile)
{
    return QFileInfo(resourceFile).absoluteFilePath();
}

// Application font ids by resource file, in the order they were added.
QHash<QString, QList<int>>& RegisteredFonts()
{
    static QHash<QString, QList<int>> fonts;
    return fonts;
}

}  // namespace

QString GetSystemDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    const QString dir = base + QStringLiteral("/fonts");
    QDir().mkpath(dir);
    return dir;
}

bool DeleteFile(const QString& fileName)
{
    return QFile::remove(fileName);
}

bool CreateScalableFontResource(int hidden, const QString& resourceFile, const QString& fontFile,
                                const QString& path)
{
    Q_UNUSED(hidden)
    const QString font = QFileInfo(path.isEmpty() ? fontFile : QDir(path).filePath(fontFile))
                             .absoluteFilePath();
    // A line break in the path would split it, and only one line is read back. The existence test
    // is needed because the commit below would replace an existing file.
    if (font.contains(QLatin1Char('\n')) || !IsTrueTypeFile(font) || QFileInfo::exists(resourceFile))
        return false;
    QSaveFile file(resourceFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kResourceMagic);
    file.write(font.toUtf8() + '\n');
    // A failed write makes the commit fail too, so the writes need no checks of their own.
    return file.commit();
}

int AddFontResource(const QString& resourceFile)
{
    // The font database exists only with a QGuiApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QString font = FontOfResource(resourceFile);
    if (font.isEmpty())
        return 0;
    const int id = QFontDatabase::addApplicationFont(font);
    if (id < 0)
        return 0;
    RegisteredFonts()[ResourceKey(resourceFile)].append(id);
    return int(QFontDatabase::applicationFontFamilies(id).size());
}

bool RemoveFontResource(const QString& resourceFile)
{
    auto& fonts = RegisteredFonts();
    const auto it = fonts.find(ResourceKey(resourceFile));
    if (it == fonts.end())
        return false;
    // Emptied lists are erased, so a list found here holds at least one id. After two adds, two
    // removals find an id and a third finds no entry.
    const int id = it->takeLast();
    if (it->isEmpty())
        fonts.erase(it);
    return QFontDatabase::removeApplicationFont(id);
}

void BroadcastFontChange()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The event queue takes ownership of a posted event, so each receiver needs one of its own.
    QCoreApplication::postEvent(app, new QEvent(QEvent::ApplicationFontChange));
    if (qobject_cast<QGuiApplication*>(app)) {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            QCoreApplication::postEvent(window, new QEvent(QEvent::ApplicationFontChange));
    }
}

int WinExec(const QString& commandLine, int show)
{
    Q_UNUSED(show)
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return kFileNotFound;
    QString program = arguments.takeFirst();
    // The current directory comes before the search path, as it did for the system call.
    const QFileInfo local(program);
    // The path is made absolute because a bare name would be looked up on the search path instead.
    // A directory of that name does not count.
    if (local.isRelative() && local.isFile())
        program = local.absoluteFilePath();
    return QProcess::startDetached(program, arguments) ? kStarted : kFileNotFound;
}
