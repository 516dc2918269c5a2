/*
 * Sums series of periodic terms to find where the sun stands and when new moons occur, and maps
 * such instants to Japanese calendar days. SunLongitudeInstant inverts SunApparentLongitude by
 * repeated correction, while NewMoonJde evaluates its sum directly for a lunation number such as
 * LunationNear returns. Both yield instants in TT; JapanDayOf and JapanMidnightJde cross between
 * that scale and UT+9 with the help of DeltaTSeconds. The functions keep no state between calls,
 * so their order is free.
 */
#include "schedule/core/sun_moon.h"

#include <cmath>
#include <numbers>

namespace schedule::astro {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTropicalYear = 365.2422;

struct Term {
    double a, b, c;  // a * cos(b + c * tau), tau in Julian millennia from J2000
};

// The Earth's heliocentric longitude, series L0..L5 (units of 1e-8 radian),
// as published in the truncated form that astronomers' handbooks print.
constexpr Term kL0[] = {
    {175347046, 0, 0},           {3341656, 4.6692568, 6283.07585},
    {34894, 4.6261, 12566.1517}, {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},      {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},   {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},  {1273, 2.0371, 529.691},
    {1199, 1.1096, 1577.3435},   {990, 5.233, 5884.927},
    {902, 2.045, 26.298},        {857, 3.508, 398.149},
    {780, 1.179, 5223.694},      {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},     {492, 4.205, 775.523},
    {357, 2.92, 0.067},          {317, 5.849, 11790.629},
    {284, 1.899, 796.298},       {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},      {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},      {202, 2.458, 6069.777},
    {156, 0.833, 213.299},       {132, 3.411, 2942.463},
    {126, 1.083, 20.775},        {115, 0.645, 0.98},
    {103, 0.636, 4694.003},      {102, 0.976, 15720.839},
    {102, 4.267, 7.114},         {99, 6.21, 2146.17},
    {98, 0.68, 155.42},          {86, 5.98, 161000.69},
    {85, 1.3, 6275.96},          {85, 3.67, 71430.7},
    {80, 1.81, 17260.15},        {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},         {74, 3.5, 3154.69},
    {74, 4.68, 801.82},          {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},         {61, 1.82, 7084.9},
    {57, 2.78, 6286.6},          {56, 4.39, 14143.5},
    {56, 3.47, 6279.55},         {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},         {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},         {41, 5.37, 8429.24},
    {41, 2.4, 19651.05},         {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},        {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},         {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},        {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},         {25, 3.16, 4690.48},
};
// The first entry has no phase or frequency, so its cosine is 1 and it acts as a constant.
// Multiplied by tau it becomes the mean motion: about 6283.32 radians per millennium, roughly one
// turn a year.
constexpr Term kL1[] = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.07585},
    {4303, 2.6351, 12566.1517}, {425, 1.59, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.4, 796.3},           {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.3},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694},
    {11, 0.77, 553.57},         {10, 1.3, 6286.6},
    {10, 4.24, 1349.87},        {9, 2.7, 242.73},
    {9, 5.64, 951.72},          {8, 5.3, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.3},  {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.3},  {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},         {17, 5.49, 12566.15}, {3, 5.2, 155.42},
    {1, 4.72, 3.52},        {1, 5.3, 18849.23}, {1, 5.97, 242.73},
};
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};

// N is deduced from the array, so a table can grow or shrink without a separate length. The sum
// stays in the tables' unit of 1e-8 radian.
template <size_t N>
double Sum(const Term (&terms)[N], double tau) {
    double s = 0;
    for (const Term& t : terms) s += t.a * std::cos(t.b + t.c * tau);
    return s;
}

// std::fmod keeps the sign of its first argument, so negative angles need the extra turn: -390
// gives -30, then 330.
double Normalize360(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Turns a difference of two angles into the short way round, in [-180, 180). From 359 to a target
// of 0 the raw difference is -359, which becomes +1; exactly 180 becomes -180.
double Normalize180(double degrees) {
    degrees = Normalize360(degrees);
    return degrees >= 180.0 ? degrees - 360.0 : degrees;
}

double YearOf(double jd) {
    return 2000.0 + (jd - kJ2000) / 365.25;
}

// Accepts a TT or a UT day alike: the two differ by minutes at most in the supported years, which
// hardly moves the fractional year the fit is evaluated for.
double DeltaTDays(double jd) {
    return DeltaTSeconds(YearOf(jd)) / 86400.0;
}

}  // namespace

// The tests run in ascending order, so each branch needs only its upper bound, and each polynomial
// has its own origin year for t. For 1990 the branch below 2005 applies with t = -10 and gives
// about 56.9 s.
double DeltaTSeconds(double y) {
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * t * t * t * t;
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // The parabola counts centuries from 1820, and the last term pulls it down to meet the branch
    // before it: at 2050 both give about 93 s. That correction shrinks to zero at 2150.
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

double SunApparentLongitude(double jde) {
    const double tau = (jde - kJ2000) / 365250.0;
    // Nested (Horner) form of L0 + L1*tau + L2*tau^2 and so on up to L5; the division by 1e8 then
    // gives radians. The angle is not reduced here and may span many turns until Normalize360 at
    // the end.
    const double l =
        (Sum(kL0, tau) +
         tau * (Sum(kL1, tau) +
                tau * (Sum(kL2, tau) +
                       tau * (Sum(kL3, tau) + tau * (Sum(kL4, tau) + tau * Sum(kL5, tau)))))) /
        1e8;
    double longitude = l / kDegree + 180.0;  // geocentric
    const double t = tau * 10.0;             // Julian centuries
    // Conversion to the FK5 frame, then nutation in longitude (its four
    // largest terms) and the annual aberration at the sun's distance.
    longitude -= 0.09033 / 3600.0;
    const double omega = (125.04452 - 1934.136261 * t) * kDegree;
    const double sunMean = (280.4665 + 36000.7698 * t) * kDegree;
    const double moonMean = (218.3165 + 481267.8813 * t) * kDegree;
    // The amplitudes are arcseconds, hence the division by 3600 where the sum is added to the
    // longitude.
    const double nutation = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * sunMean) -
                            0.23 * std::sin(2 * moonMean) + 0.21 * std::sin(2 * omega);
    const double anomaly = (357.52911 + 35999.05029 * t) * kDegree;
    const double distance =
        1.000140 - 0.016708 * std::cos(anomaly) - 0.000139 * std::cos(2 * anomaly);
    // Aberration grows as the sun gets nearer: at a distance of 0.9833 astronomical units it is
    // about 20.84 arcseconds instead of 20.49.
    longitude += nutation / 3600.0 - 20.4898 / 3600.0 / distance;
    return Normalize360(longitude);
}

double SunLongitudeInstant(double targetDegrees, double approxJde) {
    double jde = approxJde;
    for (int i = 0; i < 30; ++i) {
        // The signed short difference lets the search step backward as well as forward and cross 0
        // degrees. A target of 0 with the sun at 358 gives +2, a step of about two days ahead; a
        // start too far away would settle on another year's crossing.
        const double diff = Normalize180(targetDegrees - SunApparentLongitude(jde));
        // The sun moves about 3% faster near perihelion than on average; its
        // rate at this instant makes each step land within a second or so.
        const double t = (jde - kJ2000) / 36525.0;
        const double anomaly = (357.52911 + 35999.05029 * t) * kDegree;
        const double rate = 360.0 / kTropicalYear * (1.0 + 2 * 0.016708 * std::cos(anomaly));
        jde += diff / rate;
        // Tested after the step, so the last small correction is still applied. If 30 rounds pass
        // without meeting the limit, the latest estimate is returned with no sign of it.
        if (std::abs(diff) < 1e-6) break;  // about 0.1 s of time
    }
    return jde;
}

double NewMoonJde(int lunation) {
    const double k = lunation;
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde =
        2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    // Scales the larger terms that contain the sun's anomaly m, because the eccentricity of the
    // Earth's orbit slowly changes; the sin(2 * m) term takes it squared.
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * kDegree;
    const double mp =
        (201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) *
        kDegree;
    const double f =
        (160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) *
        kDegree;
    const double omega = (124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * kDegree;
    using std::sin;
    // The coefficients are days. The largest, 0.4072, shifts the new moon by up to almost 10 hours
    // from the mean one, enough to change its calendar day.
    jde += -0.40720 * sin(mp) + 0.17241 * e * sin(m) + 0.01608 * sin(2 * mp) +
           0.01039 * sin(2 * f) + 0.00739 * e * sin(mp - m) - 0.00514 * e * sin(mp + m) +
           0.00208 * e * e * sin(2 * m) - 0.00111 * sin(mp - 2 * f) - 0.00057 * sin(mp + 2 * f) +
           0.00056 * e * sin(2 * mp + m) - 0.00042 * sin(3 * mp) + 0.00042 * e * sin(m + 2 * f) +
           0.00038 * e * sin(m - 2 * f) - 0.00024 * e * sin(2 * mp - m) - 0.00017 * sin(omega) -
           0.00007 * sin(mp + 2 * m) + 0.00004 * sin(2 * mp - 2 * f) + 0.00004 * sin(3 * m) +
           0.00003 * sin(mp + m - 2 * f) + 0.00003 * sin(2 * mp + 2 * f) -
           0.00003 * sin(mp + m + 2 * f) + 0.00003 * sin(mp - m + 2 * f) -
           0.00002 * sin(mp - m - 2 * f) - 0.00002 * sin(3 * mp + m) + 0.00002 * sin(4 * mp);
    // The planetary arguments.
    struct Planetary {
        double base, rate, coefficient;
    };
    static constexpr Planetary kPlanetary[] = {
        {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
        {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
        {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
        {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
        {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
    };
    for (size_t i = 0; i < std::size(kPlanetary); ++i) {
        double argument = kPlanetary[i].base + kPlanetary[i].rate * k;
        // Only the first argument has a quadratic part, so that row must stay at index 0 of the
        // table.
        if (i == 0) argument -= 0.009173 * t2;
        jde += kPlanetary[i].coefficient * sin(argument * kDegree);
    }
    return jde;
}

// Rounds on the mean lunation alone, without the periodic terms. Jde 2451545.0 lies 5.1 days
// before the mean moon of k = 0, a quotient of -0.17, and so gives 0. Close to the midpoint
// between two new moons the mean spacing decides, so a caller that needs the moon before or after
// a day must compare NewMoonJde itself.
int LunationNear(double jde) {
    return static_cast<int>(std::lround((jde - 2451550.09766) / 29.530588861));
}

QDate JapanDayOf(double jde) {
    // Subtracting the difference turns TT into UT, and 9/24 moves it to Japan time. Julian days
    // begin at noon, so 0.5 is added before the floor to change the date at midnight: 2451545.125
    // UT is 15:00, becomes 2451546.0 and so falls on the next Japanese day.
    const double jdJapan = jde - DeltaTDays(jde) + 9.0 / 24.0;
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(jdJapan + 0.5)));
}

double JapanMidnightJde(const QDate& day) {
    // The day number names noon, so half a day leads back to midnight and 9/24 from Japan time to
    // UT: day 2451545 starts at 2451544.125 UT. The TT difference is added last, the reverse of
    // JapanDayOf.
    const double jd = static_cast<double>(day.toJulianDay()) - 0.5 - 9.0 / 24.0;
    return jd + DeltaTDays(jd);
}

}  // namespace schedule::astro
