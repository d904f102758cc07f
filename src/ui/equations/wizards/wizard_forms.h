#pragma once
// The openers of the equation wizards (frmHTC2, frmTE, frmStod, frmConc) and
// of the several-instruments dialog (frmAVGT), each over the window that is
// open (the user-equation editor).

namespace voran {

void registerEquationWizardForms();

}  // namespace voran
