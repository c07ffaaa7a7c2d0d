// The program's start in a process of its own, for the tests of damaged tables:
//     start_child <program file>
// runs the program's main block as if it were that file, on the offscreen platform. Every
// message box is written to standard output as one line "MESSAGE <text>" (line breaks as
// "\n") and answered with OK; a start that gets as far as the main window ends at once. The
// exit code is the program's.

#include "app/Forms.h"
#include "platform/sys/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageForm.h"
#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: start_child <program file>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    SetExeName(QString::fromLocal8Bit(argv[1]));

    ModalSeam::SetHook([](TForm& form) {
        if (auto* box = dynamic_cast<TMessageForm*>(&form))
            std::printf("MESSAGE %s\n", box->Text().replace(QLatin1Char('\n'), QLatin1String("\\n")).toUtf8().constData());
        else
            std::printf("FORM %s\n", form.objectName().toUtf8().constData());
        std::fflush(stdout);
        form.AbortModal(IDOK);
    });
    QTimer started;
    QObject::connect(&started, &QTimer::timeout, [] {
        TForm* main = Application().MainForm();
        if (main && main->isVisible() && ModalSeam::OpenModalForms().isEmpty())
            Application().Terminate();
    });
    started.start(10);
    return RunProgram();
}
