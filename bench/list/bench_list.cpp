// Times the memo list's file work against its floors: the sort rewrite and
// the move against a durable copy of the same file (temporary file written,
// synced, renamed over, folder synced), and the search across memo files
// against `LC_ALL=C grep -c -F` of the text's code page 932 bytes over the
// same files (with -i when case is ignored). Prints "CASE SIZE ratio=R" lines.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/durable_copy.h"
#include "common/codepage.h"
#include "memo/list/core/all_files_search.h"
#include "memo/list/core/list_rewrites.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

namespace {

// Body text for the generated memos. The last line has brackets and a slashed number in mid-line,
// much like parts of a record header. No line contains kNeedle, which keeps the expected hit count
// exact.
const char16_t* const kLines[] = {
    u"明日の会議は午前十時から第二会議室で行います。資料は各自印刷してください。",
    u"牛乳、パン、卵、りんご、しょうゆ、洗剤を買うこと。",
    u"先月の売上は前年同月比で一割ほど伸びました。来期の見通しも明るい。",
    u"新幹線の切符は十五日までに予約する。ホテルは京都駅の近くがよい。",
    u"～ 以下、次回に続く ～ ① 準備 ② 実行 ③ 確認 [参考] 5/4",
};
const QString kNeedle = QStringLiteral("最後の記録にだけある言葉");

// Memo records of Japanese text up to `bytes`; the last memo holds kNeedle
// when `withNeedle` is set.
void Generate(const QString& path, qint64 bytes, bool withNeedle, int seedBase) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    std::vector<QByteArray> lines;
    // Encoded once up front, so the loop below only appends ready bytes.
    for (const char16_t* l : kLines) lines.push_back(cp932::Encode(QString::fromUtf16(l)) + "\r\n");
    // A fixed start value gives the same bytes on every run of the bench; seedBase makes the files
    // of a set differ from one another.
    quint32 seed = 1997 + seedBase;
    const auto next = [&seed] {
        // The multiplication wraps at 32 bits by design. The low bits of such a generator repeat
        // after short periods, so the lowest eight are dropped before callers take a remainder.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QByteArray out;
    // The size is tested only before a record is begun, so the last one, and the needle's record
    // after it, can run past `bytes`; the extra 4096 leaves room for them without a reallocation.
    out.reserve(bytes + 4096);
    for (int n = 0; out.size() < bytes; ++n) {
        // The year steps down once every 20000 records (n = 20000 gives 96) and stays within 68 to
        // 97. Days stop at 28, so the date exists in every month.
        const QString stamp = QStringLiteral("%1/%2/%3 %4:%5")
                                  .arg(97 - (n / 20000) % 30, 2, 10, QLatin1Char('0'))
                                  .arg(1 + next() % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + next() % 28, 2, 10, QLatin1Char('0'))
                                  .arg(next() % 24, 2, 10, QLatin1Char('0'))
                                  .arg(n % 60, 2, 10, QLatin1Char('0'));
        out +=
            cp932::Encode(memo::ComposeHeader(QStringLiteral("覚え書き%1").arg(n), stamp)) + "\r\n";
        const int bodyLines = 2 + next() % 8;
        for (int i = 0; i < bodyLines; ++i) out += lines[next() % lines.size()];
    }
    // Written after the loop, so the only match lies at the very end of the file.
    if (withNeedle) {
        out += cp932::Encode(memo::ComposeHeader(QStringLiteral("最後"), "97/05/10 12:30")) +
               "\r\n" + cp932::Encode(kNeedle) + "\r\n";
    }
    f.write(out);
}

// Medians of the cases run in turn, in nanoseconds.
std::vector<qint64> MedianTimes(int runs, const std::vector<std::function<void()>>& cases) {
    std::vector<std::vector<qint64>> times(cases.size());
    for (int i = 0; i < runs; ++i) {
        // Each round runs every case once, so a slow spell of the machine is spread over the cases
        // instead of falling on one.
        for (size_t c = 0; c < cases.size(); ++c) {
            QElapsedTimer t;
            t.start();
            cases[c]();
            times[c].push_back(t.nsecsElapsed());
        }
    }
    std::vector<qint64> medians;
    for (auto& v : times) {
        std::sort(v.begin(), v.end());
        // With 9 runs this is index 4, the fifth smallest. `runs` must be at least 1, or there is
        // no element to take.
        medians.push_back(v[v.size() / 2]);
    }
    return medians;
}

// The timed cases return nothing, so they report trouble here. The ratios are still printed, and
// main turns the flag into the exit code at the end.
bool failed = false;

// Lowercase ASCII memos without an "o", so "Error" is never there while
// its "e" and "r" are everywhere: the most candidates and no hit.
void GenerateLowercase(const QString& path, qint64 bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    // Repeated characters are drawn more often, which is how "e", "r" and the space get their
    // weight.
    static const char kLetters[] = "eeeeeerrrrraabcdfghiklmnpstuvwy      ";
    quint32 seed = 2024;
    QByteArray out;
    out.reserve(bytes + 4096);
    for (int n = 0; out.size() < bytes; ++n) {
        out += QStringLiteral("[item %1] 97/05/01 10:%2\r\n")
                   .arg(n)
                   .arg(n % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
        for (int line = 0; line < 6; ++line) {
            for (int i = 0; i < 70; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // The - 1 leaves out the string's terminating NUL, which must not get into the
                // memos.
                out += kLetters[(seed >> 8) % (sizeof kLetters - 1)];
            }
            out += "\r\n";
        }
    }
    f.write(out);
}

// The pattern goes through a file because its bytes are code page 932, and a command line argument
// would be converted to the locale's encoding. Starting the process is part of the measured time.
void Grep(const QString& patternFile, const QStringList& files, bool ignoreCase = false) {
    QProcess grep;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In the C locale grep compares plain bytes, and -i folds ASCII letters only.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    grep.setProcessEnvironment(env);
    QStringList args{"-c", "-F", "-f", patternFile};
    if (ignoreCase) args.prepend(QStringLiteral("-i"));
    grep.start(QStringLiteral("grep"), args + files);
    // -1 waits without a time limit. The exit status is not looked at, since grep returns 1 when
    // nothing matches, as happens with the worst-case pattern.
    if (!grep.waitForFinished(-1)) failed = true;
}

// The default leaves case ignored, yet kNeedle has no letters with case, so it asks for the same
// matches as grep without -i.
void SearchAll(const QStringList& files, int expectedHits, const QString& text = kNeedle,
               bool matchCase = false) {
    memo_list::AllFilesSearch search(files, text, matchCase);
    // Step is called until it returns false, each time with 4 << 20 = 4194304; the hits are
    // counted only after that.
    while (search.Step(qint64(4) << 20)) {
    }
    if (search.Hits().size() != expectedHits) failed = true;
}

void WritePattern(const QString& path, const QString& text) {
    QFile p(path);
    if (!p.open(QIODevice::WriteOnly)) failed = true;
    // grep -f takes one pattern per line, so the text must not contain a line break itself.
    p.write(cp932::Encode(text) + "\n");
}

}  // namespace

// The sections depend on their order: the rewrites change `big` in place, the first search runs
// over the result, and the next section appends to it.
int main() {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString big = dir.filePath(QStringLiteral("ベンチ 50.KVN"));
    Generate(big, qint64(50) << 20, true, 0);
    const QString durable = dir.filePath(QStringLiteral("durable.KVN"));

    // Sort: the hundred index rows reversed. Move: the last row to the top.
    const auto rewriteCases = [&] {
        const QList<memo::IndexEntry> rows = memo::ReadMemoIndex(big).entries;
        QList<int> reversed;
        // For a hundred rows this gives 99, 98, ... 0. These are positions, not entries, so the
        // same list serves every run while the row count stays the same.
        for (int i = int(rows.size()) - 1; i >= 0; --i) reversed << i;
        const std::vector<qint64> t = MedianTimes(
            9, {[&] {
                    if (!DurableCopy(big, durable)) failed = true;
                },
                [&] {
                    // The index is read again in every run, because the rewrites before it have
                    // changed the file and older entries describe its former state. The reading
                    // counts towards the time.
                    const QList<memo::IndexEntry> now = memo::ReadMemoIndex(big).entries;
                    if (!memo_list::RewriteInIndexOrder(big, now, reversed).error.Ok())
                        failed = true;
                },
                [&] {
                    const QList<memo::IndexEntry> now = memo::ReadMemoIndex(big).entries;
                    if (!memo_list::MoveMemo(big, now, int(now.size()) - 1, 0, std::nullopt)
                             .error.Ok())
                        failed = true;
                }});
        std::printf("sort 50MB ratio=%.2f\n", double(t[1]) / double(t[0]));
        std::printf("move 50MB ratio=%.2f\n", double(t[2]) / double(t[0]));
        // stdout is buffered in blocks when it is not a terminal; flushing shows each section's
        // figures as soon as they exist.
        std::fflush(stdout);
    };
    rewriteCases();

    const QString pattern = dir.filePath(QStringLiteral("pattern"));
    WritePattern(pattern, kNeedle);
    {
        const std::vector<qint64> t =
            MedianTimes(9, {[&] { Grep(pattern, {big}); }, [&] { SearchAll({big}, 1); }});
        std::printf("search_all 50MB ratio=%.2f\n", double(t[1]) / double(t[0]));
        std::fflush(stdout);
    }
    // Case ignored: the same memos with one more in another case than the
    // text searched; then the case with a candidate at nearly every byte.
    {
        const QString text = QStringLiteral("Quarterly Report FY1997");
        QFile f(big);
        if (!f.open(QIODevice::Append)) failed = true;
        // Differs from `text` in case alone, so the one expected hit appears only if case is
        // ignored.
        f.write(cp932::Encode(memo::ComposeHeader(QStringLiteral("報告"), "97/05/11 09:00") +
                              QStringLiteral("\r\nquarterly REPORT fy1997 提出済み\r\n")));
        // QFile buffers its writes. Without the close, grep and the search, which open the file by
        // name, could miss the appended record.
        f.close();
        const QString nocasePattern = dir.filePath(QStringLiteral("pattern nocase"));
        WritePattern(nocasePattern, text);
        const QString lower = dir.filePath(QStringLiteral("lower 50.KVN"));
        GenerateLowercase(lower, qint64(50) << 20);
        const QString worst = QStringLiteral("Error");
        const QString worstPattern = dir.filePath(QStringLiteral("pattern worst"));
        WritePattern(worstPattern, worst);
        // Floor and search alternate: t[0] and t[1] belong to the mixed-case text, t[2] and t[3]
        // to the worst case, where no hit is expected.
        const std::vector<qint64> t = MedianTimes(
            9, {[&] { Grep(nocasePattern, {big}, true); }, [&] { SearchAll({big}, 1, text); },
                [&] { Grep(worstPattern, {lower}, true); }, [&] { SearchAll({lower}, 0, worst); }});
        std::printf("search_all_nocase 50MB ratio=%.2f\n", double(t[1]) / double(t[0]));
        std::printf("search_all_nocase_worst 50MB ratio=%.2f\n", double(t[3]) / double(t[2]));
        std::fflush(stdout);
        QFile::remove(lower);
    }
    {
        const QString folder = dir.filePath(QStringLiteral("many"));
        QDir().mkpath(folder);
        QStringList files;
        for (int i = 0; i < 200; ++i) {
            files << folder + QStringLiteral("/memo%1.KVN").arg(i, 3, 10, QLatin1Char('0'));
            // 250 << 10 is 256000 bytes, so 200 files come to 51200000, close to the single large
            // file. Only the last one holds the needle.
            Generate(files.last(), 250 << 10, i == 199, i);
        }
        // MemoFilesIn runs inside the timed case, so listing the folder counts against the search,
        // while grep is handed a finished list.
        const std::vector<qint64> t = MedianTimes(
            9,
            {[&] { Grep(pattern, files); }, [&] { SearchAll(memo_list::MemoFilesIn(folder), 1); }});
        std::printf("search_all 200files ratio=%.2f\n", double(t[1]) / double(t[0]));
    }
    if (failed) std::fprintf(stderr, "a list operation failed during the benchmark\n");
    return failed ? 1 : 0;
}
