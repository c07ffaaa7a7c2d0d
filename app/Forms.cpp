#include "app/Forms.h"

#include "platform/db/Database.h"
#include "editors/Udelc.h"
#include "editors/Udezluc.h"
#include "editors/Uetest.h"
#include "editors/Uezluc.h"
#include "editors/Uqsel.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guarded.h"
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

namespace {

// A form whose creation fails (its tables cannot be opened) stops the start: the error box
// says why.
template <class T>
bool create(T*& form)
{
    return RunGuarded([&form] { Application().CreateForm(form); });
}

}  // namespace

bool CreateForms()
{
    if (!create(FMain))
        return false;
    // The later forms open their tables at creation: when the main window could not open its
    // own, the error box has said why, and the others would only say it again.
    if (!FMain->Database1.Connected() || !FMain->TZiak->Active() || !FMain->TTest->Active())
        return false;
    // The forms read their tables as they are made: each file is locked once for all of them.
    TReadTransaction reads(FMain->Database1);
    if (!create(FTrain))
        return false;
    FTrain->RandomCount = [] { return FMain->RandomCount(); };
    if (!create(FEZluc) || !create(FETest) || !create(FTest))
        return false;
    FTest->RandomCount = [] { return FMain->RandomCount(); };
    return create(FExitc) && create(FDEZluc) && create(FDelConfirm) && create(FStudSel) && create(FQuestSel)
        && create(FTestConfirm) && create(FVyslSel) && create(FVysl) && create(FAbout) && create(FResultConfirm)
        && create(Fcp) && create(FChp) && create(FEAccess) && create(F15);
}

int RunProgram()
{
    Application().SetTitle(QStringLiteral("Ardeko zlúčenín"));
    const bool started = CreateForms();
    if (started)
        Application().Run();
    Application().DestroyForms();
    return started ? 0 : 1;
}
