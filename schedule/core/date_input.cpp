/*
 * Trims typed text and parses it with ParseDateWord, whose refusal is passed on as an empty
 * optional.
 */
#include "schedule/core/date_input.h"

#include "common/schedule/date_word.h"
#include "common/two_digit_date.h"

namespace schedule {

std::optional<QDate> ParseCommandLineDate(const QString& commandLine, int referenceYear) {
    return ParseDateWord(commandLine.trimmed(), referenceYear);
}

std::optional<QString> StepDateText(const QString& dateText, int days, int referenceYear) {
    const auto day = ParseDateWord(dateText.trimmed(), referenceYear);
    if (!day) return std::nullopt;
    // Stepping carries over: 24/12/31 plus 1 gives 25/01/01.
    return twodigit::DateText(day->addDays(days));
}

}  // namespace schedule
