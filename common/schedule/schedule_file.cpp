#include "common/schedule/schedule_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/regular_file.h"
#include "common/schedule/schedule_lock.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#else
#include <io.h>
#endif

namespace schedule {
namespace {

// Folders carried over from Windows hold names in any case.
QString FindInFolder(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo::exists(exact)) return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + entry;
    }
    return exact;
}

QString FolderOf(const QString& file) {
    return QFileInfo(file).absolutePath() + u'/';
}

QString Reason(int err) {
    return SystemErrorText(err);
}

bool SyncFile(std::FILE* f) {
#ifndef Q_OS_WIN
    return ::fsync(fileno(f)) == 0;
#else
    return _commit(_fileno(f)) == 0;
#endif
}

void CutBack(std::FILE* f, long size) {
#ifndef Q_OS_WIN
    if (::ftruncate(fileno(f), size) != 0) return;
#else
    _chsize(_fileno(f), size);
#endif
}

}  // namespace

QString ScheduleFilePath(const QString& programDir) {
    QString folder = programDir.isEmpty() ? QStringLiteral("./") : programDir;
    if (!folder.endsWith(u'/') && !folder.endsWith(QDir::separator())) folder += u'/';
    return FindInFolder(folder, QString::fromLatin1(kScheduleFileName));
}

QString ScheduleTempPath(const QString& scheduleFile) {
    return FolderOf(scheduleFile) + QString::fromLatin1(kScheduleTempName);
}

QString ScheduleArchivePath(const QString& scheduleFile) {
    return FindInFolder(FolderOf(scheduleFile), QString::fromLatin1(kScheduleArchiveName));
}

QString ScheduleLines::Text(qsizetype i) const {
    return cp932::Decode(raw.at(i));
}

QByteArrayView LineEndBytes(LineEnd end) {
    switch (end) {
        case LineEnd::Lf:
            return "\n";
        case LineEnd::Cr:
            return "\r";
        case LineEnd::None:
        case LineEnd::CrLf:
            break;
    }
    return "\r\n";
}

QByteArray ScheduleLines::Stored(qsizetype i) const {
    QByteArray line = raw.at(i);
    line.append(LineEndBytes(ends.at(i)));
    return line;
}

namespace {
// Every line with the end it had, for rewrites that keep untouched lines.
void AppendLines(LineReader& reader, ScheduleLines* result) {
    while (reader.Next()) {
        result->raw.append(reader.Line());
        LineEnd end = LineEnd::None;
        if (reader.RawLength() - reader.LineLength() == 2) {
            end = LineEnd::CrLf;
        } else if (reader.HasLineEnd()) {
            end = reader.LineData()[reader.LineLength()] == '\n' ? LineEnd::Lf : LineEnd::Cr;
        }
        result->ends.append(end);
    }
}
}  // namespace

ScheduleLines ReadScheduleLines(const QString& scheduleFile) {
    ScheduleLines result;
    const QFileInfo info(scheduleFile);
    if (!info.exists()) return result;
    result.exists = true;
    if (info.isDir()) {
        result.error = FileError::Of(scheduleFile, FileStep::Read, Reason(EISDIR));
        return result;
    }
    errno = 0;
    LineReader reader(scheduleFile);
    if (!reader.IsOpen()) {
        result.error = FileError::Of(scheduleFile, FileStep::Read, Reason(errno));
        return result;
    }
    AppendLines(reader, &result);
    if (reader.Failed()) {
        result.raw.clear();
        result.ends.clear();
        result.error = FileError::Of(scheduleFile, FileStep::Read, Reason(EIO));
    }
    return result;
}

ScheduleLines ReadScheduleLines(LineReader::InMemory tag, QByteArrayView content) {
    ScheduleLines result;
    result.exists = true;
    LineReader reader(tag, content);
    AppendLines(reader, &result);
    return result;
}

FileError EnsureScheduleFile(const QString& scheduleFile) {
    if (QFileInfo::exists(scheduleFile)) return {};
    // "ab" creates the file without emptying one that appeared meanwhile.
    std::FILE* f = regular_file::Open(scheduleFile, "ab");
    if (!f) return FileError::Of(scheduleFile, FileStep::Create, Reason(errno));
    if (std::fclose(f) != 0) return FileError::Of(scheduleFile, FileStep::Create, Reason(errno));
    return {};
}

QString UnwritableCharacters(const QString& text) {
    return cp932::Unencodable(text);
}

namespace {

FileError AppendBytes(const QString& path, QByteArray bytes, qint64* sizeBefore) {
    std::FILE* f = regular_file::Open(path, "a+b");
    if (!f) return FileError::Of(path, FileStep::Open, Reason(errno));
    auto fail = [&](FileStep step, int err, long cutTo) {
        if (cutTo >= 0) CutBack(f, cutTo);
        std::fclose(f);
        return FileError::Of(path, step, Reason(err ? err : EIO));
    };
    if (std::fseek(f, 0, SEEK_END) != 0) return fail(FileStep::Read, errno, -1);
    const long size = std::ftell(f);
    if (size < 0) return fail(FileStep::Read, errno, -1);
    if (sizeBefore) *sizeBefore = size;
    if (size > 0) {
        // A last line without its end would swallow the first appended line.
        if (std::fseek(f, size - 1, SEEK_SET) != 0) return fail(FileStep::Read, errno, -1);
        const int last = std::fgetc(f);
        if (last == EOF) return fail(FileStep::Read, errno, -1);
        if (last != '\n' && last != '\r') bytes.prepend("\r\n");
        if (std::fseek(f, 0, SEEK_END) != 0) return fail(FileStep::Read, errno, -1);
    }
    if (std::fwrite(bytes.constData(), 1, bytes.size(), f) != static_cast<size_t>(bytes.size())) {
        return fail(FileStep::Write, errno, size);
    }
    if (std::fflush(f) != 0) return fail(FileStep::Flush, errno, size);
    if (!SyncFile(f)) return fail(FileStep::Sync, errno, size);
    if (std::fclose(f) != 0) return FileError::Of(path, FileStep::Close, Reason(errno));
    return {};
}

}  // namespace

FileError AppendScheduleLines(const QString& scheduleFile, const QStringList& lines) {
    QByteArray bytes;
    QString unwritable;
    for (const QString& line : lines) {
        bytes += cp932::Encode(line, &unwritable);
        bytes += "\r\n";
    }
    if (!unwritable.isEmpty()) {
        return FileError::Of(scheduleFile, FileStep::Encode,
                             QStringLiteral("characters that cannot be saved: ") + unwritable);
    }
    // A file the user made read-only is not added to, as it is not replaced:
    // by its permission bits too, since they bind root as well.
    if (FileError readOnly = CheckWritable(scheduleFile); !readOnly.Ok()) return readOnly;
    // An append without the lock could land inside a rewrite and be lost:
    // when the lock cannot be had, nothing is written and the caller says so.
    ScheduleLock lock(scheduleFile);
    if (!lock.Acquired()) return lock.Error();
    return AppendBytes(scheduleFile, std::move(bytes), nullptr);
}

FileError AppendStoredLines(const QString& file, const QList<QByteArray>& lines,
                            qint64* sizeBefore) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        // An empty line ending in LF right after a lone CR would merge with
        // it into one CR LF; it gets a CR LF of its own instead.
        if (line.startsWith('\n') && bytes.endsWith('\r')) bytes += '\r';
        bytes += line;
    }
    return AppendBytes(file, std::move(bytes), sizeBefore);
}

bool ScheduleWriter::PutStored(QByteArrayView line, LineEnd end) {
    if (lock_) lock_->KeepFresh();
    // Lines that were apart in the file can meet in a rewrite: an empty line
    // ending in LF after a lone CR would read back as one CR LF, so it keeps
    // its place as an empty line of its own with CR LF.
    if (line.isEmpty() && end == LineEnd::Lf && endsInCr_) end = LineEnd::CrLf;
    endsInCr_ = end == LineEnd::Cr;
    return out_->Write(line) && out_->Write(LineEndBytes(end));
}

bool ScheduleWriter::PutText(const QString& text) {
    for (const QString& line : SplitTextLines(text)) {
        if (!PutRaw(cp932::Encode(line))) return false;
    }
    return true;
}

FileError RewriteScheduleFile(const QString& scheduleFile, const RewritePass& pass) {
    ScheduleLock lock(scheduleFile);
    if (!lock.Acquired()) return lock.Error();
    const ScheduleLines current = ReadScheduleLines(scheduleFile);
    if (!current.error.Ok()) return current.error;
    AtomicFile out(scheduleFile, ScheduleTempPath(scheduleFile));
    if (!out.Open()) return out.Error();
    ScheduleWriter writer(&out, &lock);
    if (!pass(current, writer)) {
        if (!out.Error().Ok()) return out.Error();
        out.Abort();
        return FileError::Of(scheduleFile, FileStep::Abandoned,
                             QStringLiteral("the change was not made"));
    }
    lock.KeepFresh();
    if (!out.Commit()) return out.Error();
    return {};
}

}  // namespace schedule
