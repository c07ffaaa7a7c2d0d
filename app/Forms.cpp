#include "app/Forms.h"

#include "editors/Udelc.h"
#include "editors/Udezluc.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "editors/Uqsel.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "shell/Uabout.h"
#include "shell/Uchem.h"
#include "shell/Uchp.h"
#include "shell/Ucp.h"
#include "shell/Ueaccess.h"
#include "shell/Uexitc.h"
#include "shell/Ustudsel.h"
#include "testing/U15.h"
#include "testing/Urcform.h"
#include "testing/Utest.h"
#include "testing/Utestc.h"
#include "testing/Utrain.h"
#include "testing/Uvysl.h"
#include "testing/Uvyslsel.h"

bool CreateForms()
{
    TApplication& application = Application();
    application.CreateForm(FMain);
    // The later forms open their tables at creation: when the main window could not open its
    // own, the error box has said why, and the others would only say it again.
    if (!FMain->Database1.Connected() || !FMain->TZiak->Active() || !FMain->TTest->Active())
        return false;
    application.CreateForm(FTrain);
    FTrain->RandomCount = [] { return FMain->RandomCount(); };
    application.CreateForm(FEZluc);
    application.CreateForm(FETest);
    application.CreateForm(FTest);
    FTest->RandomCount = [] { return FMain->RandomCount(); };
    application.CreateForm(FExitc);
    application.CreateForm(FDEZluc);
    application.CreateForm(FDelConfirm);
    application.CreateForm(FStudSel);
    application.CreateForm(FQuestSel);
    application.CreateForm(FTestConfirm);
    application.CreateForm(FVyslSel);
    application.CreateForm(FVysl);
    application.CreateForm(FAbout);
    application.CreateForm(FResultConfirm);
    application.CreateForm(Fcp);
    application.CreateForm(FChp);
    application.CreateForm(FEAccess);
    application.CreateForm(F15);
    return true;
}
