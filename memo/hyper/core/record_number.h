#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The number and colour fields of a hyper memo record.
namespace hyper {

// A read number saturates here, so the window's twips arithmetic on it
// cannot overflow.
inline constexpr double kMaxRecordNumber = 1e9;

// The value as single precision, in its shortest decimal form of at most
// seven significant digits, never with an exponent (the reader takes only
// digits and one "."): one leading space when not negative, "-" otherwise.
// 4275 -> " 4275", 13.5 -> " 13.5", 123456789 -> " 123456800", -0 -> " 0".
QString RecordNumberText(double value);

// The number at the start of a field: spaces skipped, an optional sign,
// digits and one optional "."; whatever follows ("BU" style letters) is
// ignored and a field without a number reads as 0. Rounded to single
// precision and saturated at +-kMaxRecordNumber.
double RecordNumber(QStringView field);

// 0x00BBGGRR as upper-case hexadecimal without prefix or leading zeros:
// "FF0000" blue, "FF" red, "0" black, "80000008" a system colour.
QString RecordColourText(quint32 colour);

// The hexadecimal digits at the start of a field (spaces skipped, then
// leading zeros, then at most eight digits: a 32-bit value); 0 when there
// are none.
quint32 RecordColour(QStringView field);

}  // namespace hyper
