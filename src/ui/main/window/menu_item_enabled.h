#pragma once
// The enabled flag of a menu item as the window sets it. Qt reports a hidden
// action as disabled whatever was set, yet a hidden menu still opens as a
// pop-up (the flowsheet's own menu is one) and opens only while its own flag
// is set. The window therefore keeps the flag it set beside the action.

#include <QAction>
#include <QVariant>

namespace voran {

inline constexpr const char* kOwnEnabledProperty = "ownEnabled";

// Enables or disables the item and keeps the flag.
inline void SetMenuItemEnabled(QAction* item, bool on)
{
    item->setEnabled(on);
    item->setProperty(kOwnEnabledProperty, on);
}

// The item's own flag: Qt's state for a shown item, the flag last set for a
// hidden one (an item never set is enabled, as Qt creates it).
inline bool IsMenuItemEnabled(const QAction* item)
{
    if (item->isVisible())
        return item->isEnabled();
    const QVariant own = item->property(kOwnEnabledProperty);
    return own.isValid() ? own.toBool() : true;
}

}  // namespace voran
