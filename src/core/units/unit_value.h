#pragma once
// The outcome of a conversion between two units: the converted value, or the
// unit text that has no factor. A conversion into or out of a unit that is not
// known must never hand on a made-up number (0, inf or NaN); callers report
// the failure as a division by zero, the error the old conversions raised.

#include "core/units/quantity_codes.h"

#include <QString>

#include <cassert>

namespace voran {

// Run-time error number and text of a conversion that met a unit without a
// factor (the old conversions divided by the zero factor).
inline constexpr int kUnitDivisionErrorNumber = 11;
inline constexpr const char* kUnitDivisionErrorText = "Division by zero";

enum class UnitFailure { None, UnknownUnit, UnknownKind };

class [[nodiscard]] UnitValue {
public:
    static UnitValue of(double value) { return UnitValue(value, QString(), UnitFailure::None); }
    static UnitValue unknown(const QString& unit) { return UnitValue(0.0, unit, UnitFailure::UnknownUnit); }
    // A quantity that has no unit conversion.
    static UnitValue unknownKind(QuantityCode quantity) {
        return UnitValue(0.0, QuantityCodeText(quantity), UnitFailure::UnknownKind);
    }

    bool ok() const { return failure_ == UnitFailure::None; }
    explicit operator bool() const { return ok(); }
    UnitFailure failure() const { return failure_; }
    double value() const {
        assert(ok());
        return value_;
    }
    double valueOr(double fallback) const { return ok() ? value_ : fallback; }
    // The unit text that has no factor (trimmed, upper case), or the code of
    // the quantity without a conversion ("" for a text that named none).
    const QString& unknownUnit() const { return unit_; }

private:
    UnitValue(double value, QString unit, UnitFailure failure)
        : value_(value), unit_(std::move(unit)), failure_(failure) {}
    double value_;
    QString unit_;
    UnitFailure failure_;
};

}  // namespace voran
