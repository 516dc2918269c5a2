#include "memo/list/core/all_files_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "memo/list/core/search_rules.h"
#include "memo/store/memo_format.h"

namespace memo_list {

namespace {
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
// The same over a block, written so that the compiler can vectorise it.
void FoldInto(const char* from, qsizetype size, char* to) {
    const auto* in = reinterpret_cast<const unsigned char*>(from);
    auto* out = reinterpret_cast<unsigned char*>(to);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = in[i];
        out[i] =
            static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26u ? 32 : 0));
    }
}
constexpr qint64 kChunk = 1 << 20;

bool HasCharacterWithSeveralCodes(const QString& text) {
    for (QChar c : text) {
        if (cp932::HasSeveralCodes(c.unicode())) return true;
    }
    return false;
}

// Opens a file for reading only when it is a regular file. A FIFO named like a
// memo file would block an ordinary open until some writer came, so the open
// does not wait, and what it opened is looked at before anything is read.
bool OpenRegularFile(QFile* file, QString* reason) {
    const QByteArray name = QFile::encodeName(file->fileName());
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = QStringLiteral("読み込めません");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = QStringLiteral("通常のファイルではありません");
        return false;
    }
    // Reads of a regular file never wait anyway; blocking mode is the usual one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = QStringLiteral("読み込めません");
        return false;
    }
    return true;
}
}  // namespace

QStringList MemoFilesIn(const QString& folder) {
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Readable | QDir::Hidden | QDir::System, QDir::Name);
    // Regular files only (links to them included): a FIFO, a socket or a
    // device named "*.KVN" holds no memos and reading one may never end.
    for (const QFileInfo& info : entries) {
        if (info.isFile() &&
            info.suffix().compare(QLatin1String("KVN"), Qt::CaseInsensitive) == 0) {
            out << info.filePath();
        }
    }
    // Unreadable ones too, so that they are named as skipped.
    const QFileInfoList all = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : all) {
        if (info.isFile() &&
            info.suffix().compare(QLatin1String("KVN"), Qt::CaseInsensitive) == 0 &&
            !out.contains(info.filePath())) {
            out << info.filePath();
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One file being searched: its bytes in a window of complete lines, and
// the memo the lines so far belong to.
struct AllFilesSearch::Scan {
    QString path;
    QFile file;
    QByteArray buffer;
    qsizetype kept = 0;    // bytes of an incomplete line carried at the front
    char lastByte = '\n';  // the byte before the buffer
    int records = 0;       // header lines seen before the buffer
    QByteArray header;     // the last of them
    bool checkedBinary = false;
};

AllFilesSearch::AllFilesSearch(const QStringList& files, const QString& search, bool matchCase)
    : files_(files), search_(search), matchCase_(matchCase) {
    for (const QString& file : files_) total_ += QFileInfo(file).size();
    bool cased = false, casedBeyondAscii = false;
    for (QChar c : search_) {
        if (c.toUpper() != c || c.toLower() != c) {
            cased = true;
            if (c.unicode() > 0x7F) casedBeyondAscii = true;
        }
    }
    if (matchCase_ || !cased) {
        mode_ = Mode::Bytes;
        needle_ = cp932::Encode(search_);
    } else if (!casedBeyondAscii) {
        mode_ = Mode::AsciiFolded;
        needle_ = cp932::Encode(search_);
        for (char& c : needle_) c = Fold(c);
    } else {
        mode_ = Mode::Decoded;
    }
    // Text code page 932 cannot hold, and characters it holds under two codes
    // (NEC and IBM extensions, and their twins among the JIS symbols), are
    // looked for in decoded lines: a file may hold either code.
    if (mode_ != Mode::Decoded &&
        (!cp932::Unencodable(search_).isEmpty() || HasCharacterWithSeveralCodes(search_))) {
        mode_ = Mode::Decoded;
    }
}

AllFilesSearch::~AllFilesSearch() = default;

QString AllFilesSearch::CurrentFile() const {
    return scan_ ? scan_->path : QString();
}

bool AllFilesSearch::OpenNext() {
    while (next_ < files_.size()) {
        auto scan = std::make_unique<Scan>();
        scan->path = files_[next_++];
        scan->file.setFileName(scan->path);
        QString reason;
        if (!OpenRegularFile(&scan->file, &reason)) {
            skipped_.append({scan->path, reason});
            done_ += QFileInfo(scan->path).size();
            continue;
        }
        scan->buffer.resize(kChunk);
        scan_ = std::move(scan);
        return true;
    }
    return false;
}

// The next place at or after `from` where the bytes of the text may stand.
// Folded, the bytes were copied with ASCII letters in lower case (trail bytes
// of double-byte characters included, which only adds candidates: the
// decoded line decides), so either way one linear search finds them.
const char* AllFilesSearch::NextCandidate(const char* from, const char* end) const {
    const qsizetype n = needle_.size();
    if (n == 0 || end - from < n) return nullptr;
    const char* hay = from;
    if (mode_ == Mode::AsciiFolded) hay = folded_.constData() + (from - foldedFrom_);
    const auto* hit =
        static_cast<const char*>(memmem(hay, size_t(end - from), needle_.constData(), size_t(n)));
    return hit ? from + (hit - hay) : nullptr;
}

// Complete lines [begin, end): headers first, then hits, each looked at once.
void AllFilesSearch::Search(const char* begin, const char* end) {
    Scan& scan = *scan_;
    struct Header {
        const char* at;
        QByteArrayView bytes;
    };
    QList<Header> headers;
    for (const char* p = begin; p < end;) {
        const auto* hit = static_cast<const char*>(std::memchr(p, '[', size_t(end - p)));
        if (!hit) break;
        const char before = hit == begin ? scan.lastByte : hit[-1];
        const char* lineEnd = FindLineEnd(hit, end);
        if (!lineEnd) lineEnd = end;
        if (IsLineEnd(before) && memo::IsHeaderLineBytes(QByteArrayView(hit, lineEnd - hit))) {
            headers.append({hit, QByteArrayView(hit, lineEnd - hit)});
        }
        p = IsLineEnd(before) ? lineEnd : hit + 1;
    }
    // False for a hit beyond the ones kept: the search ends there.
    const auto addHit = [&](const char* lineStart, const QString& line) {
        // The memo the line belongs to: the last header at or before it.
        const auto after =
            std::upper_bound(headers.begin(), headers.end(), lineStart,
                             [](const char* at, const Header& h) { return at < h.at; });
        const qsizetype inBuffer = after - headers.begin();
        QByteArrayView header;
        if (inBuffer > 0) {
            header = headers[inBuffer - 1].bytes;
        } else if (scan.records > 0) {
            header = scan.header;
        } else {
            return true;  // lines before the first header belong to no memo
        }
        if (hits_.size() >= kMaxHits) {
            limitReached_ = true;
            return false;
        }
        const int record = scan.records + int(inBuffer) - 1;
        const memo::HeaderParts parts = memo::SplitHeader(cp932::Decode(header));
        hits_.append({scan.path, record, parts.title, parts.stamp, line,
                      inBuffer > 0 && headers[inBuffer - 1].at == lineStart});
        return true;
    };
    if (mode_ == Mode::Decoded) {
        for (const char* p = begin; p < end;) {
            const char* lineEnd = FindLineEnd(p, end);
            if (!lineEnd) lineEnd = end;
            const QString line = cp932::Decode(QByteArrayView(p, lineEnd - p));
            if (ContainsText(line, search_, matchCase_) && !addHit(p, line)) break;
            p = lineEnd;
            while (p < end && IsLineEnd(*p)) {
                if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
                ++p;
                break;
            }
        }
    } else {
        if (mode_ == Mode::AsciiFolded) {
            folded_.resize(end - begin);
            FoldInto(begin, end - begin, folded_.data());
            foldedFrom_ = begin;
        }
        for (const char* p = begin; p < end;) {
            const char* candidate = NextCandidate(p, end);
            if (!candidate) break;
            const char* lineStart = candidate;
            while (lineStart > begin && !IsLineEnd(lineStart[-1])) --lineStart;
            const char* lineEnd = FindLineEnd(candidate, end);
            if (!lineEnd) lineEnd = end;
            // The bytes may straddle two double-byte characters: the decoded
            // line decides.
            const QString line = cp932::Decode(QByteArrayView(lineStart, lineEnd - lineStart));
            if (ContainsText(line, search_, matchCase_) && !addHit(lineStart, line)) break;
            p = lineEnd;
        }
    }
    scan.records += int(headers.size());
    if (!headers.isEmpty()) scan.header = headers.last().bytes.toByteArray();
}

bool AllFilesSearch::Step(qint64 budget) {
    while (budget > 0) {
        if (!scan_ && !OpenNext()) return false;
        Scan& scan = *scan_;
        if (scan.buffer.size() - scan.kept < kChunk / 2) scan.buffer.resize(scan.buffer.size() * 2);
        const qint64 got =
            scan.file.read(scan.buffer.data() + scan.kept, scan.buffer.size() - scan.kept);
        if (got < 0) {
            skipped_.append({scan.path, QStringLiteral("読み込みエラー")});
            scan_.reset();
            continue;
        }
        done_ += got;
        budget -= std::max<qint64>(got, 1);
        const qsizetype held = scan.kept + qsizetype(got);
        const char* data = scan.buffer.constData();
        if (!scan.checkedBinary) {
            scan.checkedBinary = true;
            // Text files hold no NUL; a file that does is not a memo file.
            if (std::memchr(data, '\0', size_t(std::min<qsizetype>(held, 8192)))) {
                skipped_.append({scan.path, QStringLiteral("メモファイルではありません")});
                done_ += scan.file.size() - scan.file.pos();
                scan_.reset();
                continue;
            }
        }
        const bool atEnd = got == 0;
        // Only complete lines are searched; the rest waits for more bytes.
        qsizetype complete = held;
        if (!atEnd) {
            while (complete > 0 && !IsLineEnd(data[complete - 1])) --complete;
            // A CR at the very end may be followed by its LF.
        }
        if (complete > 0) {
            Search(data, data + complete);
            scan.lastByte = data[complete - 1];
        }
        if (limitReached_) {
            // Enough to look through: the rest is not searched.
            scan_.reset();
            next_ = files_.size();
            return false;
        }
        if (atEnd) {
            scan_.reset();
            continue;
        }
        scan.kept = held - complete;
        if (scan.kept > 0 && complete > 0) {
            std::memmove(scan.buffer.data(), data + complete, size_t(scan.kept));
        }
    }
    return !Finished();
}

}  // namespace memo_list
