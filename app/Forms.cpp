#include "app/Forms.h"

#include "platform/ui/Application.h"
#include "shell/Uchem.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "shell/Uexitc.h"
#include "shell/Ustudsel.h"

bool CreateForms()
{
    TApplication& application = Application();
    application.CreateForm(FMain);
    // The later forms open their tables at creation: without the database they cannot be made.
    if (!FMain->Database1.Connected())
        return false;
    application.CreateForm(FExitc);
    application.CreateForm(FStudSel);
    application.CreateForm(Fcp);
    application.CreateForm(FChp);
    application.CreateForm(FEAccess);
    return true;
}
