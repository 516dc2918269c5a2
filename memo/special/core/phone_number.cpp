/*
 * Finds the number to dial in a memo's body or in a selection. FindPhoneNumber lets the telephone
 * mark decide if there is one; otherwise it tries one separator after another with
 * QualifiesAsLastGroup and walks back from the first that fits.
 */
#include "memo/special/core/phone_number.h"

namespace special {

namespace {

constexpr QChar kTelMark = QChar(0x2121);  // ℡

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString NumberAfterMark(QStringView body, qsizetype mark) {
    qsizetype at = mark + 1;
    // Only one blank is skipped; a second one ends the run at once and the number is empty.
    if (at < body.size() && body[at] == u' ') ++at;
    qsizetype end = at;
    while (end < body.size() && end - at < kMarkedNumberMaxLength && IsNumberCharacter(body[end])) {
        ++end;
    }
    return body.mid(at, end - at).toString();
}

// A separator qualifies when exactly four digits follow it, and after them
// comes neither a digit nor "-" (or the body ends).
bool QualifiesAsLastGroup(QStringView body, qsizetype separator) {
    const qsizetype first = separator + 1;
    if (first + 4 > body.size()) return false;
    for (qsizetype i = first; i < first + 4; ++i) {
        if (!IsDigit(body[i])) return false;
    }
    const qsizetype after = first + 4;
    return after == body.size() || (!IsDigit(body[after]) && body[after] != u'-');
}

}  // namespace

bool IsNumberCharacter(QChar c) {
    return IsDigit(c) || c == u'-' || c == u'(' || c == u')';
}

QString FindPhoneNumber(QStringView body) {
    // A mark settles it: when no number follows, the result is empty and the separators are not
    // tried.
    if (const qsizetype mark = body.indexOf(kTelMark); mark >= 0) {
        return NumberAfterMark(body, mark);
    }
    qsizetype from = 0;
    while (from < body.size()) {
        qsizetype separator = body.indexOf(u'-', from);
        if (separator < 0) separator = body.indexOf(u')', from);
        if (separator < 0) return {};
        if (QualifiesAsLastGroup(body, separator)) {
            // In "03-1234-5678" the "-" at 2 fails because another "-" follows 1234; the one at 7
            // fits, start goes back to 0 and 7 + 5 - 0 = 12 characters are taken.
            qsizetype start = separator;
            while (start > 0 && IsNumberCharacter(body[start - 1])) --start;
            return body.mid(start, separator + 5 - start).toString();
        }
        from = separator + 1;
    }
    return {};
}

QString SelectionNumber(QStringView selection) {
    qsizetype end = selection.size();
    while (end > 0 && selection[end - 1] == u' ') --end;
    return selection.left(end).toString();
}

}  // namespace special
