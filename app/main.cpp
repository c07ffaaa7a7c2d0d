#include "app/Forms.h"
#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    const bool started = CreateForms();
    if (started)
        Application().Run();
    Application().DestroyForms();
    return started ? 0 : 1;
}
