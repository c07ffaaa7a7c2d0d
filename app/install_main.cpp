#include "install/Uinstall.h"
#include "platform/ui/Application.h"

#include <QApplication>

// The installer: no title and no help file of its own.
int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    UseSlovakLibraryTexts();
    CreateInstallForms();
    Application().Run();
    Application().DestroyForms();
    return 0;
}
