#include "scenarios/whatif/whatif_variable_reader.h"

#include "core/messages/messages.h"

namespace voran {

WhatIfServices& whatIfServices()
{
    static WhatIfServices services;
    return services;
}

int LoadWhatIfVariableTable(StringTable& table)
{
    const auto& load = whatIfServices().loadResults;
    if (load)
        return load(table);
    ShowError(GetText(9527));
    return kWhatIfResultsNotInstalled;
}

}  // namespace voran
