#pragma once
// The windows of the reference databases: the elements editor frmFchE, the
// mixtures editor frmFchM and the auxiliary tables editor frmStraps on the
// frame of the reference editors, and the compounds editor frmFchC with its
// pages.

#include "refdata/ui/compounds_editor.h"
#include "refdata/ui/edit_row_list.h"
#include "refdata/ui/elements_editor.h"
#include "refdata/ui/mixtures_editor.h"
#include "refdata/ui/reference_editor.h"
#include "refdata/ui/straps_editor.h"

namespace voran {

// Registers frmFchE, frmFchC, frmFchM and frmStraps (of the kind gEdit.Kind)
// with the program's modal forms.
void registerReferenceEditorForms();

}  // namespace voran
