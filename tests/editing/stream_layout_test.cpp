// What the stream editor shows, without its window: which controls each
// sort, basis and mode shows and enables, and the concentrations a mixture
// gives on a basis.
#include "editing/stream/stream_form_states.h"
#include "editing/stream/stream_mixture.h"
#include "editing/stream/stream_rows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace voran;

// The states come back in a map keyed by control name, with the place in brackets for a control of
// an array, so no window is needed. A case lists only the controls that matter to it; the others
// are not compared.
TEST(StreamFormStates, SortsBasisAndModesDecideWhatIsShownAndEnabled)
{
    struct Case {
        int sort;
        bool count;
        int mode;
        std::vector<const char*> shown, hidden, enabled, disabled;
    };
    // Visible and enabled are separate: the count balance still shows the diameter box but
    // disables it. Modes 6 and 2 are opposites, the first enabling the grids without OK and the
    // second OK without the grids, while mode 7 enables both.
    const Case cases[] = {
        {kSortMaterial, false, 3, {"grdConc", "cboMBase", "chkWater", "chkDiam", "fraModel", "fraDens"},
         {"grdPipe", "grdPump", "fraVisc", "chkReduct"}, {"chkDiam", "fraModel", "fraDens", "cboMBase"}, {}},
        {kSortEnergy, false, 3, {"grdRate", "lblMVAL1"},
         {"grdConc", "cboMBase", "cboCBase", "chkWater", "chkSteam", "fraModel", "fraDens", "chkDepend"}, {}, {}},
        {kSortHydraulic, false, 3, {"grdPipe", "grdPump", "fraVisc", "chkReduct", "lblPump3", "fraModel"},
         {"chkDiam", "txtModel(1)", "lblModel(3)"}, {"fraVisc"}, {}},
        {kSortStock, false, 3, {"grdConc", "fraDens"}, {"grdPipe", "fraVisc", "optDens(1)", "txtDens(1)"}, {}, {}},
        {kSortMaterial, true, 3, {"chkDiam"}, {"cboMBase", "cboCBase"}, {},
         {"chkDiam", "txtDiam", "fraModel", "fraDens", "fraVisc"}},
        {kSortMaterial, false, 6, {"cmdOK"}, {}, {"grdRate", "grdConc", "cboMBase", "cboCBase", "lblMVAL"},
         {"cmdOK", "chkDiam", "fraModel", "chkDepend", "chkWater"}},
        {kSortMaterial, false, 7, {}, {}, {"cmdOK", "grdRate", "grdConc", "cboCBase"}, {"fraDens", "chkDiam"}},
        {kSortMaterial, false, 2, {}, {}, {"cmdOK"}, {"grdRate", "grdConc", "cboMBase"}},
    };
    for (const Case& c : cases) {
        StreamFormInput in;
        in.sort = c.sort;
        // The stored sort equals the chosen one, so the cases do not cover a change of sort.
        in.storedSort = c.sort;
        in.mode = c.mode;
        in.countBalance = c.count;
        in.streams = 5;
        in.components = 2;
        const QMap<QString, ControlState> s = StreamFormStates(in);
        const QString where = QStringLiteral("sort %1 count %2 mode %3").arg(c.sort).arg(c.count).arg(c.mode);
        for (const char* n : c.shown)
            EXPECT_TRUE(s.value(QLatin1String(n)).visible) << n << " " << where.toStdString();
        // The default is visible and enabled, so a control absent from the map fails here instead
        // of passing as hidden. The disabled list below works the same way.
        for (const char* n : c.hidden)
            EXPECT_FALSE(s.value(QLatin1String(n), ControlState {true, true}).visible) << n << " " << where.toStdString();
        for (const char* n : c.enabled)
            EXPECT_TRUE(s.value(QLatin1String(n)).enabled) << n << " " << where.toStdString();
        for (const char* n : c.disabled)
            EXPECT_FALSE(s.value(QLatin1String(n), ControlState {true, true}).enabled) << n << " " << where.toStdString();
    }
}

TEST(StreamMixture, ValuesByBasisWithoutTheDatabase)
{
    const QList<MixtureMember> members {{1, QStringLiteral("A"), 0.5, 10}, {2, QStringLiteral("B"), 0.5, 30}};
    QList<double> values;
    // On basis 0 the shares are weighted by molar mass: 0.5 * 10 = 5 of a total of 5 + 15 = 20
    // gives 0.25 for A, left as a fraction by the unit "%/100".
    EXPECT_EQ(MixtureValues(members, 0, QStringLiteral("%/100"), values), MixtureValuesOutcome::Ok);
    EXPECT_DOUBLE_EQ(values[0], 0.25);
    // An unsupported basis leaves one zero per member, not the values of the call before.
    EXPECT_EQ(MixtureValues(members, 11, QStringLiteral("%"), values), MixtureValuesOutcome::UnsupportedBasis);
    EXPECT_EQ(values, QList<double>({0, 0}));
    // A molar mass of 0 makes the weighting on basis 0 impossible. Basis 1 does not need it, so
    // the single member gets the full 100 %.
    const QList<MixtureMember> massless {{1, QStringLiteral("A"), 1, 0}};
    EXPECT_EQ(MixtureValues(massless, 0, QStringLiteral("%"), values), MixtureValuesOutcome::NoMolarMass);
    EXPECT_EQ(MixtureValues(massless, 1, QStringLiteral("%"), values), MixtureValuesOutcome::Ok);
    EXPECT_DOUBLE_EQ(values[0], 100);
}
