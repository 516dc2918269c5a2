/*
 * Builds the text lines of a new schedule entry and appends them to the schedule file. The date
 * and schedule text form the first line, and a note is split at its line breaks into the lines
 * that follow. Incomplete input is turned away before the file is touched.
 */
#include "schedule/core/entry_add.h"

#include "common/schedule/entry_line.h"
#include "common/schedule/schedule_file.h"

namespace schedule {
namespace {

bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
}

// Each break closes a line and the rest after the last break is added even when empty, so
// "a\r\nb\n" gives "a", "b" and "".
QStringList SplitNote(const QString& note) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < note.size(); ++i) {
        if (!IsLineBreak(note[i])) continue;
        lines << note.mid(start, i - start);
        // CR LF counts as one break; without this step each pair would put an extra empty line
        // into the note.
        if (note[i] == u'\r' && i + 1 < note.size() && note[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines << note.mid(start);
    return lines;
}

}  // namespace

QString FirstLineOf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) return text.left(i);
    }
    return text;
}

bool NewEntryIsComplete(const QString& dateText, const QString& scheduleText) {
    return !dateText.isEmpty() && !scheduleText.isEmpty();
}

QStringList NewEntryLines(const QString& dateText, const QString& scheduleText,
                          const QString& note) {
    // The entry must stay one line; a line break that reached the schedule
    // text (pasted) becomes a space rather than a stray line or lost text.
    QString text = scheduleText;
    // Works on a copy, character by character, so a pasted CR LF becomes two spaces.
    for (QChar& c : text) {
        if (IsLineBreak(c)) c = u' ';
    }
    if (note.isEmpty()) return {dateText + u' ' + text};
    // The mark goes on the entry line only when note lines follow it.
    QStringList lines{dateText + u' ' + text + QString::fromUtf16(kNoteMark)};
    lines << SplitNote(note);
    return lines;
}

FileError AddScheduleEntry(const QString& scheduleFile, const QString& dateText,
                           const QString& scheduleText, const QString& note) {
    if (!NewEntryIsComplete(dateText, scheduleText)) {
        return FileError::Of(scheduleFile, FileStep::Empty,
                             QStringLiteral("date or schedule text is empty"));
    }
    return AppendScheduleLines(scheduleFile, NewEntryLines(dateText, scheduleText, note));
}

}  // namespace schedule
