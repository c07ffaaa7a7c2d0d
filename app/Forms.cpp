#include "app/Forms.h"

#include "platform/ui/Application.h"
#include "shell/Uchem.h"
#include "shell/Uexitc.h"

bool CreateForms()
{
    TApplication& application = Application();
    application.CreateForm(FMain);
    // The later forms open their tables at creation: without the database they cannot be made.
    if (!FMain->Database1.Connected())
        return false;
    application.CreateForm(FExitc);
    return true;
}
