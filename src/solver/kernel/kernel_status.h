#pragma once
// Outcome of a step of the numeric reconciliation kernel. The kernel never
// reports through messages; the caller turns a status into its run code.

namespace voran::engine {

enum class KernelStatus {
    Ok = 0,
    // An index outside the system's rows or columns.
    IndexOutOfRange,
    // A derivative, residual, value or variance that is NaN or infinite.
    NonFiniteInput,
    // A variance of a measured variable that is not positive.
    NonPositiveVariance,
    // Vectors whose lengths do not match the system.
    SizeMismatch,
    // A system that is singular or too ill-conditioned to be solved to its
    // residual limit.
    IllConditioned,
};

const char* kernelStatusText(KernelStatus status);

}  // namespace voran::engine
