#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/atomic_file.h"
#include "common/line_reader.h"

// HOZU.DAT: where it is, reading it whole, appending to it and rewriting it.
// Lines keep their original bytes; only new or changed text is encoded.
// Appends and rewrites hold the ScheduleLock; rewrites replace the file
// atomically through "Hozu.$$$" in the same folder.
namespace schedule {

inline constexpr char kScheduleFileName[] = "HOZU.DAT";
inline constexpr char kScheduleTempName[] = "Hozu.$$$";
inline constexpr char kScheduleArchiveName[] = "Hozu.DON";

// HOZU.DAT in the program directory; an existing file of that name in any
// case (hozu.dat) is used as it is.
QString ScheduleFilePath(const QString& programDir);
// "Hozu.$$$" beside the schedule file.
QString ScheduleTempPath(const QString& scheduleFile);
// "Hozu.DON" beside the schedule file (an existing one in any case).
QString ScheduleArchivePath(const QString& scheduleFile);

// How a stored line ended. A line nobody changes goes back with its own end,
// so a lone LF or CR that some other editor left inside what the user sees
// as one line is not turned into a line break of its own.
enum class LineEnd : quint8 { None, CrLf, Lf, Cr };

// The whole file as stored lines (without their ends, CR LF / LF / CR).
struct ScheduleLines {
    QList<QByteArray> raw;
    QList<LineEnd> ends;  // one per line; None only on a last line without an end
    bool exists = false;  // a missing file is no error: it has no lines
    FileError error;      // step "read" when the file exists but cannot be read

    qsizetype size() const { return raw.size(); }
    QString Text(qsizetype i) const;  // lossless decode of line i
    // Line i as stored, its own end included (CR LF for a last line without one).
    QByteArray Stored(qsizetype i) const;
};
// The bytes of a line end; CR LF stands in for None.
QByteArrayView LineEndBytes(LineEnd end);
ScheduleLines ReadScheduleLines(const QString& scheduleFile);
// The same over the file's content already in memory.
ScheduleLines ReadScheduleLines(LineReader::InMemory, QByteArrayView content);

// Creates an empty file when none exists (the view does this before it reads).
// A failure has step "create".
FileError EnsureScheduleFile(const QString& scheduleFile);

// Appends whole lines, each ending in CR LF, creating the file when missing,
// under the ScheduleLock; when the lock cannot be taken (held too long, or
// no lock file can be made) nothing is written: step FileStep::Lock.
// When the file's last line has no line end, one is added first so the new
// line stays a line of its own. Text that code page 932 cannot hold is not
// written: the result is an error with step FileStep::Encode naming the characters,
// and the file is unchanged. A read-only file (CheckWritable) is not
// appended to either: step FileStep::ReadOnly, as a rewrite would give.
FileError AppendScheduleLines(const QString& scheduleFile, const QStringList& lines);

// Appends stored lines, each with its own end (see ScheduleLines::Stored), to
// any file, with the same care for a missing last line end, and takes no
// lock: for the archive,
// written while a rewrite already holds the lock. *sizeBefore receives the
// file's length before the append, so a failed clean-up can cut it back.
// When a write fails, the file is cut back to that length.
FileError AppendStoredLines(const QString& file, const QList<QByteArray>& lines,
                            qint64* sizeBefore = nullptr);

// The new content of a rewrite. New lines end in CR LF; stored lines keep
// their own ends.
class ScheduleLock;

class ScheduleWriter {
public:
    // With the rewrite's lock, which each line written keeps fresh.
    explicit ScheduleWriter(AtomicFile* out, ScheduleLock* lock = nullptr)
        : out_(out), lock_(lock) {}
    // Line i of the file as it was read, byte for byte with its own end.
    bool PutStored(const ScheduleLines& lines, qsizetype i) {
        return PutStored(lines.raw[i], lines.ends[i]);
    }
    bool PutStored(QByteArrayView line, LineEnd end);
    // Bytes of a new or changed line, followed by CR LF.
    bool PutRaw(QByteArrayView line) { return PutStored(line, LineEnd::CrLf); }
    // New text, encoded: each piece between its line breaks (CR LF, LF, CR)
    // is written as a line, so a text that ends in a line break ends with an
    // empty line.
    bool PutText(const QString& text);

private:
    AtomicFile* out_;
    ScheduleLock* lock_;
    bool endsInCr_ = false;  // the last line written ended in a lone CR
};

// The pattern of every rewrite: takes the lock, reads HOZU.DAT as it is now,
// lets the pass write the new content to "Hozu.$$$", and replaces HOZU.DAT
// only when the pass returns true and every step succeeded. Otherwise
// HOZU.DAT stays byte-identical and "Hozu.$$$" is removed. A pass that
// returns false without a write failure gives an error with step FileStep::Abandoned.
// The pass runs while the lock is held, so it must not append to the file.
using RewritePass = std::function<bool(const ScheduleLines& current, ScheduleWriter& out)>;
FileError RewriteScheduleFile(const QString& scheduleFile, const RewritePass& pass);

// The characters of a text that code page 932 cannot hold, each once (empty
// when the text can be written).
QString UnwritableCharacters(const QString& text);

}  // namespace schedule
