#pragma once

#include <QList>
#include <functional>

class TForm;

// The seam through which tests reach modal forms and message boxes: the layer calls the hook
// from inside each modal loop, once the form is shown. Without a hook nothing is called.
namespace ModalSeam {

using Hook = std::function<void(TForm& form)>;

void SetHook(Hook hook);
const Hook& CurrentHook();

// The modal forms now shown, outermost first.
QList<TForm*> OpenModalForms();

// Ends every modal loop with the given result, without asking the forms (no OnCloseQuery).
void CloseAll(int modalResult);

}  // namespace ModalSeam
