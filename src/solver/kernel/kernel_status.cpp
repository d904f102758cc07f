/*
 * Maps each kernel status to a fixed English phrase; the pointers are to string literals, so
 * callers never free them.
 */
#include "solver/kernel/kernel_status.h"

namespace voran::engine {

const char* kernelStatusText(KernelStatus status)
{
    // No default label, so compilers can warn when a new enumerator lacks its case.
    switch (status) {
    case KernelStatus::Ok:
        return "ok";
    case KernelStatus::IndexOutOfRange:
        return "index outside the equation system";
    case KernelStatus::NonFiniteInput:
        return "value that is not a finite number";
    case KernelStatus::NonPositiveVariance:
        return "variance of a measured variable that is not positive";
    case KernelStatus::SizeMismatch:
        return "vector length that does not match the equation system";
    case KernelStatus::IllConditioned:
        return "equation system that is singular or ill-conditioned";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

}  // namespace voran::engine
