#pragma once
// The data source and export target editors, opened from the Task menu and
// from Administration.

namespace voran {

class StatusPanels;

// Opens frmSrc (data sources) or frmTrg (export targets) with the busy
// pointer and refreshes `form` afterwards. False when the editor is not part
// of the program.
bool ShowSourcesEditor(StatusPanels* form);
bool ShowTargetsEditor(StatusPanels* form);

}  // namespace voran
