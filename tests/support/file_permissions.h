#pragma once
// File permissions that hold for root too.

namespace voran::test {

// While the object lives, the file permissions hold for this thread even when
// the tests run as root: the right to override them (CAP_DAC_OVERRIDE) leaves
// the thread's effective capabilities and comes back afterwards. A read-only
// file is then read-only for root as for any other user.
class PermissionsHold {
public:
    PermissionsHold();
    ~PermissionsHold();
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    bool restore_ = false;
};

}  // namespace voran::test
