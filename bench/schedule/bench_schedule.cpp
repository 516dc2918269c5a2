// Hozu's two-week fill on a large HOZU.DAT against one plain read and decode
// of the same file. Prints "fill 200000lines ratio=R". Then the current
// calendar: a view of a year whose holidays and lunar months are not yet
// worked out, against the described view of the same days (both on an empty
// HOZU.DAT, so the calendar is all that differs): "current-view 14days ratio=R".
// Then the iCalendar export of the same file against the same read and
// decode: "ics_export 200000lines ratio=R" (target 2).
// Last, what the current calendar keeps: a year's holidays asked again and a
// month's labels in a year already worked out, each under a millisecond
// (best of its runs) or the bench fails: "holidays_cached 1year us=T" and
// "labels_cached 30days us=T".
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/codepage.h"
#include "schedule/core/japanese_holidays.h"
#include "schedule/core/lunisolar.h"
#include "schedule/core/two_week_view.h"
#include "schedule/ical/ics_export.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 200000;
constexpr int kRounds = 7;

QString Two(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Entries over thirty years, yearly and monthly ones, deadline entries with
// times and memo bodies, as the two programs write them.
QByteArray MakeFile() {
    const QStringList words = {u"会議"_s,     u"打合せ"_s, u"歯医者"_s, u"出張（大阪）"_s,
                               u"締め切り"_s, u"誕生日"_s, u"振込"_s,   u"*休み"_s};
    QRandomGenerator random(1997);
    QByteArray out;
    int written = 0;
    while (written < kLines) {
        const int y = 1990 + random.bounded(31), m = 1 + random.bounded(12),
                  d = 1 + random.bounded(28);
        const QString text = words[random.bounded(words.size())] + u"の予定 "_s +
                             QString::number(random.bounded(1000));
        const int kind = random.bounded(20);
        QString line;
        int body = 0;
        if (kind < 12) {
            line = Two(y % 100) + u'/' + Two(m) + u'/' + Two(d) + u' ' + text;
        } else if (kind < 15) {
            line = Two(y % 100) + u'/' + Two(m) + u'/' + Two(d) + u" 14:30 "_s + text + u" ▼"_s;
            body = 1 + random.bounded(4);
        } else if (kind < 18) {
            line = Two(m) + u'/' + Two(d) + u' ' + text;
        } else {
            line = Two(d) + u' ' + text;
        }
        out += cp932::Encode(line) + "\r\n";
        ++written;
        for (int i = 0; i < body && written < kLines; ++i, ++written) {
            out +=
                cp932::Encode(u"メモ本文の行です。資料を準備して、関係者に連絡すること。") + "\r\n";
        }
    }
    return out;
}

qint64 PlainReadAndDecode(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = cp932::Decode(f.readAll());
    const qint64 ns = timer.nsecsElapsed();
    if (text.isEmpty()) return -1;
    return ns;
}

qint64 Fill(const QString& path, int* shown) {
    QElapsedTimer timer;
    timer.start();
    const schedule::TwoWeekEntries entries = schedule::FillTwoWeeks(path, QDate(1997, 5, 5));
    const qint64 ns = timer.nsecsElapsed();
    *shown = 0;
    for (const QStringList& day : entries.texts) *shown += day.size();
    return entries.error.Ok() ? ns : -1;
}

qint64 Elapsed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

bool CurrentCalendar(const QTemporaryDir& dir) {
    const QString empty = dir.filePath(QStringLiteral("empty/HOZU.DAT"));
    if (!QDir().mkpath(QFileInfo(empty).path())) return false;
    // Each round takes a year not seen before, in June, so its first view
    // works out the year's holidays and one solstice-to-solstice span.
    qint64 described = -1, current = -1, holidays = -1, labels = -1, cached = -1;
    for (int round = 0; round < kRounds; ++round) {
        const QDate day(2040 + round, 6, 10);
        const qint64 d = Elapsed([&] { schedule::BuildTwoWeekView(empty, day, 0); });
        const qint64 c = Elapsed(
            [&] { schedule::BuildTwoWeekView(empty, day, 0, schedule::CalendarRules::Current); });
        const qint64 again = Elapsed(
            [&] { schedule::BuildTwoWeekView(empty, day, 0, schedule::CalendarRules::Current); });
        const QDate other(2070 + round, 6, 10);
        const qint64 h = Elapsed([&] { schedule::HolidaysOfYear(other.year()); });
        const qint64 l = Elapsed([&] {
            for (int n = 1; n <= 30; ++n) schedule::LunarFortuneIndex(other.addDays(n - 10));
        });
        const auto best = [](qint64 old, qint64 now) { return old < 0 ? now : std::min(old, now); };
        described = best(described, d);
        current = best(current, c);
        cached = best(cached, again);
        holidays = best(holidays, h);
        labels = best(labels, l);
    }
    std::printf("current-view 14days ratio=%.2f\n", double(current) / double(described));
    std::fprintf(stderr,
                 "  described view %.0f us, current view of a new year %.0f us, again %.0f us;"
                 " a new year's holidays %.0f us, a month's labels in a new span %.0f us\n",
                 described / 1e3, current / 1e3, cached / 1e3, holidays / 1e3, labels / 1e3);
    return true;
}

bool CachedCalendar() {
    schedule::HolidaysOfYear(2031);
    schedule::LunarFortuneIndex(QDate(2026, 6, 1));  // the year's months are worked out once
    qint64 holidays = -1, labels = -1;
    bool answered = true;
    const auto best = [](qint64 old, qint64 now) { return old < 0 ? now : std::min(old, now); };
    for (int round = 0; round < 2 * kRounds; ++round) {
        holidays =
            best(holidays, Elapsed([&] { answered &= !schedule::HolidaysOfYear(2031).empty(); }));
        labels = best(labels, Elapsed([&] {
                          for (int day = 1; day <= 30; ++day) {
                              answered &=
                                  schedule::LunarFortuneIndex(QDate(2026, 6, day)).has_value();
                          }
                      }));
    }
    std::printf("holidays_cached 1year us=%.1f\n", holidays / 1e3);
    std::printf("labels_cached 30days us=%.1f\n", labels / 1e3);
    constexpr qint64 kMillisecond = 1000000;
    if (!answered || holidays >= kMillisecond || labels >= kMillisecond) {
        std::fprintf(stderr, "  what the calendar keeps took a millisecond or more%s\n",
                     answered ? "" : ", or gave no answer");
        return false;
    }
    return true;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HOZU.DAT"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(MakeFile()) < 0) return 1;
    }
    // Interleaved rounds, best of each: both read the file from the page cache.
    qint64 plain = -1, fill = -1;
    int shown = 0;
    for (int round = 0; round < kRounds; ++round) {
        const qint64 p = PlainReadAndDecode(path);
        const qint64 f = Fill(path, &shown);
        if (p < 0 || f < 0) return 1;
        plain = plain < 0 ? p : std::min(plain, p);
        fill = fill < 0 ? f : std::min(fill, f);
    }
    std::printf("fill %dlines ratio=%.2f\n", kLines, double(fill) / double(plain));
    std::fprintf(stderr, "  plain %.1f ms, fill %.1f ms, %d entries shown\n", plain / 1e6,
                 fill / 1e6, shown);

    // The export writes a file about three times the size of HOZU.DAT
    // (every event with its UID, stamp and dates) and syncs it.
    const QString ics = dir.filePath(QStringLiteral("HOZU.ics"));
    qint64 exportBest = -1;
    plain = -1;
    qsizetype events = 0;
    for (int round = 0; round < 3; ++round) {
        const qint64 p = PlainReadAndDecode(path);
        const qint64 e = Elapsed([&] {
            if (!schedule::ical::ExportIcs(path, ics, QDateTime::currentDateTimeUtc(), &events)
                     .Ok())
                events = -1;
        });
        if (p < 0 || events < 0) return 1;
        plain = plain < 0 ? p : std::min(plain, p);
        exportBest = exportBest < 0 ? e : std::min(exportBest, e);
    }
    std::printf("ics_export %dlines ratio=%.2f\n", kLines, double(exportBest) / double(plain));
    std::fprintf(stderr, "  plain %.1f ms, export %.1f ms, %lld events, %.1f MB written\n",
                 plain / 1e6, exportBest / 1e6, static_cast<long long>(events),
                 QFileInfo(ics).size() / 1e6);
    const bool current = CurrentCalendar(dir);
    return current && CachedCalendar() ? 0 : 1;
}
