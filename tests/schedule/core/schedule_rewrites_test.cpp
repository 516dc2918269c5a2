// What the two rewrites of HOZU.DAT (the day editor's register and the
// clean-up) must leave alone: the bytes and line ends of lines they do not
// change.
#include <QFile>
#include <functional>

#include "schedule/core/day_edit.h"
#include "schedule/core/schedule_cleanup.h"
#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using ScheduleRewritesTest = ScheduleFixture;

const QDate kDay(1997, 5, 10);

// Another editor left a lone LF and a lone CR where the user sees one line.
const QByteArray kLoneLf = "97/06/01 has\nLF inside\r\n";
const QByteArray kLoneCr = "97/06/02 has\rCR inside\r\n";
const QByteArray kToday = cp932::Encode(u"97/05/10 歯医者\r\n");
const QByteArray kOld = "97/01/01 old\r\n";

struct Rewrite {
    const char* name;
    std::function<FileError(const QString& path)> run;
    QByteArray expected;  // HOZU.DAT afterwards
};

FileError EditToday(const QString& path) {
    const DayEntriesCollection collected = CollectDayEntries(path, kDay);
    if (!collected.error.Ok()) return collected.error;
    return WriteBackDayEntries(path, collected,
                               QString(collected.text).replace(u"歯医者"_s, u"歯科"_s));
}

FileError CleanUp(const QString& path) {
    return CleanUpSchedule(path, kDay).error;
}

TEST_F(ScheduleRewritesTest, UntouchedLinesKeepTheirOwnLineEnds) {
    const Rewrite rewrites[] = {
        {"day editor register", EditToday,
         kLoneLf + kLoneCr + kOld + cp932::Encode(u"97/05/10 歯科\r\n\r\n")},
        {"clean-up", CleanUp, kLoneLf + kLoneCr + kToday},
    };
    for (const auto& r : rewrites) {
        WriteBytes(path_, kLoneLf + kLoneCr + kToday + kOld);
        const FileError error = r.run(path_);
        ASSERT_TRUE(error.Ok()) << r.name << ": " << error.ToString().toStdString();
        EXPECT_EQ(Bytes(), r.expected) << r.name;
    }
}

}  // namespace
}  // namespace schedule
