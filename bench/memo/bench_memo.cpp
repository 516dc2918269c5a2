// Times the memo store's rewrites against a plain copy of the same file (and,
// for comparison, against a copy synced to disk as every rewrite is), and the
// index load of a large file against a small one. Prints one line per case:
// "CASE SIZE ratio=R".
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "common/codepage.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

namespace {

const char16_t* const kTitles[] = {u"会議メモ",           u"買い物",   u"〆報告書提出",
                                   u"電話 ℡03-1234-5678", u"読書記録", u"旅行の計画",
                                   u"★リンク集",          u"覚え書き"};
const char16_t* const kLines[] = {
    u"明日の会議は午前十時から第二会議室で行います。資料は各自印刷してください。",
    u"牛乳、パン、卵、りんご、しょうゆ、洗剤を買うこと。",
    u"先月の売上は前年同月比で一割ほど伸びました。来期の見通しも明るい。",
    u"駅前の本屋で新しい文庫本を三冊購入。週末に読む予定。",
    u"新幹線の切符は十五日までに予約する。ホテルは京都駅の近くがよい。",
    u"担当者：山田、佐藤、髙橋。締め切りは金曜日の正午です。",
    u"～ 以下、次回に続く ～ ① 準備 ② 実行 ③ 確認",
    u"",
};

struct Generated {
    QString path;
    QString middleTitle;
    QString middleStamp;
};

// Memo records of realistic Japanese text until the file reaches `bytes`.
Generated Generate(const QString& path, qint64 bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    std::vector<QByteArray> lines;
    for (const char16_t* l : kLines) lines.push_back(cp932::Encode(QString::fromUtf16(l)) + "\r\n");
    quint32 seed = 1997;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    qint64 written = 0;
    int n = 0;
    QList<std::pair<QString, QString>> headers;
    QByteArray chunk;
    while (written < bytes) {
        const QString title = QString::fromUtf16(kTitles[n % 8]) + QString::number(n);
        const QString stamp = QStringLiteral("%1/%2/%3 %4:%5")
                                  .arg(97 - (n / 20000) % 30, 2, 10, QLatin1Char('0'))
                                  .arg(1 + (n / 1000) % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + (n / 40) % 28, 2, 10, QLatin1Char('0'))
                                  .arg((n / 60) % 24, 2, 10, QLatin1Char('0'))
                                  .arg(n % 60, 2, 10, QLatin1Char('0'));
        headers.append({title, stamp});
        chunk += cp932::Encode(memo::ComposeHeader(title, stamp)) + "\r\n";
        const int bodyLines = 2 + next() % 8;
        for (int i = 0; i < bodyLines; ++i) chunk += lines[next() % lines.size()];
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            written += chunk.size();
            chunk.clear();
        }
        if (written + chunk.size() >= bytes) break;
        ++n;
    }
    f.write(chunk);
    const auto& middle = headers[headers.size() / 2];
    return {path, middle.first, middle.second};
}

// Plain copy of the same bytes: read and write in large blocks.
bool PlainCopy(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got <= 0) break;
        if (out.write(block.constData(), got) != got) return false;
    }
    return out.flush();
}

// The same copy made durable the way every rewrite is: synced to disk, then
// renamed into place. Shows how much of a rewrite is the sync itself.
bool SyncedCopy(const QString& from, const QString& to) {
    const QString temp = to + QStringLiteral(".tmp");
    if (!PlainCopy(from, temp)) return false;
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced &&
           ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) == 0;
}

// Median timing of each case in nanoseconds, the cases run in turn.
std::vector<qint64> MedianTimes(int runs, const std::vector<std::function<void()>>& cases) {
    std::vector<std::vector<qint64>> times(cases.size());
    for (int i = 0; i < runs; ++i) {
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
        medians.push_back(v[v.size() / 2]);
    }
    return medians;
}

// Best of `runs` timings in nanoseconds.
qint64 Best(int runs, const std::function<void()>& work) {
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        const qint64 ns = t.nsecsElapsed();
        if (best < 0 || ns < best) best = ns;
    }
    return best;
}

void Print(const char* name, int mb, double ratio) {
    std::printf("%s %dMB ratio=%.2f\n", name, mb, ratio);
    std::fflush(stdout);
}

}  // namespace

int main() {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    bool failed = false;
    double indexSmall = 0;
    for (int mb : {1, 10, 50}) {
        const QString path = dir.filePath(QStringLiteral("ベンチ %1.KVN").arg(mb));
        const Generated g = Generate(path, qint64(mb) << 20);
        const QString header =
            memo::ComposeHeader(QStringLiteral("新しいメモ"), QStringLiteral("97/05/10 12:30"));
        const QString body = QStringLiteral("ベンチマークの本文です。\r\n二行目。");
        // The cases take turns, so a busy moment of the machine falls on all
        // of them alike; each figure is the median of its runs.
        const std::vector<std::function<void()>> cases = {
            [&] { PlainCopy(path, dir.filePath("copy.KVN")); },
            [&] { SyncedCopy(path, dir.filePath("synced.KVN")); },
            [&] {
                if (!memo::AddMemo(path, header, body).Ok()) failed = true;
            },
            [&] {
                if (!memo::ReplaceMemo(path, g.middleTitle, g.middleStamp, g.middleTitle, body)
                         .Ok()) {
                    failed = true;
                }
            },
        };
        const std::vector<qint64> t = MedianTimes(mb >= 50 ? 5 : 9, cases);
        const double copy = double(t[0]), synced = double(t[1]), add = double(t[2]),
                     replace = double(t[3]);
        Print("add", mb, add / copy);
        Print("replace", mb, replace / copy);
        Print("add_vs_synced_copy", mb, add / synced);
        Print("replace_vs_synced_copy", mb, replace / synced);
        if (mb == 1 || mb == 50) {
            const qint64 index = Best(200, [&] {
                if (memo::ReadMemoIndex(path).entries.size() != memo::kIndexLimit) failed = true;
            });
            if (mb == 1) {
                indexSmall = double(index);
            } else {
                Print("index", mb, double(index) / indexSmall);
            }
        }
    }
    if (failed) std::fprintf(stderr, "a store operation failed during the benchmark\n");
    return failed ? 1 : 0;
}
