#include "taskfile/ude_draft.h"

namespace voran {

UdeDraft gUdeDraft;
UdeDraft gUdeDraftSaved;
QString gWizardNodeName;
int gWizardHeatNode = 0;
QString gWizardStreamName;
int gWizardStream = 0;

}  // namespace voran
