#include "support/file_permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace voran::test {

namespace {

// The capability sets of this thread, read or written as a whole.
struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    bool read() { return ::syscall(SYS_capget, &header, data) == 0; }
    bool write() { return ::syscall(SYS_capset, &header, data) == 0; }
};

constexpr unsigned kOverride = 1u << CAP_DAC_OVERRIDE;

}  // namespace

PermissionsHold::PermissionsHold()
{
    Capabilities caps;
    if (!caps.read() || !(caps.data[0].effective & kOverride))
        return;
    caps.data[0].effective &= ~kOverride;
    restore_ = caps.write();
}

PermissionsHold::~PermissionsHold()
{
    Capabilities caps;
    if (!restore_ || !caps.read())
        return;
    caps.data[0].effective |= kOverride;
    caps.write();
}

}  // namespace voran::test
