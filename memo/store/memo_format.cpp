/*
 * Recognises, splits and builds header lines of the form "[title] stamp", and derives the names of
 * a memo file's copies and temporary file. IsHeaderLine and IsHeaderLineBytes apply one rule to
 * text and to raw bytes, so a change to either belongs in both. ComposeHeader fixes the layout for
 * new headers and for MatchesExact alike.
 */
#include "memo/store/memo_format.h"

#include <QFileInfo>

#include "common/codepage.h"
#include "common/two_digit_date.h"

namespace memo {

bool IsHeaderLine(QStringView line) {
    if (line.isEmpty() || line[0] != u'[') return false;
    const QStringView rest = line.mid(1);
    // The three marks may stand in any order and even inside the title, so "[a/b:c] x" counts as a
    // header.
    return rest.contains(u'/') && rest.contains(u"] ") && rest.contains(u':');
}

std::optional<HeaderLikeLine> FindHeaderLikeLine(QStringView body) {
    int number = 1;
    qsizetype start = 0;
    while (start <= body.size()) {
        qsizetype end = start;
        while (end < body.size() && body[end] != u'\r' && body[end] != u'\n') ++end;
        const QStringView line = body.mid(start, end - start);
        if (IsHeaderLine(line)) return HeaderLikeLine{number, line.toString()};
        if (end >= body.size()) break;
        start =
            end + (body[end] == u'\r' && end + 1 < body.size() && body[end + 1] == u'\n' ? 2 : 1);
        ++number;
    }
    return std::nullopt;
}

bool IsHeaderLineBytes(QByteArrayView line) {
    // "/", ":" and " " never occur as the second byte of a double-byte
    // character, so they can be tested on bytes. "]" can: it stands alone
    // when the byte before it cannot begin a double-byte character; only
    // otherwise does the line have to be decoded to tell. One pass over the
    // bytes, as readers test every line that begins with "[".
    const char* p = line.data();
    const qsizetype n = line.size();
    if (n == 0 || p[0] != '[') return false;
    bool slash = false, colon = false;
    qsizetype close = -1;  // the first "] " after the "["
    for (qsizetype i = 1; i < n; ++i) {
        const char c = p[i];
        if (c == '/') {
            slash = true;
        } else if (c == ':') {
            colon = true;
        } else if (c == ']' && close < 0 && i + 1 < n && p[i + 1] == ' ') {
            close = i;
        }
    }
    if (!slash || !colon || close < 0) return false;
    // close is at least 1, so the index is valid. A byte in the lead range may itself be the
    // second half of a character, so it only raises doubt, which decoding settles.
    if (!cp932::IsLeadByte(static_cast<unsigned char>(p[close - 1]))) return true;
    return IsHeaderLine(cp932::Decode(line));
}

QByteArray StampProbe(QStringView stamp) {
    QByteArray probe;
    for (const QChar c : stamp) {
        // Characters below "@" are single bytes that never occur as a second byte, so the probe
        // can be searched for in undecoded text. One character outside that range makes the whole
        // result empty, as does an empty stamp.
        if (c.unicode() >= u'@') return {};
        probe += char(c.unicode());
    }
    return probe;
}

// The first character is dropped unchecked, so the line should begin with "[". Without a "]" the
// rest is all title and the stamp stays empty.
HeaderParts SplitHeader(QStringView line) {
    HeaderParts parts;
    const qsizetype close = line.indexOf(u']');
    if (close < 0) {
        parts.title = line.mid(1).toString();
        return parts;
    }
    parts.title = line.mid(1, close - 1).toString();
    // Skips "]" and the character after it; a line ending right at "]" fails the test and leaves
    // the stamp empty.
    if (close + 2 <= line.size()) parts.stamp = line.mid(close + 2).toString();
    return parts;
}

QString ComposeHeader(const QString& title, const QString& stamp) {
    return u'[' + title + QStringLiteral("] ") + stamp;
}

QString ComposeNewHeader(const QString& title, const QDateTime& now) {
    return ComposeHeader(title, twodigit::StampText(now));
}

bool MatchesExact(QStringView line, const QString& title, const QString& stamp) {
    // A prefix test, so text after the stamp does not prevent a match.
    return line.startsWith(ComposeHeader(title, stamp));
}

bool MatchesLoose(QStringView line, const QString& title, const QString& stamp) {
    if (!line.startsWith(u'[' + title + u']')) return false;
    // Only half-width spaces are trimmed, as the stamp is compared.
    qsizetype from = 0, to = stamp.size();
    while (from < to && stamp[from] == u' ') ++from;
    while (to > from && stamp[to - 1] == u' ') --to;
    // The stamp may stand anywhere in the line. One made only of spaces trims to nothing, and then
    // the title alone decides.
    return line.contains(QStringView(stamp).mid(from, to - from));
}

bool IsFixedStamp(QStringView stamp) {
    // The size test keeps index 5 in range. Only the two separators are checked, so "01/02:"
    // passes.
    return stamp.size() >= 6 && stamp[2] == u'/' && stamp[5] == u':';
}

namespace {
QString ReplaceLastThree(const QString& path, const QString& with) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype nameStart = slash + 1;
    // Replaces three characters, whatever the extension, but never reaches into the folder:
    // "/m/KANVO.TXT" becomes "/m/KANVO.BAK", while the short "/m/ab" becomes "/m/BAK".
    const qsizetype keep = std::max<qsizetype>(nameStart, path.size() - 3);
    return path.left(keep) + with;
}
}  // namespace

QString UndoCopyName(const QString& memoFile) {
    return ReplaceLastThree(memoFile, QStringLiteral("$_$"));
}

QString InitialCopyName(const QString& memoFile) {
    return ReplaceLastThree(memoFile, QStringLiteral("BAK"));
}

QString TempFileName(const QString& memoFile) {
    const qsizetype slash = memoFile.lastIndexOf(u'/');
    // Without a slash the folder part is empty and the name is relative. Memo files in one folder
    // share this name.
    return memoFile.left(slash + 1) + QStringLiteral("Kanvo.$$$");
}

}  // namespace memo
