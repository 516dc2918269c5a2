#include "memo/hyper/core/record_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace hyper {

namespace {

// Digits and decimal exponent of a positive float in scientific notation
// ("1.2345e+03" -> "12345", 3); precision < 0 asks for the shortest form
// that reads back to the same float.
void Scientific(float value, int precision, std::string* digits, int* exponent) {
    char buffer[64];
    const std::to_chars_result r =
        precision < 0
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                            precision);
    const std::string text(buffer, r.ptr);
    const std::size_t e = text.find('e');
    digits->clear();
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits->push_back(text[i]);
    }
    while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
    *exponent = std::stoi(text.substr(e + 1));
}

}  // namespace

QString RecordNumberText(double value) {
    if (!std::isfinite(value)) value = 0;
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    const float single = float(std::clamp(value, -kFloatMax, kFloatMax));
    if (single == 0) return QStringLiteral(" 0");
    std::string digits;
    int exponent = 0;
    Scientific(std::fabs(single), -1, &digits, &exponent);
    if (digits.size() > 7) Scientific(std::fabs(single), 6, &digits, &exponent);

    // value = d.ddd x 10^exponent, written out without an exponent.
    const int count = int(digits.size());
    std::string fixed;
    if (exponent >= count - 1) {
        fixed = digits + std::string(std::size_t(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        fixed = digits.substr(0, std::size_t(exponent + 1)) + '.' +
                digits.substr(std::size_t(exponent + 1));
    } else {
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return QLatin1Char(single < 0 ? '-' : ' ') + QString::fromLatin1(fixed);
}

namespace {

struct NumberScan {
    qsizetype begin = 0;  // first character of the number (its sign)
    qsizetype end = 0;
    bool anyDigit = false;
};

NumberScan ScanNumber(QStringView field) {
    NumberScan scan;
    qsizetype i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t')) ++i;
    scan.begin = i;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) ++i;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) scan.anyDigit = true;
    if (i < field.size() && field[i] == u'.') {
        for (++i; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
            scan.anyDigit = true;
        }
    }
    scan.end = i;
    return scan;
}

}  // namespace

double RecordNumber(QStringView field) {
    const NumberScan scan = ScanNumber(field);
    if (!scan.anyDigit) return 0;
    // Digits past double precision change nothing; a field of a million
    // digits is cut so it costs no more than a short one.
    std::string text;
    qsizetype whole = 0;
    bool fraction = false;
    for (qsizetype i = scan.begin; i < scan.end; ++i) {
        const char c = char(field[i].unicode());
        if (c == '.') fraction = true;
        if (c >= '0' && c <= '9' && !fraction && (whole > 0 || c != '0')) ++whole;
        if (whole > 12) break;
        if (fraction && text.size() > 80) break;  // the smallest float needs 52
        text.push_back(c);
    }
    const bool negative = text[0] == '-';
    if (whole > 12) return negative ? -kMaxRecordNumber : kMaxRecordNumber;
    const char* first = text.data() + ((text[0] == '-' || text[0] == '+') ? 1 : 0);
    double magnitude = 0;
    std::from_chars(first, text.data() + text.size(), magnitude);
    magnitude = std::min(magnitude, kMaxRecordNumber);
    const double value = double(float(negative ? -magnitude : magnitude));
    return value == 0 ? 0 : value;  // no -0
}

QString RecordColourText(quint32 colour) {
    return QString::number(colour, 16).toUpper();
}

quint32 RecordColour(QStringView field) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ') ++i;
    // Leading zeros carry no value, so they do not count among the eight
    // digits a 32-bit colour has room for.
    while (i < field.size() && field[i] == u'0') ++i;
    quint32 value = 0;
    for (int digits = 0; i < field.size() && digits < 8; ++i, ++digits) {
        const char16_t c = field[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
        if (d < 0) break;
        value = value * 16 + quint32(d);
    }
    return value;
}

}  // namespace hyper
