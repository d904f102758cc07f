#pragma once
// The concentrations of the last run in the basis the task exports them in:
// a copy of the component list whose measured values, reconciled values and
// reconciled errors are mass or mole fractions as the task's export settings
// ask, in the task's concentration unit. The export puts it in place of the
// task's list while it writes; the task itself is not changed.

namespace voran {

struct ComponentList;

// Fills `list` (empty when nothing is converted or the conversion failed) and
// returns the export basis code: 0 mass, 1 molar (0 when none is asked). The
// solved task must be in internal units. A balance basis that cannot be
// converted (volume, normal volume) beeps and leaves the list empty.
int ConvertResultConcentrationBasis(ComponentList& list);

}  // namespace voran
