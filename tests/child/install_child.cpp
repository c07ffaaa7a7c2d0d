// The installation in a process of its own, for the tests of an installation cut short:
//     install_child <source directory> <destination>
// presses "&Inštaluj" on the offscreen platform with the database engine's setup unchecked.
// Every modal form is answered at once and written to standard output as one line: a message
// box as "MESSAGE <text>", the closing box as "SUCCESS <text>" (line breaks as "\n"). Exit
// code 0 when the installation ran to its end.

#include "install/Uinstall.h"
#include "install/Usucc.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageForm.h"
#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QCheckBox>
#include <cstdio>

namespace {
void Print(const char* kind, QString text)
{
    std::printf("%s %s\n", kind, text.replace(QLatin1Char('\n'), QLatin1String("\\n")).toUtf8().constData());
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: install_child <source directory> <destination>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    CreateInstallForms();

    bool finished = false;
    ModalSeam::SetHook([&](TForm& form) {
        if (auto* box = dynamic_cast<TMessageForm*>(&form))
            Print("MESSAGE", box->Text());
        else if (&form == FSucc) {
            Print("SUCCESS", FSucc->Label1->Caption());
            finished = true;
        } else
            Print("FORM", form.objectName());
        form.AbortModal(IDOK);
    });
    FInstall->Show();
    FInstall->ESrcPath->SetText(QString::fromLocal8Bit(argv[1]));
    FInstall->EDestPath->SetText(QString::fromLocal8Bit(argv[2]));
    FInstall->CBIdApi->setChecked(false);
    FInstall->Button1Click();
    Application().DestroyForms();
    return finished ? 0 : 1;
}
