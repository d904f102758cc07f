#pragma once
// Tasks built in code for the task-file tests, the shipped examples and the
// benchmark. Every builder empties gTask and gLayout first and leaves the
// task in gTask and its drawing in gLayout.

#include "core/task/task_model.h"

#include <QString>

#include <initializer_list>
#include <utility>

namespace voran::test {

// Item builders over gTask; each returns the new item's number.
int AddComponent(const QString& name, const QString& description);
int AddNode(const QString& id, const QString& fullName);
// A mass-flow stream between two nodes, its own master, type "N".
int AddStream(const QString& name, int from, int to);
// A measured ("M", with its error) or unmeasured ("N") value of a stream.
void SetStreamValue(int stream, const QString& type, double value, double maxError, const QString& unit);
int AddVariable(VariableList& list, const QString& name, const QString& type, double value, double maxError,
                const QString& unit);
// A heat node on `node`; each pair gives a stream of the node and the T
// variable of its end temperature. Returns the heat node's number.
int AddHeatNode(int node, std::initializer_list<std::pair<int, int>> endTemperatures);
// Straight segments through the points (x0, y0), (x1, y1), ...
void SetStreamPath(int stream, std::initializer_list<int> points);
void SetNodeBox(int node, int x1, int y1, int x2, int y2);

// Every section of the file holds something, with the cases the format makes
// hard: a double quote and a comma in texts, letters beyond ASCII, a line
// break inside an equation, all sorts of streams, a full group, streams
// without segments, a concentration pre-processing function.
void BuildFullTask();

// A mass-balance network: four nodes and six streams, four of them measured
// (a consistent balance with small errors), two not.
void BuildMassBalanceExample();
// A steam and water cycle with temperatures, pressures, a wetness and two
// energy streams.
void BuildSteamExample();
// A furnace burning methane with air: five components and one reaction.
void BuildReactionExample();
// A water cooler: heated water HW (101.5 t/h, 140 -> 100 C at 10 bar) gives
// its heat to cooling water CW (200 t/h, 20 -> 41.5 C at 4 bar) in
// exchanger E1 of 40 m2 that takes part in the balance; all measured, water
// properties H2O(T,P), energy in GJ. An energy stream QE is there too.
void BuildWaterCoolerExample();

// Water flowing from a tank 10 m up through two pipes in series to a
// consumer: node pressures measured at the tank and the consumer, the flow
// measured at the inlet and in the second pipe.
void BuildPipeNetworkExample();
// A water network for the EPANET input file, flows in GAL/MIN, lengths in
// metres: the reservoir R1 (its stock fixed at zero), the pipe P1 to the
// junction J1 (10 GAL/MIN fed, 4 drawn off), the pipe P2 closed (fixed at
// zero) to the junction J2, the pump PU1 (a0 300 kPa, a2 -0.03, 40 GAL/MIN)
// up to the tank T1 (a stock of 500), water at 20 C and one comment. The
// drawing spans x 0-1000 and y 0-500.
void BuildEpanetNetworkExample();
// The water network of examples/WATERNET.BDT, with a loop, flows in GAL/MIN,
// lengths in metres, pipes of 0.1 m: the reservoir R1 (its stock fixed at
// zero, its level 26.4463 m) feeds through P1 the junction J1; from there P2
// to J2 and P3 to J3, which P4 and P5 join again at J4; P6 runs from J4 to
// the tank T1 (20 m up, a stock of 500). J2, J3 and J4 give 40, 60 and 50
// GAL/MIN to consumers. The pipes are 100 m long but P5 (84.1747 m): so the
// network carries 250, 120, 130, 80, 70 and 100 GAL/MIN in P1 to P6 while
// the tank's water stands 0.5 m high (the lowest level of its strapping
// table T1, as WriteExampleTankTable writes it; without a table the tank is
// written with no room and takes nothing).
void BuildEpanetLoopNetwork();

// A task of n streams in a chain of n - 1 nodes, with c components, and
// temperatures for every stream: for the benchmark.
void BuildChainTask(int streams, int components);

// A mixer M1 of two components A and B (mass %, T/H): the feed S1 measured
// at 100 (A 10 %), the feed S2 unmeasured from `startFlow2` with its
// composition unmeasured from A 30 %, the product S3 measured at `product`
// (A 16.7 %).
void BuildMixerWithUnmeasuredFeed(double startFlow2, double product);

// A random acyclic plant of about `streams` streams drawn from `seed`: every
// node mixes its inflows and splits the mixture into one to three outflows
// to later nodes or to the environment; a node that no earlier node feeds
// gets a feed. Flows (T/H) and the mass % of `components` components are
// consistent, then measured with a seeded normal noise within their
// tolerances: every concentration and 70 % of the flows, the others
// unmeasured with their value as the start value. For the benchmark.
void BuildRandomMixingNetwork(int streams, int components, unsigned seed);

}  // namespace voran::test
