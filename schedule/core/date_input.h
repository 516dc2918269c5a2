#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Dates typed or passed by the user: the command line and the date box of
// the add dialog. Both accept the date words of ParseDateWord (YY/MM/DD,
// Y/M/D, YYYY/MM/DD, M/D, with "/" or "-"); a word without a year takes the
// given reference year.
namespace schedule {

// The whole command line (trimmed) as a date; anything else, times included,
// counts as no date.
std::optional<QDate> ParseCommandLineDate(const QString& commandLine, int referenceYear);

// The date box's "▲"/"▼": the date it holds plus days, as "YY/MM/DD";
// nothing when the text is not a date.
std::optional<QString> StepDateText(const QString& dateText, int days, int referenceYear);

}  // namespace schedule
