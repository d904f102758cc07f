#pragma once
// The logic of the steam, water and ice calculator (frmH2O): one state of
// water given by pressure and wetness, temperature and wetness, or
// temperature and pressure, in units picked in the window; its saturation
// temperature and pressure, the distances from them, enthalpy, entropy,
// density, heat capacity and phase. The window forwards every event here and
// shows what this class holds; nothing in the task changes.

#include "core/task/task.h"
#include "core/units/units.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <vector>

namespace voran {

// The three inputs, also the index of their rows in the result table.
enum class H2OInput { T = 0, P = 1, X = 2 };
inline constexpr int kH2OInputCount = 3;
inline constexpr int kH2OResultRows = 12;

// Modes, the index of the model option chosen.
inline constexpr int kH2OModePX = 1;
inline constexpr int kH2OModeTX = 2;
inline constexpr int kH2OModeTP = 3;

struct PhaseColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const PhaseColour&) const = default;
};

struct H2OResultRow {
    QString caption;
    QString value;
    QString unit;
};

class H2OCalculator {
public:
    // The window's texts.
    static inline const QString kIncalculable = QStringLiteral("incalculable");
    static inline const QString kTitle = QStringLiteral("Properties Calculator");
    static inline const QString kModelLabel = QStringLiteral("Model:");
    static inline const QString kResultsCaption = QStringLiteral("Resulting values");
    static QString ModelCaption(int mode);  // "H2O(P,X)", "H2O(T,X)", "H2O(T,P)"

    // Opens on the task's temperature, pressure, wetness, specific-energy and
    // density units and its barometric pressure, in mode H2O(T,P), empty.
    H2OCalculator(const TaskUnits& units, const PressureReference& reference);

    // Unit lists of the three inputs (quantities T, P and X).
    static QStringList UnitList(H2OInput input);

    // Choosing a model; calculates unless the mode's inputs are missing.
    void SetMode(int mode);
    int mode() const { return mode_; }
    // "Model: H2O(T,P)" once a model is chosen.
    const QString& resultsCaption() const { return resultsCaption_; }
    // The input row is open in the current mode.
    bool rowEnabled(H2OInput input) const;

    // The text of an input box after a key: a text that is no acceptable
    // (partial) number is refused with the signal sound and the previous text
    // comes back. Returns the text the box keeps. A number places the scroll
    // bar and calculates; any other text sets the value to 0.
    QString TextEdited(H2OInput input, const QString& text, const QString& previous);
    // The scroll bar moved to position (TuneAfterScroll).
    void Scrolled(H2OInput input, int position);
    // The scroll bar got the focus: at its minimum or maximum it acts as moved.
    void ScrollFocused(H2OInput input);
    // A unit picked for an input: its value (when it has one) is converted.
    void SetUnit(H2OInput input, const QString& unit);

    // The state the window shows.
    const QString& text(H2OInput input) const { return input_[index(input)].text; }
    double value(H2OInput input) const { return input_[index(input)].value; }
    const QString& unit(H2OInput input) const { return input_[index(input)].unit; }
    int scrollPosition(H2OInput input) const { return input_[index(input)].position; }
    int scrollMaximum(H2OInput input) const { return input_[index(input)].maximum; }
    // The values of the scroll bar's positions, in the input's unit.
    const std::vector<double>& scrollTable(H2OInput input) const { return input_[index(input)].table; }
    const QString& entropyUnit() const { return entropyUnit_; }
    const std::array<H2OResultRow, kH2OResultRows>& rows() const { return rows_; }
    PhaseColour phaseColour() const { return phaseColour_; }

    // Fills the result rows for the current inputs.
    void StartCalculation();
    // The export's rows: caption, value text, unit text.
    std::vector<std::array<QString, 3>> GetResultArray() const;
    // Both inputs of the mode hold numbers.
    bool HasModeInputs() const;

private:
    struct Input {
        QString text;
        double value = 0;
        QString unit;
        double min = 0;  // scroll-bar limits in the unit
        double max = 0;
        std::vector<double> table;
        int position = 0;
        int maximum = 100;
    };
    struct PropertyValues;

    static int index(H2OInput input) { return int(input); }
    Input& in(H2OInput input) { return input_[index(input)]; }
    const Input& in(H2OInput input) const { return input_[index(input)]; }

    void VariableRealLimits(H2OInput input);
    void SetScrollbarVal(H2OInput input);
    void TuneAfterScroll(H2OInput input, int position);
    void FillUnits();
    void ClearValues();
    void ShowSaturation(double T, double P, double& Tsat, bool& TsatOk);
    PropertyValues ComputeProperties(double T, double P) const;
    void ShowProperties(const PropertyValues& values);
    void SetPhaseAndColor(double X, double T);
    double ToKelvin(double t) const;
    double ToPascal(double p) const;
    double ToFraction(double x) const;

    std::array<Input, kH2OInputCount> input_;
    QString specificEnergyUnit_;
    QString densityUnit_;
    QString entropyUnit_;
    PressureReference reference_;
    int mode_ = 0;
    QString resultsCaption_ = kResultsCaption;
    std::array<H2OResultRow, kH2OResultRows> rows_;
    PhaseColour phaseColour_;
};

}  // namespace voran
