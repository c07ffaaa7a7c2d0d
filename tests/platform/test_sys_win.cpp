/*
 * Checks file deletion, the font directory, program start and the font change broadcast against
 * real files, processes and Qt events. Tests that touch files share a temporary current directory,
 * where a relative name and its Path() must lead to the same file. A started program runs on its
 * own, so its test waits for the text it writes.
 */
#include "platform/sys/Win.h"
#include "test_sys_cwd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

namespace {

// The content of a file that another process writes, once it has appeared (empty if it never does).
QByteArray AwaitFile(const QString& name)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            // The shell creates the file before printf fills it, so an early read can be empty;
            // the final newline marks the text as whole.
            if (content.endsWith('\n'))
                return content;
        }
        QThread::msleep(20);
    }
    return {};
}

using SysCalls = InTemporaryCurrentDir;

TEST_F(SysCalls, DeleteFileRemovesOnlyAnExistingFile)
{
    WriteFile("cearidx.fot", "x");
    ASSERT_TRUE(QDir().mkdir("folder"));

    EXPECT_TRUE(DeleteFile("cearidx.fot"));
    EXPECT_FALSE(QFile::exists(Path("cearidx.fot")));
    EXPECT_FALSE(DeleteFile("cearidx.fot"));
    EXPECT_FALSE(DeleteFile("folder"));
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_FALSE(DeleteFile(QString()));
}

TEST_F(SysCalls, SystemDirectoryIsTheUsersFontDirectoryMadeWhenMissing)
{
    const bool testMode = QStandardPaths::isTestModeEnabled();
    QStandardPaths::setTestModeEnabled(true);
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/fonts";
    // Stops the test before the recursive removal below could reach the user's own fonts.
    ASSERT_TRUE(expected.contains("/.qttest/")) << "not the test location: " << expected.toStdString();
    // With the directory gone, isDir() at the end proves that the call made it.
    QDir(expected).removeRecursively();

    const QString dir = GetSystemDirectory();
    QStandardPaths::setTestModeEnabled(testMode);
    EXPECT_EQ(dir, expected);
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST_F(SysCalls, WinExecReportsAProgramThatCannotStart)
{
    WriteFile("plain.txt", "no program\n");
    for (const char* command : {"", "   ", "torva-no-such-program", "/no/such/dir/setup.exe",
                                "plain.txt", "."}) {
        SCOPED_TRACE(command);
        EXPECT_LE(WinExec(command, SW_SHOW), 31);
    }
}

TEST_F(SysCalls, WinExecStartsAProgramOfTheCurrentDirectoryWithItsArguments)
{
    // Prints its first two arguments with a bar between: splitting the quoted pair would give
    // two|words, not two words|last.
    WriteFile("setup", "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" > started.txt\n");
    ASSERT_TRUE(QFile::setPermissions("setup", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    EXPECT_GT(WinExec("setup \"two words\" last", SW_SHOW), 31);
    EXPECT_EQ(AwaitFile(Path("started.txt")), "two words|last\n");
}

class FontChangeWatcher : public QObject {
public:
    QObject* target = nullptr;
    int seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees events for every object, so without the comparison each
        // counter would also count the other's target.
        if (watched == target && event->type() == QEvent::ApplicationFontChange)
            ++seen;
        return false;
    }
};

TEST(BroadcastFontChange, ReachesTheApplicationAndItsTopLevelWindows)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    QWindow window;
    FontChangeWatcher toApp, toWindow;
    toApp.target = QCoreApplication::instance();
    toWindow.target = &window;
    QCoreApplication::instance()->installEventFilter(&toApp);
    QCoreApplication::instance()->installEventFilter(&toWindow);

    BroadcastFontChange();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(toApp.seen, 1);
    EXPECT_EQ(toWindow.seen, 1);
}

}  // namespace
