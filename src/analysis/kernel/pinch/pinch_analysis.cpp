#include "analysis/kernel/pinch/pinch_analysis.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace voran::pinch {

namespace {

bool withinZero(double x, double epsA) { return std::fabs(x) < std::fabs(epsA); }

// single precision: the comparisons that are made on rounded values.
float single(double x) { return static_cast<float>(x); }

bool missing(double x) { return x == kMissing; }

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

double shiftOf(StreamKind kind, double dTmin) { return kind == StreamKind::Hot ? -dTmin / 2 : dTmin / 2; }

// A stream whose temperatures run in the direction of its kind by more than
// the zero tolerance; only such a stream shares its load among the intervals.
bool hasUsableSpan(const StreamRow& s, double epsA)
{
    const double span = s.kind == StreamKind::Hot ? s.tIn - s.tOut : s.tOut - s.tIn;
    return span > 0 && !withinZero(span, epsA);
}

}  // namespace

const char* pinchLabelText(PinchLabel label)
{
    switch (label) {
    case PinchLabel::Pinch: return "pinch";
    case PinchLabel::Threshold: return "threshold";
    case PinchLabel::UpperLimit: return "upper limit";
    case PinchLabel::Unfeasible: return "unfeasible";
    }
    return "pinch";
}

std::vector<double> shiftedBoundaries(const std::vector<StreamRow>& streams, double dTmin, double epsA)
{
    std::vector<double> t;
    t.reserve(streams.size() * 2);
    for (const StreamRow& s : streams) {
        t.push_back(s.tIn + shiftOf(s.kind, dTmin));
        t.push_back(s.tOut + shiftOf(s.kind, dTmin));
    }
    std::sort(t.begin(), t.end());
    for (std::size_t i = t.size(); i-- > 1;)
        if (withinZero(t[i] - t[i - 1], epsA))
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
    return t;
}

void chainStreamSections(StreamKind kind, std::vector<StreamRow>& streams)
{
    struct Section {
        std::size_t row;
        std::size_t position;  // among the rows of the kind
        std::string in, out, label;
        bool relabelled = false;
    };
    std::vector<Section> sections;
    for (std::size_t r = 0; r < streams.size(); ++r)
        if (streams[r].kind == kind)
            sections.push_back({r, sections.size(), {}, {}, streams[r].label});
    // Equal inlets keep the order of their positions compared as texts.
    std::stable_sort(sections.begin(), sections.end(), [&](const Section& a, const Section& b) {
        const double ta = streams[a.row].tIn, tb = streams[b.row].tIn;
        if (ta != tb)
            return ta < tb;
        return std::to_string(a.position) < std::to_string(b.position);
    });
    auto split = [](Section& s) {
        const auto gt = s.label.find('>');
        s.in = s.label.substr(0, gt);
        s.out = gt == std::string::npos ? std::string() : s.label.substr(gt + 1);
    };
    const std::size_t m = sections.size();
    for (;;) {
        for (Section& s : sections)
            split(s);
        // A link between rows k-1 and k, in the direction the stream runs.
        auto linked = [&](std::size_t k) {
            if (kind == StreamKind::Cold)
                return !sections[k - 1].out.empty() && sections[k - 1].out == sections[k].in;
            return !sections[k - 1].in.empty() && sections[k].out == sections[k - 1].in;
        };
        std::size_t first = 0, last = 0;  // the chain's rows first..last (sorted order)
        bool found = false;
        if (kind == StreamKind::Cold) {
            for (std::size_t k = 1; k < m; ++k) {
                if (linked(k)) {
                    if (!found) {
                        found = true;
                        first = k - 1;
                    }
                    last = k;
                } else if (found) {
                    break;
                }
            }
        } else {
            for (std::size_t k = m; k-- > 1;) {
                if (linked(k)) {
                    if (!found) {
                        found = true;
                        last = k;
                    }
                    first = k - 1;
                } else if (found) {
                    break;
                }
            }
        }
        if (!found)
            break;
        const std::size_t links = last - first;
        // The first section is the coldest of a cold stream, the hottest of a hot one.
        const Section& head = kind == StreamKind::Cold ? sections[first] : sections[last];
        const Section& tail = kind == StreamKind::Cold ? sections[last] : sections[first];
        const std::string label = head.in + std::string(links, '|') + tail.out;
        for (std::size_t k = first; k <= last; ++k) {
            sections[k].label = label;
            sections[k].relabelled = true;
        }
    }
    for (Section& s : sections) {
        std::replace(s.label.begin(), s.label.end(), '|', '>');
        streams[s.row].label = s.label;
    }
}

IntervalCurves computeIntervalHeats(const std::vector<StreamRow>& streams, const std::vector<double>& t,
                                    double dTmin, double epsA)
{
    IntervalCurves cv;
    cv.t = t;
    const std::size_t nb = t.size();
    cv.h.assign(nb, 0.0);
    cv.c.assign(nb, 0.0);
    cv.d.assign(nb, 0.0);
    if (nb < 2)
        return cv;
    const int n = static_cast<int>(nb) - 1;
    for (int j = n - 1; j >= 0; --j) {
        const double m = (t[j] + t[j + 1]) / 2;
        for (const StreamRow& s : streams) {
            if (s.kind != StreamKind::Hot || withinZero(s.q, epsA) || !hasUsableSpan(s, epsA))
                continue;
            const double tin = s.tIn - dTmin / 2, tout = s.tOut - dTmin / 2;
            const double share = (m > tin || m <= tout) ? 0.0 : s.q * (t[j + 1] - t[j]) / (tin - tout);
            cv.h[j + 1] += share;
            cv.qHot += share;
            if (!withinZero(share, epsA)) {
                cv.hotLo = j;
                if (cv.hotHi < 0)
                    cv.hotHi = j + 1;
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        const double m = (t[j] + t[j + 1]) / 2;
        for (const StreamRow& s : streams) {
            if (s.kind != StreamKind::Cold || withinZero(s.q, epsA) || !hasUsableSpan(s, epsA))
                continue;
            const double tin = s.tIn + dTmin / 2, tout = s.tOut + dTmin / 2;
            const double share = (m < tin || m >= tout) ? 0.0 : s.q * (t[j + 1] - t[j]) / (tout - tin);
            cv.c[j + 1] += share;
            cv.qCold += share;
            if (!withinZero(share, epsA)) {
                cv.coldHi = j + 1;
                if (cv.coldLo < 0)
                    cv.coldLo = j;
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        cv.h[i] += cv.h[i - 1];
        cv.c[i] += cv.c[i - 1];
        cv.d[i] = cv.c[i] - cv.h[i];
    }
    return cv;
}

void placeCompositeCurves(IntervalCurves& cv)
{
    const int nb = static_cast<int>(cv.t.size());
    if (cv.hotHi < 0 || cv.coldLo < 0)
        return;
    auto maskOutside = [&] {
        for (int i = 0; i < nb; ++i) {
            if (i < cv.coldLo || i > cv.coldHi)
                cv.c[i] = kMissing;
            if (i < cv.hotLo || i > cv.hotHi)
                cv.h[i] = kMissing;
        }
    };
    if (cv.hotHi < cv.coldLo) {
        // All hot heat lies below all cold heat: the cold curve starts where
        // the hot curve ends, and there is no cascade between them.
        if (cv.qHot > 0) {
            for (int i = 0; i < nb; ++i) {
                cv.c[i] += cv.qHot;
                cv.d[i] = kMissing;
            }
            maskOutside();
        }
        return;
    }
    // single precision: the minimum cold utility.
    float b = single(cv.h[cv.coldLo] - cv.c[cv.coldLo]);
    for (int i = cv.coldLo + 1; i <= cv.hotHi; ++i)
        b = std::max(b, single(cv.h[i] - cv.c[i]));
    for (int i = 0; i < nb; ++i) {
        cv.c[i] += b;
        cv.d[i] = kMissing;
    }
    maskOutside();
    for (int i = 0; i < nb; ++i)
        if (!missing(cv.h[i]) && !missing(cv.c[i]))
            cv.d[i] = cv.c[i] - cv.h[i];
    // The cascade past the overlap.
    if (cv.coldHi > cv.hotHi)
        for (int i = cv.hotHi + 1; i <= cv.coldHi; ++i)
            cv.d[i] = cv.c[i] - cv.h[cv.hotHi];
    else if (cv.hotHi > cv.coldHi)
        for (int i = cv.coldHi + 1; i <= cv.hotHi; ++i)
            cv.d[i] = cv.c[cv.coldHi] - cv.h[i];
    if (cv.hotLo < cv.coldLo)
        for (int i = cv.hotLo; i < cv.coldLo; ++i)
            cv.d[i] = cv.c[cv.coldLo] - cv.h[i];
    else if (cv.coldLo < cv.hotLo)
        for (int i = cv.coldLo; i < cv.hotLo; ++i)
            cv.d[i] = cv.c[i] - cv.h[cv.hotLo];
}

std::vector<CompositeRow> buildCompositeTable(double dTmin, const IntervalCurves& cv)
{
    std::vector<CompositeRow> rows(cv.t.size());
    for (std::size_t i = 0; i < cv.t.size(); ++i)
        rows[i] = {cv.t[i] + dTmin / 2, cv.h[i], cv.t[i] - dTmin / 2, cv.c[i]};
    return rows;
}

namespace {

struct CurvePoint {
    double e, temp;
};

// The temperature of a curve at enthalpy e seen from lower enthalpies (the
// lowest temperature where the curve stands still at e) or from higher ones
// (the highest). Enthalpies within tol count as equal.
double curveTemperature(const std::vector<CurvePoint>& curve, double e, bool fromBelow, double tol)
{
    const std::size_t n = curve.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint& p = curve[fromBelow ? i : n - 1 - i];
        if (std::fabs(p.e - e) <= tol)
            return p.temp;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const CurvePoint& a = curve[k - 1];
        const CurvePoint& b = curve[k];
        if (a.e < e && e < b.e)
            return a.temp + (e - a.e) * (b.temp - a.temp) / (b.e - a.e);
    }
    return curve.back().temp;
}

}  // namespace

// Where a composite curve stands still over a temperature gap (no stream of
// its kind there), it has several temperatures at one enthalpy. The
// difference to the other curve is taken on each side of that enthalpy where
// both curves carry heat: the lowest temperatures of both for the side below,
// the highest of both for the side above. Pairing the top of one curve's gap
// with the bottom of the other's would compare points that exchange no heat
// and report a crossing that does not exist.
//
// Enthalpies are compared with a tolerance of a millionth of the largest: the
// offset of the cold curve is held in single precision (about 6E-8 of its
// size), so the two curves' ends at a pinch may differ by that much.
DrivingForces findDrivingForces(const std::vector<CompositeRow>& composite)
{
    std::vector<CurvePoint> hot, cold;
    double scale = 0;
    for (const CompositeRow& r : composite) {
        if (!missing(r.h)) {
            hot.push_back({r.h, r.hotT});
            scale = std::max(scale, std::fabs(r.h));
        }
        if (!missing(r.c)) {
            cold.push_back({r.c, r.coldT});
            scale = std::max(scale, std::fabs(r.c));
        }
    }
    DrivingForces out;
    if (hot.empty() || cold.empty())
        return out;
    const double tol = std::max(1e-5, 1e-6 * scale);
    // The enthalpies both curves reach.
    const double lo = std::max(hot.front().e, cold.front().e);
    const double hi = std::min(hot.back().e, cold.back().e);
    if (lo > hi + tol)
        return out;
    const bool touching = std::fabs(hi - lo) <= tol;
    std::vector<double> enthalpies;
    for (const auto* curve : {&hot, &cold})
        for (const CurvePoint& p : *curve)
            if (p.e >= lo - tol && p.e <= hi + tol)
                enthalpies.push_back(p.e);
    std::sort(enthalpies.begin(), enthalpies.end());
    enthalpies.erase(std::unique(enthalpies.begin(), enthalpies.end(),
                                 [tol](double a, double b) { return std::fabs(b - a) <= tol; }),
                     enthalpies.end());
    for (double e : enthalpies) {
        const bool above = e > lo + tol, below = e < hi - tol;
        if (above || touching) {
            const double h = curveTemperature(hot, e, true, tol), c = curveTemperature(cold, e, true, tol);
            out.rows.push_back({e, h, c, h - c});
        }
        if (below || touching) {
            const double h = curveTemperature(hot, e, false, tol), c = curveTemperature(cold, e, false, tol);
            if (out.rows.empty() || out.rows.back().enthalpy != e || out.rows.back().hotT != h ||
                out.rows.back().coldT != c)
                out.rows.push_back({e, h, c, h - c});
        }
    }
    if (out.rows.empty())
        return out;
    float smallest = single(out.rows.front().difference);  // single precision
    for (const DrivingForce& r : out.rows)
        smallest = std::min(smallest, single(r.difference));
    out.smallest = smallest;
    // One row per enthalpy: the side below is kept.
    for (std::size_t i = out.rows.size(); i-- > 1;)
        if (out.rows[i].enthalpy == out.rows[i - 1].enthalpy)
            out.rows.erase(out.rows.begin() + static_cast<std::ptrdiff_t>(i));
    return out;
}

bool isThreshold(double dTmin, double smallestDifference)
{
    if (missing(smallestDifference))
        return false;
    return single(smallestDifference) - single(dTmin) > 1e-5f;  // single precision
}

std::vector<PinchPoint> findPinchPoints(const std::vector<DrivingForce>& drivingForces)
{
    // single precision throughout.
    std::vector<const DrivingForce*> taken;
    for (const DrivingForce& r : drivingForces)
        if (std::fabs(single(r.difference)) > 1e-4f)
            taken.push_back(&r);
    std::vector<PinchPoint> points;
    if (taken.empty())
        return points;
    float least = single(taken.front()->difference);
    for (const DrivingForce* r : taken)
        least = std::min(least, single(r->difference));
    for (const DrivingForce* r : taken)
        if (single(r->difference) - least <= 1e-4f)
            points.push_back({r->hotT, r->coldT, r->enthalpy});
    return points;
}

// The load of one side below and above its pinch temperature, split in
// proportion to the temperature span that lies on each side (the span's ends
// compared in single precision).
static void splitLoadAtPinch(double q, double low, double high, float pinch, std::optional<double>& below,
                             std::optional<double>& above)
{
    const float lo = single(low), hi = single(high);
    if (lo < pinch && pinch < hi) {
        const double part = q * (pinch - low) / (high - low);
        below = part;
        above = q - part;
    } else if (hi <= pinch) {
        below = q;
    } else if (lo >= pinch) {
        above = q;
    }
}

std::vector<ExchangerRow> splitExchangersAtPinch(const std::vector<StreamRow>& streams,
                                                 const std::vector<PinchPoint>& pinchPoints)
{
    // single precision: the pinch temperatures and the sides' temperatures.
    const float hotP = pinchPoints.empty() ? 0.0f : single(pinchPoints.front().hotT);
    const float coldP = pinchPoints.empty() ? 0.0f : single(pinchPoints.front().coldT);
    std::vector<ExchangerRow> rows;
    for (const StreamRow& s : streams) {
        ExchangerRow x;
        x.unit = s.unit;
        x.q = s.q;
        if (s.kind == StreamKind::Hot) {
            x.hasHot = true;
            x.hotLabel = s.label;
            x.hotIn = s.tIn;
            x.hotOut = s.tOut;
            splitLoadAtPinch(s.q, s.tOut, s.tIn, hotP, x.hotBelow, x.hotAbove);
        } else {
            x.hasCold = true;
            x.coldLabel = s.label;
            x.coldIn = s.tIn;
            x.coldOut = s.tOut;
            splitLoadAtPinch(s.q, s.tIn, s.tOut, coldP, x.coldBelow, x.coldAbove);
        }
        // The second row of a unit brings its cold side to the first.
        auto first = std::find_if(rows.begin(), rows.end(),
                                  [&](const ExchangerRow& r) { return sameName(r.unit, x.unit); });
        if (first == rows.end()) {
            rows.push_back(std::move(x));
        } else {
            first->hasCold = x.hasCold;
            first->coldLabel = x.coldLabel;
            first->coldIn = x.coldIn;
            first->coldOut = x.coldOut;
            first->coldBelow = x.coldBelow;
            first->coldAbove = x.coldAbove;
        }
    }
    return rows;
}

ExchangerGroups groupExchangers(const std::vector<ExchangerRow>& exchangers)
{
    ExchangerGroups g;
    // single precision: an empty share counts as 0.
    auto value = [](const std::optional<double>& v) { return v ? single(*v) : 0.0f; };
    for (const ExchangerRow& x : exchangers) {
        const float hb = value(x.hotBelow), ha = value(x.hotAbove);
        const float cb = value(x.coldBelow), ca = value(x.coldAbove);
        if (hb == 0 && ha == 0 && cb == 0 && ca == 0)
            continue;
        const bool below = hb != 0 || cb != 0;
        const bool above = ha != 0 || ca != 0;
        if (!below)
            g.above.push_back(x);
        else if (above)
            g.across.push_back(x);
        else
            g.below.push_back(x);
    }
    return g;
}

NetworkFigures networkFigures(const std::vector<StreamRow>& streams, double epsA)
{
    NetworkFigures f;
    if (streams.empty())
        return f;
    f.smallestDifference = 9999;
    std::vector<std::string> names;
    for (const StreamRow& s : streams)
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, s.unit); }))
            names.push_back(s.unit);
    for (const std::string& name : names) {
        const StreamRow* first = nullptr;
        const StreamRow* last = nullptr;
        for (const StreamRow& s : streams)
            if (sameName(s.unit, name)) {
                if (!first)
                    first = &s;
                last = &s;
            }
        double hotIn = 0, hotOut = 0, coldIn = 0, coldOut = 0;
        auto take = [&](const StreamRow& s) {
            if (s.kind == StreamKind::Hot) {
                hotIn = s.tIn;
                hotOut = s.tOut;
            } else {
                coldIn = s.tIn;
                coldOut = s.tOut;
            }
        };
        take(*first);
        f.sumQ += first->q;
        if (last == first)
            continue;
        take(*last);
        f.complete = true;
        if (withinZero(first->q, epsA))
            continue;
        const double sign = first->q > 0 ? 1.0 : -1.0;
        f.smallestDifference = std::min({f.smallestDifference, (hotIn - coldOut) * sign, (hotOut - coldIn) * sign});
    }
    return f;
}

PinchResult analysePinch(const std::vector<StreamRow>& streams, double dTmin, double epsA)
{
    PinchResult res;
    if (streams.empty())
        return res;
    if (epsA == 0)
        epsA = 1e-14;
    res.streams = streams;
    for (const StreamRow& s : streams)
        if (!withinZero(s.q, epsA) && !hasUsableSpan(s, epsA))
            res.leftOut.push_back(s.unit);

    bool threshold = false;
    for (int pass = 1; pass <= 2; ++pass) {
        const std::vector<double> t = shiftedBoundaries(res.streams, dTmin, epsA);
        chainStreamSections(StreamKind::Hot, res.streams);
        chainStreamSections(StreamKind::Cold, res.streams);
        IntervalCurves cv = computeIntervalHeats(res.streams, t, dTmin, epsA);
        if (cv.hotHi < 0 || cv.coldLo < 0) {
            res.status = PinchStatus::NeedsHotAndCold;
            return res;
        }
        placeCompositeCurves(cv);
        DrivingForces df = findDrivingForces(buildCompositeTable(dTmin, cv));
        threshold = isThreshold(dTmin, df.smallest);
        // The hottest hot temperature less the coldest cold temperature.
        const double b = (cv.t[cv.hotHi] + dTmin / 2) - (cv.t[cv.coldLo] - dTmin / 2);
        const bool upperLimit = single(dTmin) - single(b) > 1e-5f;  // single precision
        if (upperLimit)
            threshold = false;
        res.curves = std::move(cv);
        res.drivingForces = std::move(df.rows);
        res.smallestDifference = df.smallest;
        res.curvesDTmin = dTmin;
        if (!threshold && !upperLimit)
            break;
        // The replaced value and the label hold also after the second pass,
        // which runs no third.
        if (threshold) {
            dTmin = res.smallestDifference - epsA;
            res.label = PinchLabel::Threshold;
        } else {
            dTmin = b + epsA;
            res.label = PinchLabel::UpperLimit;
        }
    }
    res.dTminUsed = dTmin;
    if (single(res.dTminUsed) < -1e-5f)  // single precision
        res.label = PinchLabel::Unfeasible;
    res.dTminReported = threshold ? res.smallestDifference : res.dTminUsed;
    res.composite = buildCompositeTable(res.dTminReported, res.curves);
    res.pinchPoints = findPinchPoints(res.drivingForces);
    res.exchangers = splitExchangersAtPinch(res.streams, res.pinchPoints);
    res.groups = groupExchangers(res.exchangers);
    res.status = PinchStatus::Ok;
    return res;
}

}  // namespace voran::pinch
