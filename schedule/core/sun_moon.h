#pragma once

#include <QDate>

// Just enough astronomy for the Japanese lunisolar calendar and the equinox
// holidays: the sun's apparent longitude, true new moons and the Japanese
// civil day (135°E, UT+9) an instant falls on. Times are Julian Ephemeris
// Days (TT); the difference to UT comes from DeltaTSeconds. Accurate to about
// a minute for 1900-2100, which only matters for events close to midnight.
namespace schedule::astro {

// TT - UT in seconds for a (fractional) year, polynomial fits that cover
// 1900-2150.
double DeltaTSeconds(double year);

// The sun's apparent geocentric longitude in degrees [0, 360) at jde: the
// Earth's heliocentric longitude from the truncated planetary series, turned
// geocentric, with nutation in longitude and aberration.
double SunApparentLongitude(double jde);

// The instant (JDE) near approxJde at which the sun's apparent longitude is
// targetDegrees. approxJde must lie within about a month of it.
double SunLongitudeInstant(double targetDegrees, double approxJde);

// The true new moon of lunation k (k = 0 is the new moon of 6 January 2000;
// negative before), as JDE, from the mean lunation and its periodic terms.
double NewMoonJde(int k);
// The lunation number whose new moon is nearest to jde.
int LunationNear(double jde);

// The Japanese civil date (UT+9) on which the instant jde falls.
QDate JapanDayOf(double jde);
// The JDE of 0:00 Japan time at the start of day.
double JapanMidnightJde(const QDate& day);

}  // namespace schedule::astro
