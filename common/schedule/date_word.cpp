/*
 * Recognises schedule words as dates or times and brings dates to a fixed-width form: DD, MM/DD or
 * YY/MM/DD. Normalising pads by length and separator position without checking that the day
 * exists; MatchesDay then compares the padded text with the text DateWordOf makes for a day.
 * ParseDateWord and IsTimeWord are the strict side, which checks digits and ranges. The padding
 * rule exists twice, in Normalize and in NormalizeDateWordInto, and a change to one must be made
 * in the other.
 */
#include "common/schedule/date_word.h"

#include "common/two_digit_date.h"

namespace schedule {
namespace {

// Looks at the length alone, so it is meaningful only after padding: "5" has length 1 and no form,
// but "05" is Monthly.
DateForm FormOfLength(qsizetype n) {
    switch (n) {
        case 2:
            return DateForm::Monthly;
        case 5:
            return DateForm::Yearly;
        case 8:
            return DateForm::OneTime;
        default:
            return DateForm::None;
    }
}

// The rule on any string type; Text is QString or QByteArray.
template <typename Text, typename Char>
Text Normalize(const Text& d, Char slash, Char dash, Char zero) {
    // The length tells which parts lack a digit: "1/2" becomes "01/02" and "24/1/2" becomes
    // "24/01/02". Lengths 4 and 7 are ambiguous, so the slash decides: "1/23" becomes "01/23" but
    // "12/3" becomes "12/03"; "24/1/23" becomes "24/01/23" but "24/12/3" becomes "24/12/03".
    const qsizetype n = d.size();
    Text out;
    switch (n) {
        case 8:
            out = d;
            if (out[2] == dash) out[2] = slash;
            if (out[5] == dash) out[5] = slash;
            return out;
        case 1:
            return Text(1, zero) + d;
        case 3:
            return Text(1, zero) + d.left(2) + zero + d.right(1);
        case 4:
            if (d.indexOf(slash) == 1) return Text(1, zero) + d;
            return d.left(3) + zero + d.right(1);
        case 6:
            return d.left(3) + zero + d.mid(3, 2) + zero + d.right(1);
        case 7:
            if (d.indexOf(slash, 3) == 4) return d.left(3) + zero + d.mid(3);
            return d.left(6) + zero + d.right(1);
        default:
            return d;
    }
}

QString Two(int n) {
    // The second modulo keeps negative years in range: -1 gives 99, and 2024 gives 24.
    n = ((n % 100) + 100) % 100;
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Digits only, 1 to maxLength of them; the value, or -1.
int Number(QStringView part, qsizetype minLength, qsizetype maxLength) {
    // Callers allow at most 4 digits, so the int below cannot overflow. An empty part fails the
    // minimum length.
    if (part.size() < minLength || part.size() > maxLength) return -1;
    int value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Splits at "/" and "-" (which may be mixed); at most three parts.
int SplitDateParts(QStringView word, QStringView parts[3]) {
    int count = 0;
    qsizetype start = 0;
    // Runs one step past the last character so that the final part is closed as well. Empty parts
    // are kept for Number to refuse, and a fourth part makes the result 0, which ParseDateWord
    // rejects.
    for (qsizetype i = 0; i <= word.size(); ++i) {
        if (i == word.size() || word[i] == u'/' || word[i] == u'-') {
            if (count == 3) return 0;
            parts[count++] = word.mid(start, i - start);
            start = i + 1;
        }
    }
    return count;
}

constexpr int kLeapYear = 2000;

}  // namespace

// A word of 0 or more than 8 characters comes back unchanged with form None.
NormalizedDate NormalizeDatePart(QStringView word) {
    const QString normalized = Normalize(word.toString(), QChar(u'/'), QChar(u'-'), QChar(u'0'));
    return {normalized, FormOfLength(normalized.size())};
}

// Fills out without a terminating zero; only the first *length characters are valid. The buffer of
// 8 is enough because padding turns lengths 1 to 8 into 2, 5 or 8.
DateForm NormalizeDateWordInto(QByteArrayView word, char (&out)[8], int* length) {
    *length = 0;
    const qsizetype n = word.size();
    if (n == 0 || n > 8) return DateForm::None;
    const char* d = word.data();
    for (qsizetype i = 0; i < n; ++i) {
        // A non-ASCII character takes several bytes in UTF-8, so byte positions would no longer be
        // character positions.
        if (static_cast<unsigned char>(d[i]) >= 0x80) return DateForm::None;
    }
    // The same steps as Normalize, spelled out on a fixed buffer.
    int k = 0;
    auto put = [&](char c) { out[k++] = c; };
    switch (n) {
        case 1:
            put('0');
            put(d[0]);
            break;
        case 3:
            put('0');
            put(d[0]);
            put(d[1]);
            put('0');
            put(d[2]);
            break;
        case 4:
            // The test on d[0] mirrors Normalize, where the first slash must be at index 1: a word
            // starting with "/" takes the other branch.
            if (d[0] != '/' && d[1] == '/') {
                put('0');
                for (int i = 0; i < 4; ++i) put(d[i]);
            } else {
                for (int i = 0; i < 3; ++i) put(d[i]);
                put('0');
                put(d[3]);
            }
            break;
        case 6:
            for (int i = 0; i < 3; ++i) put(d[i]);
            put('0');
            put(d[3]);
            put(d[4]);
            put('0');
            put(d[5]);
            break;
        case 7:
            // Same as indexOf from 3 being 4: a slash already at index 3 rules this branch out.
            if (d[3] != '/' && d[4] == '/') {
                for (int i = 0; i < 3; ++i) put(d[i]);
                put('0');
                for (int i = 3; i < 7; ++i) put(d[i]);
            } else {
                for (int i = 0; i < 6; ++i) put(d[i]);
                put('0');
                put(d[6]);
            }
            break;
        default:  // 2, 5 and 8 keep their characters
            for (qsizetype i = 0; i < n; ++i) put(d[i]);
            if (n == 8) {
                if (out[2] == '-') out[2] = '/';
                if (out[5] == '-') out[5] = '/';
            }
            break;
    }
    *length = k;
    return FormOfLength(k);
}

NormalizedDate NormalizeDatePartBytes(QByteArrayView word) {
    char buffer[8];
    int length = 0;
    const DateForm form = NormalizeDateWordInto(word, buffer, &length);
    // Unlike NormalizeDatePart, a word without a form is not handed back.
    if (form == DateForm::None) return {};
    return {QString::fromLatin1(buffer, length), form};
}

// For 5 March 2024 the forms give "24/03/05", "03/05" and "05". The century is lost.
QString DateWordOf(const QDate& day, DateForm form) {
    switch (form) {
        case DateForm::OneTime:
            return Two(day.year()) + u'/' + Two(day.month()) + u'/' + Two(day.day());
        case DateForm::Yearly:
            return Two(day.month()) + u'/' + Two(day.day());
        case DateForm::Monthly:
            return Two(day.day());
        case DateForm::None:
            break;
    }
    return {};
}

// Compares text, so "24/03/05" matches that day in 1924 as well as in 2024, and a Monthly "31"
// matches nothing in a 30-day month.
bool MatchesDay(const NormalizedDate& date, const QDate& day) {
    if (date.form == DateForm::None || !day.isValid()) return false;
    return date.word == DateWordOf(day, date.form);
}

// Two parts are month and day in the year given; three are year, month and day. A lone number such
// as "15" is no date here, although normalising calls it Monthly.
std::optional<QDate> ParseDateWord(QStringView word, int yearForMonthDay) {
    QStringView parts[3];
    const int count = SplitDateParts(word, parts);
    if (count == 2) {
        const int m = Number(parts[0], 1, 2), d = Number(parts[1], 1, 2);
        if (m < 1 || d < 1) return std::nullopt;
        const QDate day(yearForMonthDay, m, d);
        if (!day.isValid()) return std::nullopt;
        return day;
    }
    if (count != 3) return std::nullopt;
    int year = -1;
    // Four digits are taken as they stand, from 1000 up; one or two go through twodigit::FullYear.
    // Three digits fail in Number.
    if (parts[0].size() == 4) {
        year = Number(parts[0], 4, 4);
        if (year < 1000) return std::nullopt;
    } else {
        year = Number(parts[0], 1, 2);
        if (year < 0) return std::nullopt;
        year = twodigit::FullYear(year);
    }
    const int m = Number(parts[1], 1, 2), d = Number(parts[2], 1, 2);
    if (m < 1 || d < 1) return std::nullopt;
    const QDate day(year, m, d);
    if (!day.isValid()) return std::nullopt;
    return day;
}

// Accepts H:MM or H:MM:SS with one or two hour digits but exactly two for the rest: "9:05" passes,
// "9:5" and "24:00" do not.
bool IsTimeWord(QStringView word) {
    const qsizetype first = word.indexOf(u':');
    if (first < 0) return false;
    const qsizetype second = word.indexOf(u':', first + 1);
    const int h = Number(word.left(first), 1, 2);
    const QStringView rest = word.mid(first + 1);
    if (h < 0 || h > 23) return false;
    if (second < 0) {
        const int n = Number(rest, 2, 2);
        return n >= 0 && n <= 59;
    }
    const int n = Number(word.mid(first + 1, second - first - 1), 2, 2);
    // A third colon would land in this part and fail as a non-digit.
    const int s = Number(word.mid(second + 1), 2, 2);
    return n >= 0 && n <= 59 && s >= 0 && s <= 59;
}

bool IsDateWord(QStringView word) {
    // M/D counts when the day exists in some year, so 2/29 is checked in a leap year.
    return ParseDateWord(word, kLeapYear).has_value() || IsTimeWord(word);
}

}  // namespace schedule
