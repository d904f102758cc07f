#include "properties/components/element_matrix_build.h"

#include "core/db/db.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"

#include <algorithm>
#include <set>

namespace voran {

namespace {

// Element COUNTs met while building, in ascending order.
using ElementHeader = std::set<int>;

double NumberOf(const QString& text)
{
    double v = 0;
    return TryParseNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed(), v) ? v : 0.0;
}

int ElementDimension(const ElementMatrix& m)
{
    return int(m.ElementIds.size()) - 1;
}

void GrowElements(ElementMatrix& m, int elements)
{
    if (elements > ElementDimension(m))
        ResizeReactionArrays(m.Atoms.Upper2(), elements, m);
}

// The element rows of one component into column `component` of `matrix`,
// indexed by element COUNT; M(component) becomes the sum of amount times
// atomic weight. Types above 0 with a task composition (d > 0) take the
// task's overrides of the database's mass percents. False when the
// component has no elements.
bool AddElementRows(const QString& name, int type, int d, int component, ElementMatrix& matrix,
                    ElementHeader& header, QList<double>& M)
{
    const ColumnTable rows = RetrieveColValues_JET(gChemDb.database, SqlSelectElementComposition(name), false);
    M[component] = 0;
    if (rows.size() < 4 || rows.at(0).isEmpty())
        return false;
    const bool overrides = type > 0 && d > 0;
    QList<int> elements;
    QList<bool> overridden;
    double databaseSum = 0, overriddenSum = 0;
    for (qsizetype r = 0; r < rows.at(0).size(); ++r) {
        const int e = rows.at(0).value(r).trimmed().toInt();
        if (e <= 0)
            continue;
        header.insert(e);
        GrowElements(matrix, e);
        matrix.ElementIds[e] = e;
        matrix.Symbols[e] = rows.at(1).value(r).trimmed();
        matrix.AtomicWeights[e] = NumberOf(rows.at(3).value(r));
        double amount = NumberOf(rows.at(2).value(r));
        databaseSum += amount;
        bool isOver = false;
        if (overrides) {
            int variable = 0;
            amount = GetCompositionOverride(amount, component, matrix.Symbols[e], isOver, variable);
            if (isOver)
                overriddenSum += amount;
        }
        matrix.Atoms(e, component) = amount;
        M[component] += amount * matrix.AtomicWeights[e];
        elements.append(e);
        overridden.append(isOver);
    }
    if (overrides && databaseSum > 0 && overriddenSum > 0) {
        // The database's own amounts become percents of its composition
        // next to the task's overridden percents.
        M[component] = 0;
        for (qsizetype k = 0; k < elements.size(); ++k) {
            const int e = elements[k];
            if (!overridden[k])
                matrix.Atoms(e, component) /= databaseSum / 100;
            M[component] += matrix.Atoms(e, component) * matrix.AtomicWeights[e];
        }
    }
    return !elements.isEmpty();
}

// The members of a mixture whose composition the task gives, weighted by
// their normalised fractions, into column i of gElements; gives the sum of
// the fractions used.
double AddMixtureElementRows(const QList<CompositionRow>& members, int i, ElementHeader& header, QList<double>& M)
{
    ElementMatrix& work = gElementsMixture;
    work = ElementMatrix {};
    ResizeReactionArrays(int(members.size()), 0, work);
    QList<double> memberM(members.size() + 1, 0.0);
    ElementHeader memberHeader;
    double used = 0;
    for (qsizetype k = 0; k < members.size(); ++k) {
        const int j = int(k) + 1;
        const double x = members[k].fraction;
        int type = 0;
        FindComponentByName(members[k].name, type);
        memberHeader.clear();
        if (!AddElementRows(members[k].name, type, 0, j, work, memberHeader, memberM))
            continue;
        GrowElements(gElements, ElementDimension(work));
        for (const int h : memberHeader) {
            header.insert(h);
            gElements.ElementIds[h] = work.ElementIds[h];
            gElements.Symbols[h] = work.Symbols[h];
            gElements.AtomicWeights[h] = work.AtomicWeights[h];
            gElements.Atoms(h, i) += x * work.Atoms(h, j);
        }
        M[i] += x * memberM[j];
        used += x;
    }
    return used;
}

// Moves the elements met to indices 1..n in ascending COUNT and fills the
// mass fractions.
void CompactElementMatrix(const QList<double>& M, const ElementHeader& header)
{
    ElementMatrix& m = gElements;
    const int components = m.Atoms.Upper2();
    int k = 0;
    for (const int e : header) {
        ++k;
        m.ElementIds[k] = m.ElementIds[e];
        m.Symbols[k] = m.Symbols[e];
        m.AtomicWeights[k] = m.AtomicWeights[e];
        for (int c = 1; c <= components; ++c) {
            m.Atoms(k, c) = m.Atoms(e, c);
            m.MassFractions(k, c) = IsNearZero(M[c]) ? 0.0 : m.Atoms(k, c) * m.AtomicWeights[k] / M[c];
        }
    }
    ResizeReactionArrays(components, k, m);
    m.ElementCount = k;
}

// The auxiliary variables through which the task gives element mass
// fractions of its type > 0 components.
void FillFractionVariables()
{
    ElementMatrix& m = gElements;
    const ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i) {
        if (ValueAt(c.DatabaseType, i) <= 0 || ValueAt(c.CompositionCount, i) <= 0)
            continue;
        for (int k = 1; k <= m.ElementCount; ++k) {
            if (IsNearZero(m.MassFractions.At(k, i)))
                continue;
            bool overridden = false;
            int variable = 0;
            GetCompositionOverride(0, i, m.Symbols[k], overridden, variable);
            m.FractionVariables(k, i) = overridden ? variable : 0;
        }
    }
}

// Column i of gElements for component i; false when its molar mass is
// missing.
bool AddComponent(int i, ElementHeader& header, QList<double>& M)
{
    const ComponentList& c = gTask.Components;
    const QString name = ValueAt(c.DatabaseName, i);
    const int t = ValueAt(c.DatabaseType, i);
    const int d = ValueAt(c.CompositionCount, i);
    const double molarMass = ValueAt(c.MolarMass, i);
    if (t < 0 && d != 0) {
        QList<CompositionRow> members = LoadComponentComposition(name);
        GetMolarMassFromComposition(name, t, members);
        M[i] = 0;
        const double used = AddMixtureElementRows(members, i, header, M);
        if (used > 0) {
            for (int e = 1; e <= ElementDimension(gElements); ++e)
                gElements.Atoms(e, i) /= used;
            M[i] /= used;
        }
        return true;
    }
    if (!(molarMass > 0))
        return false;
    AddElementRows(name, t, d, i, gElements, header, M);
    M[i] = molarMass;
    if (t > 0) {
        double sum = 0;
        for (int e = 1; e <= ElementDimension(gElements); ++e)
            sum += gElements.Atoms(e, i);
        for (int e = 1; e <= ElementDimension(gElements); ++e) {
            double& a = gElements.Atoms(e, i);
            a = IsNearZero(sum) || IsNearZero(gElements.AtomicWeights[e]) ? 0.0
                                                                          : molarMass * a / gElements.AtomicWeights[e] / sum;
        }
    }
    return true;
}

}  // namespace

ElementMatrixCode BuildElementMatrix()
{
    ElementMatrix& m = gElements;
    if (m.ElementCount > 0)
        return ElementMatrixCode::Ok;
    const ComponentList& c = gTask.Components;
    m = ElementMatrix {};
    ResizeReactionArrays(c.Count, 0, m);
    if (!OpenComponentsDatabase())
        return ElementMatrixCode::DatabaseMissing;
    ElementHeader header;
    QList<double> M(c.Count + 1, 0.0);
    if (c.Count >= 1 && !(ValueAt(c.MolarMass, 1) > 0)) {
        ResolveCode code = ResolveCode::Ok;
        ResolveTaskComponents(code);
        if (code != ResolveCode::Ok)
            return static_cast<ElementMatrixCode>(code);
    }
    for (int i = 1; i <= c.Count; ++i) {
        if (!AddComponent(i, header, M)) {
            m = ElementMatrix {};
            ResizeReactionArrays(c.Count, 0, m);
            return ElementMatrixCode::MolarMassMissing;
        }
    }
    CompactElementMatrix(M, header);
    FillFractionVariables();
    return ElementMatrixCode::Ok;
}

}  // namespace voran
