// Times every memo file rewrite (add, replace, delete) against its floor, a
// durable copy of the same file: the bytes written to a temporary file in the
// folder, synced, renamed over the target, and the folder synced -- the least
// a crash-safe rewrite can cost. Also the index load of a large file against
// a small one. Prints one line per case, "CASE SIZE ratio=R", and the floor's
// own time as "durable_copy SIZE ms=T".
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/durable_copy.h"
#include "common/codepage.h"
#include "memo/special/core/memo_delete.h"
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
    QList<std::pair<QString, QString>> headers;  // title and stamp of every record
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
    return {path, headers};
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

// Sizes in MB and case names may be given on the command line, to profile
// one case ("bench_memo 50 add"); the index line needs 1 and 50.
int main(int argc, char** argv) {
    std::vector<int> sizes;
    QStringList only;
    for (int i = 1; i < argc; ++i) {
        const int mb = std::atoi(argv[i]);
        if (mb > 0) {
            sizes.push_back(mb);
        } else {
            only << QString::fromLocal8Bit(argv[i]);
        }
    }
    if (sizes.empty()) sizes = {1, 10, 50};
    const auto wanted = [&](const char* name) {
        return only.isEmpty() || only.contains(QLatin1String(name));
    };
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    bool failed = false;
    QMap<int, QString> indexFiles;  // the generated file of each size
    for (int mb : sizes) {
        const QString path = dir.filePath(QStringLiteral("ベンチ %1.KVN").arg(mb));
        const Generated g = Generate(path, qint64(mb) << 20);
        const qsizetype middle = g.headers.size() / 2;
        const QString header =
            memo::ComposeHeader(QStringLiteral("新しいメモ"), QStringLiteral("97/05/10 12:30"));
        const QString body = QStringLiteral("ベンチマークの本文です。\r\n二行目。");
        // Each delete takes the next record after the middle one, so the
        // search before it goes half-way through the file every time; the
        // adds put records back, so the size stays about the same.
        qsizetype nextDelete = middle + 1;
        // The cases take turns, so a busy moment of the machine falls on all
        // of them alike; each figure is the median of its runs.
        struct Case {
            const char* name;  // printed as NAME_vs_durable_copy
            std::function<void()> run;
        };
        const std::vector<Case> all = {
            {"add",
             [&] {
                 if (!memo::AddMemo(path, header, body).Ok()) failed = true;
             }},
            {"replace",
             [&] {
                 const auto& [title, stamp] = g.headers[middle];
                 if (!memo::ReplaceMemo(path, title, stamp, title, body).Ok()) failed = true;
             }},
            {"delete",
             [&] {
                 const auto& [title, stamp] = g.headers[nextDelete++];
                 bool found = false;
                 if (!memo::DeleteMemo(path, title, stamp, &found).Ok() || !found) failed = true;
             }},
            // The toolbar's delete as it stands, for comparison.
            {"delete_record",
             [&] {
                 const auto& [title, stamp] = g.headers[nextDelete++];
                 const special::DeleteResult result = special::DeleteMemoRecord(path, title, stamp);
                 if (!result.found || !result.error.Ok()) failed = true;
             }},
        };
        // The floor runs first in every round.
        std::vector<const Case*> chosen;
        std::vector<std::function<void()>> runs = {[&] {
            if (!DurableCopy(path, dir.filePath("durable.KVN"))) failed = true;
        }};
        for (const Case& c : all) {
            if (!wanted(c.name)) continue;
            chosen.push_back(&c);
            runs.push_back(c.run);
        }
        const std::vector<qint64> t = MedianTimes(mb >= 50 ? 9 : mb >= 10 ? 21 : 31, runs);
        const double floor = double(t[0]);
        std::printf("durable_copy %dMB ms=%.1f\n", mb, floor / 1e6);
        for (size_t c = 0; c < chosen.size(); ++c) {
            Print((std::string(chosen[c]->name) + "_vs_durable_copy").c_str(), mb,
                  double(t[c + 1]) / floor);
        }
        indexFiles[mb] = path;
    }
    // The index load of the large file against the small one, taking turns
    // (after the rewrites, when both files are in the same state), best of each.
    if (indexFiles.contains(1) && indexFiles.contains(50) && wanted("index")) {
        const auto load = [&](int mb) {
            if (memo::ReadMemoIndex(indexFiles[mb]).entries.size() != memo::kIndexLimit) {
                failed = true;
            }
        };
        qint64 small = -1, large = -1;
        for (int i = 0; i < 200; ++i) {
            const qint64 s = Best(1, [&] { load(1); }), l = Best(1, [&] { load(50); });
            if (small < 0 || s < small) small = s;
            if (large < 0 || l < large) large = l;
        }
        Print("index", 50, double(large) / double(small));
    }
    if (failed) std::fprintf(stderr, "a store operation failed during the benchmark\n");
    return failed ? 1 : 0;
}
