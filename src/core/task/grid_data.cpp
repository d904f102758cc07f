#include "core/task/grid_data.h"

namespace voran {

Table2D<QString> gGridData{0, 0};
int gGridChanged = 0;
int gGridChangedSaved = 0;
int gGridRow = 0;
int gGridCol = 0;
QString gGridSql;

void ResetGridData() { gGridData.Recreate(0, 0); }

}  // namespace voran
