#pragma once

#include <QString>
#include <QStringView>

// Where auto-dial finds the number it offers, and what a selection dials.
namespace special {

// The characters a telephone number is made of: half-width digits, "-",
// "(" and ")". Full-width digits are not among them.
bool IsNumberCharacter(QChar c);

// The longest number taken after the telephone mark.
inline constexpr int kMarkedNumberMaxLength = 15;

// The number a body offers for dialling: the run of number characters after
// the first "℡" (one half-width blank after the mark skipped, at most 15
// characters); without the mark, the number that ends in the first separator
// ("-", or ")" once no "-" is left) followed by exactly four digits and then
// neither a digit nor "-" (or the end), taken back to the first character
// that is not a number character. Empty when there is none.
QString FindPhoneNumber(QStringView body);

// What a selection dials: the selection without its trailing half-width
// blanks, nothing else removed or tested. Empty for a selection of blanks only.
QString SelectionNumber(QStringView selection);

}  // namespace special
