#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A second program on the same DB directory: a tests/driver process that answers one line for
// each command line it reads ("ok ..." or "error <message>"), after "ready" once it has started.
class DriverProcess {
public:
    DriverProcess(const QString& program, const QStringList& arguments);
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one command without waiting for it.
    void post(const QString& command);
    // The answer to the command posted, which must begin with "ok".
    QString reply();
    // Both at once.
    QString command(const QString& command)
    {
        post(command);
        return reply();
    }

private:
    QString readLine();

    QProcess m_process;
    QString m_command;
};
