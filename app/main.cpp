#include "app/Forms.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guarded.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    UseSlovakLibraryTexts();
    // Every handler is guarded; should an error still come this far, the program says why and
    // ends with exit code 1 rather than crash.
    int code = 1;
    RunGuarded([&code] { code = RunProgram(); });
    return code;
}
