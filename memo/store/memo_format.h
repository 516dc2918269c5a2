#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// The grammar of a memo file: header lines "[" title "] " stamp, each
// followed by its body lines.
namespace memo {

// A header line starts with "[" and has "/", "] " and ":" after that.
bool IsHeaderLine(QStringView line);
// The same test on a stored line; it decodes only the rare line whose "] "
// follows a byte that may begin a double-byte character.
bool IsHeaderLineBytes(QByteArrayView line);

// The first body line that would read as a header line the next time the
// file is read, and so split its memo in two; lines end in CR LF, LF or CR.
struct HeaderLikeLine {
    int number = 0;  // 1-based among the body's lines
    QString text;
};
std::optional<HeaderLikeLine> FindHeaderLikeLine(QStringView body);

// Bytes that a stored line must hold for its text to hold stamp: the stamp
// itself when all its characters are ASCII below "@" (such bytes never
// stand inside a double-byte character, and no double-byte character
// decodes to them). Empty when only the decoded line can tell.
QByteArray StampProbe(QStringView stamp);

struct HeaderParts {
    QString title;
    QString stamp;
};
// Title = up to the first "]"; the "]" and the character after it are
// skipped; the rest is the stamp.
HeaderParts SplitHeader(QStringView line);

// "[" title "] " stamp.
QString ComposeHeader(const QString& title, const QString& stamp);
// A new memo's header stamped with the given time (" yy/mm/dd hh:nn").
QString ComposeNewHeader(const QString& title, const QDateTime& now);

// Exact match: the line begins with "[" title "] " stamp.
bool MatchesExact(QStringView line, const QString& title, const QString& stamp);
// Loose match: the line begins with "[" title "]" and holds the stamp
// (half-width spaces trimmed) anywhere.
bool MatchesLoose(QStringView line, const QString& title, const QString& stamp);

// A stamp that lets the title be changed in place: "/" third and ":" sixth.
bool IsFixedStamp(QStringView stamp);

// Copy names: the last three characters of the file's name become "$_$" or
// "BAK" (memo.ab gives memo$_$); the folder part stays as given.
QString UndoCopyName(const QString& memoFile);
QString InitialCopyName(const QString& memoFile);
// The fixed temporary file "Kanvo.$$$" in the memo file's folder.
QString TempFileName(const QString& memoFile);

}  // namespace memo
