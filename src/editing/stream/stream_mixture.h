#pragma once
// Mixtures of the chemical components database as the stream editor offers
// them: the list of mixtures, their members with molar masses, the
// concentrations a mixture gives on a basis, and putting them into a stream
// of the task (components the task lacks are added). The database is only
// read, through bound statements.

#include "editing/stream/stream_rows.h"

#include <QList>
#include <QString>

namespace voran {

struct MixtureMember {
    int id = 0;           // record number in the database
    QString name;
    double fraction = 0;  // mole fraction
    double molarMass = 0; // 0 when unknown
};

// The mixtures of the database (text = name, code = record number); empty
// when the database cannot be read.
QList<CodedEntry> ListMixtures();
// The members of a mixture with their molar masses.
QList<MixtureMember> ReadMixtureMembers(int mixture);

// True when every task component is found in the database by its identifier
// or database name. The task is left as it was.
bool TaskComponentsInDatabase();
// The number of task components without a database name or with one the
// database does not know (0 when every component resolves).
int CountUnresolvedComponents();

// The basis a mixture is applied on: a dry basis is given up when the
// mixture holds water or steam; volume bases become mole.
int MixtureBasis(const QList<MixtureMember>& members, int basis);

enum class MixtureValuesOutcome {
    Ok,
    UnsupportedBasis,  // neither mass nor mole: every value stays 0
    NoMolarMass,       // mass basis and no member has a molar mass
};
// The concentrations of the members on the basis (0 mass, 1 mole), in the
// concentration unit.
MixtureValuesOutcome MixtureValues(const QList<MixtureMember>& members, int basis, const QString& unit,
                                   QList<double>& values);

// Puts the mixture into the stream: every concentration fixed at 0, then the
// members' values; a member the task lacks becomes a new component described
// "<member> ( <mixture> )". Returns the number of components added.
int PutMixtureIntoStream(int stream, const QString& mixtureName, const QList<MixtureMember>& members,
                         const QList<double>& values);

}  // namespace voran
