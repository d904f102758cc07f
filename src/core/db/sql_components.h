#pragma once
// Statements of the chemical components file (CHEMCOMP, CHEMELEM, ELEM, MIX,
// CRIT, VAPORCP, FHEAT, PETRO, ALIAS and the read-only BWR). A component is
// found by its COUNT or its NAME; a COUNT given as text that is empty or no
// number matches nothing. An empty column list or order means the default
// given with each builder.

#include "core/db/sql_statement.h"

namespace voran {

SqlStatement SqlSelectComponentNameById(int count);
SqlStatement SqlSelectComponentCasById(const QString& count);
SqlStatement SqlSelectComponentTypeById(const QString& count);
SqlStatement SqlSelectComponentByName(const QString& name);
SqlStatement SqlSelectComponentUserDef(const QString& count);
SqlStatement SqlSelectElementUserDef(const QString& count);
SqlStatement SqlSelectElementCountById(const QString& elementId);
// Mixtures (TYPE below 0); columns default "COUNT,NAME,CAS,TYPE,TP_DESC,MW".
SqlStatement SqlSelectMixtures(const QString& columns, const QString& name);
SqlStatement SqlSelectCriticalConstants(const QString& name);
SqlStatement SqlSelectBwrConstants(const QString& name);
// Components of one mixture (or of all mixtures when count is empty);
// columns default "M.IDX2,CC2.NAME,M.FRACT", order "CC.NAME,CC2.NAME".
SqlStatement SqlSelectMixtureComponents(const QString& count, const QString& columns, const QString& order);
SqlStatement SqlSelectCompositionSum(const QString& count);
// The composition of one entry as the component editor lists it: NAME, FRACT
// and TYPE of a mixture's members (TYPE -1) or of a compound's elements (the
// compound's TYPE), sorted by NAME once after the union.
SqlStatement SqlSelectEntryComposition(const QString& count);
// Empty count: an empty statement.
SqlStatement SqlSelectFormationHeat(const QString& count);
SqlStatement SqlSelectElementComposition(const QString& name);
// From the element composition (TYPE 0), the mixture's fractions (below 0),
// or 100 for a component with TYPE above 0 that has elements.
SqlStatement SqlSelectComponentMW(const QString& count);
// Query kinds 0 (list), 1 (elements of a component), 2 BWR, 3 VAPORCP,
// 4 CRIT, 5 formation heat, 6 PETRO; kinds 2 to 6 of an element find nothing.
SqlStatement SqlSelectComponents(int kind, const QString& value, const QString& columns, const QString& order,
                                 bool compound, const QString& name);

}  // namespace voran
