/*
 * Delegates to the configuration's number reader; no number gives 0.
 */
#include "editing/grid/leading_value.h"

#include "core/config/config.h"

namespace voran {

double LeadingValue(const QString& text)
{
    return config_detail::leadingNumber(text).value_or(0.0);
}

}  // namespace voran
