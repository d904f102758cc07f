#pragma once
// The painters of the equipment symbols, one per symbol of the catalogue.
// Each draws its symbol into the rectangle between two corners (any two
// opposite corners, in the surface's units) in the surface's pen colour.
// Painters given a width draw with it where the others use 2.

#include "ui/main/symbols/symbol_surface.h"

namespace voran {

// Heat transfer.
void DrawWaterCooler(SymbolSurface& s, float x1, float y1, float x2, float y2);                        // 1
void DrawWaterCoolerVertical(SymbolSurface& s, float x1, float y1, float x2, float y2);                // 2
void DrawSimpleHeatExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);     // 3
void DrawSimpleHeatExchangerVertical(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);  // 4
void DrawSimpleFurnace(SymbolSurface& s, float x1, float y1, float x2, float y2);                      // 5
void DrawAirCooler(SymbolSurface& s, float x1, float y1, float x2, float y2);                          // 8
void DrawPlateExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 18
void DrawFixedTubeExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2);                 // 19
void DrawFloatingHeadExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2);              // 20
void DrawSteamReboiler(SymbolSurface& s, float x1, float y1, float x2, float y2);                      // 21
void DrawForcedAirCooler(SymbolSurface& s, float x1, float y1, float x2, float y2);                    // 28
void DrawNaturalFlowAirCooler(SymbolSurface& s, float x1, float y1, float x2, float y2);               // 29
void DrawCoalBoiler(SymbolSurface& s, float x1, float y1, float x2, float y2);                         // 37
void DrawCoolingTower(SymbolSurface& s, float x1, float y1, float x2, float y2);                       // 38
void DrawExchangerTubes(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);          // 48
void DrawExchangerTubesVertical(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);  // 49
void DrawExchangerShell(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);          // 50

// Machines and valves.
void DrawFan(SymbolSurface& s, float x1, float y1, float x2, float y2);                          // 6
void DrawAxialFan(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 9
void DrawAcGenerator(SymbolSurface& s, float x1, float y1, float x2, float y2);                  // 11
void DrawCentrifugalPump(SymbolSurface& s, float x1, float y1, float x2, float y2);              // 12
void DrawDisplacementCentrifugalPump(SymbolSurface& s, float x1, float y1, float x2, float y2);  // 13
void DrawCompressor(SymbolSurface& s, float x1, float y1, float x2, float y2);                   // 25
void DrawInjectionPump(SymbolSurface& s, float x1, float y1, float x2, float y2);                // 27
void DrawPistonPump(SymbolSurface& s, float x1, float y1, float x2, float y2);                   // 34
void DrawPistonPumpHorizontal(SymbolSurface& s, float x1, float y1, float x2, float y2);         // 35
void DrawTurbine(SymbolSurface& s, float x1, float y1, float x2, float y2);                      // 39
void DrawTurbine2(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 40
void DrawTurbine3(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 41
void DrawPump(SymbolSurface& s, float x1, float y1, float x2, float y2);                         // 43
void DrawSafetyValve(SymbolSurface& s, float x1, float y1, float x2, float y2);                  // 44
void DrawControlValve(SymbolSurface& s, float x1, float y1, float x2, float y2);                 // 45
void DrawControlValve2(SymbolSurface& s, float x1, float y1, float x2, float y2);                // 46

// Vessels, tanks, columns and the rest.
void DrawSprayingEquipment(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);  // 7
void DrawMixer(SymbolSurface& s, float x1, float y1, float x2, float y2);                         // 10
void DrawCoveredTank(SymbolSurface& s, float x1, float y1, float x2, float y2);                   // 14
void DrawGasHolder(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 15
void DrawSealedTank(SymbolSurface& s, float x1, float y1, float x2, float y2);                    // 16
void DrawFloatingRoofTank(SymbolSurface& s, float x1, float y1, float x2, float y2);              // 17
void DrawSimpleVessel(SymbolSurface& s, float x1, float y1, float x2, float y2);                  // 22
void DrawSeparatingDrum(SymbolSurface& s, float x1, float y1, float x2, float y2);                // 23
void DrawSimpleColumn(SymbolSurface& s, float x1, float y1, float x2, float y2);                  // 24
void DrawCyclone(SymbolSurface& s, float x1, float y1, float x2, float y2);                       // 26
void DrawClarifier(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 30
void DrawMixingContainer(SymbolSurface& s, float x1, float y1, float x2, float y2);               // 31
void DrawReactor(SymbolSurface& s, float x1, float y1, float x2, float y2);                       // 32
void DrawAutoclave(SymbolSurface& s, float x1, float y1, float x2, float y2);                     // 33
void DrawDetailedColumn(SymbolSurface& s, float x1, float y1, float x2, float y2);                // 36
void DrawStack(SymbolSurface& s, float x1, float y1, float x2, float y2);                         // 42
void DrawElectrostaticPrecipitator(SymbolSurface& s, float x1, float y1, float x2, float y2);     // 47
void DrawNuclearEquipment(SymbolSurface& s, float x1, float y1, float x2, float y2, int width);   // 51

}  // namespace voran
