#include "app/Forms.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// For the installer's tests, which start an installed program in a child process: with
// TORVA_EXIT_AFTER_START set, the program ends as soon as its message loop runs, and every
// message box shown on the way (the error box of a table that cannot be opened) is written to
// standard error and closed, and makes the exit code 2. Nothing else could end it without a
// person at its exit box or at the error box.
bool exitAfterStart(bool& failed)
{
    if (!qEnvironmentVariableIsSet("TORVA_EXIT_AFTER_START"))
        return false;
    ModalSeam::SetHook([&failed](TForm& form) {
        failed = true;
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(form.Caption()), qUtf8Printable(Application().LastMessage()));
        form.AbortModal(mrCancel);
    });
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    bool failed = false;
    const bool exitAtOnce = exitAfterStart(failed);
    Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    const bool started = CreateForms();
    if (started) {
        if (exitAtOnce)
            QTimer::singleShot(0, [] { Application().Terminate(); });
        Application().Run();
    }
    Application().DestroyForms();
    if (failed)
        return 2;
    return started ? 0 : 1;
}
