#include "core/task/grid_data.h"

namespace voran {

Table2D<QString> gGridData(0, 0);
int gGridChanged = 0;
int gGridChangedSaved = 0;

void ResetGridData() { gGridData.Recreate(0, 0); }

}  // namespace voran
