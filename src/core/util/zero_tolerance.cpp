#include "core/util/zero_tolerance.h"

namespace voran {

namespace {

double gOwnTolerance = 0.0;

}  // namespace

namespace zero_tolerance_detail {

double* gStored = &gOwnTolerance;

double Repaired()
{
    *gStored = kDefaultZeroTolerance;
    return kDefaultZeroTolerance;
}

}  // namespace zero_tolerance_detail

void BindZeroTolerance(double* epsA)
{
    zero_tolerance_detail::gStored = epsA ? epsA : &gOwnTolerance;
}

void SetZeroTolerance(double epsA)
{
    *zero_tolerance_detail::gStored = epsA;
}

}  // namespace voran
