#include "core/config/login_state.h"

namespace voran {

CommonCaptions gCaptions;
UserRights gUserRights;
bool gRestrictedUser = false;
int gPasswordMode = 0;
bool gLoginCancelled = false;
bool gPasswordChangeRequired = false;

}  // namespace voran
