#pragma once
// The windows of the reference databases: the elements editor frmFchE and the
// mixtures editor frmFchM on the frame of the reference editors.

#include "refdata/ui/edit_row_list.h"
#include "refdata/ui/elements_editor.h"
#include "refdata/ui/mixtures_editor.h"
#include "refdata/ui/reference_editor.h"

namespace voran {

// Registers frmFchE and frmFchM with the program's modal forms.
void registerReferenceEditorForms();

}  // namespace voran
