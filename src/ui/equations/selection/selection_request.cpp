#include "ui/equations/selection/selection_request.h"

namespace voran {

SelectionRequest gSelection;
SelectionRequest gSelectionSaved;
QString gLastPickedId;

}  // namespace voran
