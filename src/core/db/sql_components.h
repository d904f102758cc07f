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

// The print table of one page of every pure component, sorted by name: page 0
// NAME, CAS, TP_DESC, MW; page 1 NAME, CAS, TP_DESC, MW, ID, ATOMS (by name
// and symbol); pages 3 to 6 NAME, CAS, MW and the page's columns, of the
// components that have a row of that page. Other pages: an empty statement.
SqlStatement SqlSelectComponentPage(int page);

// The two-column lists of the item picker (key, text), sorted by the key.
SqlStatement SqlListElements();                  // ID, NAME
SqlStatement SqlListCompounds();                 // NAME, CAS of every entry
SqlStatement SqlListPureComponents();            // NAME, CAS of the entries that are no mixture
SqlStatement SqlListFormationHeatCompounds();    // of kind 0 with a heat of formation
SqlStatement SqlListCriticalDataCompounds();     // with BWR constants and critical constants

// The number of rows of a table (only those with TYPE>=0 for CHEMCOMP and
// CHEMELEM), or of one component's rows of a detail table when component is
// given. Refused for a table that is not one of the components file.
SqlStatement SqlCountComponentRows(const QString& table, const QVariant& component = QVariant());

// The names of the compounds whose composition holds the element, and of the
// mixtures that list the component as a member (sorted).
SqlStatement SqlSelectElementUsers(int element);
SqlStatement SqlSelectComponentUsers(int component);

// Writing. A component's data lie on pages: 0 its CHEMCOMP row (CHEMELEM for
// an element), 1 ELEM, 2 BWR, 3 VAPORCP, 4 CRIT, 5 FHEAT, 6 PETRO. `values`
// are the texts of a page's columns in this order:
//   0 compound: NAME, CAS, TYPE, TP_DESC, MW, USER_DEF
//   0 element:  NAME, ID, TYPE, TP_DESC, AW, USER_DEF
//   1: IDX2 (the element's COUNT), ID, ATOMS
//   3: NAME, A, B, C, D, E      4: NAME, TC, PC, ZC, OMEGA
//   5: NAME, HEAT               6: NAME, SPGR, MEABP, KV100, KV210
// Numbers are read with "." or ","; an empty text is Null (on page 0 only MW
// or AW and USER_DEF; a name or CAS stays an empty text). Missing values
// count as empty. Page 2 and pages outside 0 to 6 give an empty statement.
enum class ComponentOwner { Element, Compound };
SqlStatement SqlInsertComponentRow(int page, ComponentOwner owner, int idx, const QStringList& values);
// Page 0 updates the row of COUNT idx, page 1 the element idx2 of component
// idx, the others the row of component idx.
SqlStatement SqlUpdateComponentRow(int page, ComponentOwner owner, int idx, int idx2, const QStringList& values);
// The rows of one page of a component: page 1 with idx2 below 0 all its
// element rows; page 0 the component's own row.
SqlStatement SqlDeleteComponentRows(int page, int idx, int idx2 = -1);
SqlStatement SqlDeleteElement(int count);

// A mixture's own row (values NAME, CAS, TYPE, TP_DESC, MW, USER_DEF; an empty
// USER_DEF is -1) and its member rows (values IDX2, NAME, FRACT).
SqlStatement SqlInsertMixture(const QStringList& values);
SqlStatement SqlUpdateMixture(int mixture, const QStringList& values);
SqlStatement SqlInsertMixtureMember(int mixture, const QStringList& values);
SqlStatement SqlUpdateMixtureMember(int mixture, int member, const QStringList& values);
// One member, or every member when member is below 0.
SqlStatement SqlDeleteMixtureMembers(int mixture, int member = -1);

}  // namespace voran
