#include "platform/ui/Application.h"

#include <QApplication>

// The database engine's setup on the second disk. The engine is built into the program, so
// there is nothing to set up: the setup only says so.
int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    UseSlovakLibraryTexts();
    Application().MessageBox(QStringLiteral("Databázový stroj je súčasťou programu Torva, netreba ho inštalovať."),
                             QStringLiteral("Inštalácia IDAPI"), MB_OK | MB_ICONINFORMATION);
    return 0;
}
