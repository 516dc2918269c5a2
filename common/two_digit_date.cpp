/*
 * Writes dates and times as fixed-width text with two-digit years and reads them back. Writing
 * drops the century and FullYear puts it back, so only years 1969 to 2068 survive the round trip.
 */
#include "common/two_digit_date.h"

namespace twodigit {
namespace {

QString Two(int n) {
    // The remainder cuts a year to its last two digits: 2005 gives 5, padded to 05.
    return QString::number(n % 100).rightJustified(2, QLatin1Char('0'));
}

std::optional<int> TwoDigits(QStringView text, qsizetype at) {
    if (at + 2 > text.size()) return std::nullopt;
    const QChar a = text[at], b = text[at + 1];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return std::nullopt;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

}  // namespace

int FullYear(int twoDigitYear) {
    return twoDigitYear >= 69 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

QString StampText(const QDateTime& when) {
    return DateText(when.date()) + u' ' + Two(when.time().hour()) + u':' +
           Two(when.time().minute());
}

QString DateText(const QDate& day) {
    return Two(day.year()) + u'/' + Two(day.month()) + u'/' + Two(day.day());
}

QString CompactDateText(const QDate& day) {
    return Two(day.year()) + Two(day.month()) + Two(day.day());
}

std::optional<QDate> ParseDateText(QStringView text) {
    // The length is tested first because the indexing after it needs all eight characters.
    if (text.size() != 8 || text[2] != u'/' || text[5] != u'/') return std::nullopt;
    const auto y = TwoDigits(text, 0), m = TwoDigits(text, 3), d = TwoDigits(text, 6);
    if (!y || !m || !d) return std::nullopt;
    // Month and day ranges are left to QDate: 96/02/30 has the right digits but is not a valid
    // day.
    const QDate day(FullYear(*y), *m, *d);
    if (!day.isValid()) return std::nullopt;
    return day;
}

std::optional<QDateTime> ParseStampText(QStringView text) {
    if (text.size() != 14 || text[8] != u' ' || text[11] != u':') return std::nullopt;
    const auto day = ParseDateText(text.left(8));
    const auto h = TwoDigits(text, 9), n = TwoDigits(text, 12);
    if (!day || !h || !n || *h > 23 || *n > 59) return std::nullopt;
    return QDateTime(*day, QTime(*h, *n));
}

}  // namespace twodigit
