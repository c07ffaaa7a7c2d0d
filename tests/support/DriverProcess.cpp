/*
 * Talks to a child process in lines over its standard streams: the constructor waits for the
 * greeting, then each post is paired with one reply, since answers are matched to commands by
 * order alone.
 */
#include "support/DriverProcess.h"

#include <gtest/gtest.h>

DriverProcess::DriverProcess(const QString& program, const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    EXPECT_EQ(readLine(), "ready");
}

DriverProcess::~DriverProcess()
{
    m_process.write("quit\n");
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

void DriverProcess::post(const QString& command)
{
    // Kept only so that a failing reply can name its command.
    m_command = command;
    m_process.write((command + QLatin1Char('\n')).toUtf8());
}

QString DriverProcess::reply()
{
    const QString answer = readLine();
    EXPECT_TRUE(answer.startsWith(QLatin1String("ok"))) << m_command.toStdString() << ": " << answer.toStdString();
    return answer;
}

QString DriverProcess::readLine()
{
    // The ten seconds apply to each wait for more output, not to the whole line.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(10000))
            return QStringLiteral("no answer");
    return QString::fromUtf8(m_process.readLine()).trimmed();
}
