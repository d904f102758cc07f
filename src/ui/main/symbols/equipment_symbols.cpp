#include "ui/main/symbols/equipment_symbols.h"

#include "core/config/config.h"
#include "ui/main/symbols/symbol_painters.h"

#include <cstdlib>

namespace voran {

namespace {

using PlainPainter = void (*)(SymbolSurface&, float, float, float, float);
using SizedPainter = void (*)(SymbolSurface&, float, float, float, float, int);

// One row of the catalogue: its names (UTF-8) and its painter, which takes
// the pen width or sets its own.
struct CatalogueRow {
    const char* english;
    const char* czech;
    PlainPainter plain;
    SizedPainter sized;
};

constexpr CatalogueRow kCatalogue[kEquipmentSymbolCount] = {
    {"Water cooler", "Vodní chladič", DrawWaterCooler, nullptr},
    {"Water cooler, vertical", "Vodní chladič, svislý", DrawWaterCoolerVertical, nullptr},
    {"Simple heat exchanger", "Jednoduchý tepelný výměník", nullptr, DrawSimpleHeatExchanger},
    {"Simple heat exchanger, vertical", "Jednoduchý tepelný výměník, svislý", nullptr,
     DrawSimpleHeatExchangerVertical},
    {"Simple furnace", "Jednoduchá pec", DrawSimpleFurnace, nullptr},
    {"Fan or blower", "Ventilátor nebo dmychadlo", DrawFan, nullptr},
    {"Spraying equipment", "Rozprašovací zařízení", nullptr, DrawSprayingEquipment},
    {"Air cooler", "Vzduchový chladič", DrawAirCooler, nullptr},
    {"Axial fan", "Ventilátor s axiálním prouděním", DrawAxialFan, nullptr},
    {"Mixer", "Mixer", DrawMixer, nullptr},
    {"AC generator", "Generátor střídavého proudu", DrawAcGenerator, nullptr},
    {"Centrifugal pump or fan", "Odstředivé čerpadlo nebo ventilátor", DrawCentrifugalPump, nullptr},
    {"Positive displacement centrifugal pump or compressor", "Výtlakové odstředivé čerpadlo nebo kompresor",
     DrawDisplacementCentrifugalPump, nullptr},
    {"Covered tank", "Krytá nádrž", DrawCoveredTank, nullptr},
    {"Gas holder, basic", "Zásobník plynu, základní", DrawGasHolder, nullptr},
    {"Hermetically sealed tank", "Hermeticky uzavřená nádrž", DrawSealedTank, nullptr},
    {"Floating roof tank", "Nádrž s plovoucí střechou", DrawFloatingRoofTank, nullptr},
    {"Plate exchanger", "Deskový výměník", DrawPlateExchanger, nullptr},
    {"Fixed tube exchanger", "Výměník s pevnými čely", DrawFixedTubeExchanger, nullptr},
    {"Flow head exchanger or U-tube exchanger", "Výměník s plovoucími hlavami nebo s U-trubicí",
     DrawFloatingHeadExchanger, nullptr},
    {"Steam reboiler", "Parní rebojler", DrawSteamReboiler, nullptr},
    {"Simple vessel", "Jednoduchá nádoba", DrawSimpleVessel, nullptr},
    {"Separating drum (with cleaning filter)", "Odlučovací buben (s čisticím filtrem)", DrawSeparatingDrum, nullptr},
    {"Simple column", "Kolona jednoduchá", DrawSimpleColumn, nullptr},
    {"Compressor", "Kompresor", DrawCompressor, nullptr},
    {"Cyclone or hydro-cyclone", "Cyklon nebo hydrocyklon", DrawCyclone, nullptr},
    {"Positive displacement or injection pump", "Vytlačovací nebo vstřikovací čerpadlo", DrawInjectionPump, nullptr},
    {"Forced air cooler", "Vzduchový chladič s vynuceným prouděním", DrawForcedAirCooler, nullptr},
    {"Natural flow air cooler", "Vzduchový chladič s přirozeným prouděním", DrawNaturalFlowAirCooler, nullptr},
    {"Clarifier or settling tank", "Čeřicí nebo usazovací nádrž", DrawClarifier, nullptr},
    {"Container for mixing liquids, simple", "Nádoba na směšování kapalin, jednoduchá", DrawMixingContainer,
     nullptr},
    {"Reactor or absorber", "Reakční nebo absorpční nádoba, jednoduchá", DrawReactor, nullptr},
    {"Autoclave", "Autokláv", DrawAutoclave, nullptr},
    {"Piston pump or compressor", "Pístové čerpadlo nebo kompresor", DrawPistonPump, nullptr},
    {"Piston pump or compressor, horizontal", "Pístové čerpadlo nebo kompresor, horizontální",
     DrawPistonPumpHorizontal, nullptr},
    {"Column, detailed", "Kolona, podrobná", DrawDetailedColumn, nullptr},
    {"Coal boiler", "Uhelný kotel", DrawCoalBoiler, nullptr},
    {"Cooling tower", "Chladicí věž", DrawCoolingTower, nullptr},
    {"Turbine", "Turbína", DrawTurbine, nullptr},
    {"Turbine 2", "Turbína 2", DrawTurbine2, nullptr},
    {"Turbine 3", "Turbína 3", DrawTurbine3, nullptr},
    {"Stack", "Komín", DrawStack, nullptr},
    {"Pump", "Čerpadlo", DrawPump, nullptr},
    {"Safety valve", "Pojistný ventil", DrawSafetyValve, nullptr},
    {"Control valve", "Regulační ventil", DrawControlValve, nullptr},
    {"Control valve 2", "Regulační ventil 2", DrawControlValve2, nullptr},
    {"Electrostatic precipitator", "Elektrostatický odlučovač", DrawElectrostaticPrecipitator, nullptr},
    {"Exchanger tubes", "Trubky výměníku", nullptr, DrawExchangerTubes},
    {"Exchanger tubes 2", "Trubky výměníku 2", nullptr, DrawExchangerTubesVertical},
    {"Exchanger shell", "Plášť výměníku", nullptr, DrawExchangerShell},
    {"Nuclear equipment", "Nukleární zařízení", nullptr, DrawNuclearEquipment},
};

// The pen width the catalogue passes to the painters that take one.
constexpr int kCatalogueWidth = 2;

// The table's upper row while it is filled; the catalogue ends well before.
constexpr int kListRows = 100;

// Czech, the language of the second name.
constexpr int kCzech = 1;

}  // namespace

void DrawEquipmentSymbol(SymbolSurface* surface, int n, float x1, float y1, float x2, float y2, WinColor background,
                         SymbolNames* names)
{
    SymbolNames result;
    result.Present = true;
    const bool draws = n > 0 && surface;
    if (draws) {
        // A clean background in the rectangle first.
        const WinColor fill = background != 0 ? background : surface->backColour();
        surface->filledBox(QPointF(x1, y1), QPointF(x2, y2), fill);
        surface->Persistent = true;
        surface->DrawMode = kCopyPen;
    }
    const long long m = std::llabs(static_cast<long long>(n));
    if (m >= 1 && m <= kEquipmentSymbolCount) {
        const CatalogueRow& row = kCatalogue[m - 1];
        result.English = QString::fromUtf8(row.english);
        result.Czech = QString::fromUtf8(row.czech);
        if (draws) {
            if (row.sized)
                row.sized(*surface, x1, y1, x2, y2, kCatalogueWidth);
            else
                row.plain(*surface, x1, y1, x2, y2);
        }
    } else if (n < 0) {
        result = SymbolNames{};
    }
    if (names)
        *names = result;
}

void ListEquipmentSymbols(Table2D<QString>& table)
{
    table.Recreate(kListRows, 1);
    int count = 0;
    for (int i = 1; i <= kListRows; ++i) {
        SymbolNames names;
        DrawEquipmentSymbol(nullptr, -i, 0, 0, 0, 0, 0, &names);
        if (!names.Present)
            break;
        table(i, 0) = QLatin1Char(' ') + QString::number(i);
        table(i, 1) = gUser.Language == kCzech ? names.Czech : names.English;
        count = i;
    }
    if (count > 0)
        table.Resize(count, 1);
}

}  // namespace voran
