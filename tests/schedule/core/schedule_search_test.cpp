/*
 * Searches a written schedule file and checks that whole lines come back in file order, matched by
 * exact text, so that letter case and full-width forms count and a note line is found without its
 * entry.
 */
#include "schedule/core/schedule_search.h"

#include <QDir>

#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using ScheduleSearchTest = ScheduleFixture;

TEST_F(ScheduleSearchTest, WholeLinesThatHoldTheText) {
    WriteLines({
        u"97/05/10 歯医者 ▼"_s,
        u"保険証を持参"_s,
        u"97/05/12 会議,資料\"A\",議事録"_s,
        u"05/10 母の誕生日 ABC"_s,
        u"10 家賃 ＡＢＣ"_s,
    });
    struct Case {
        QString needle;
        QStringList lines;
    } cases[] = {
        {u"保険証"_s, {u"保険証を持参"_s}},  // a note line alone, without its entry
        {u"資料\"A\""_s, {u"97/05/12 会議,資料\"A\",議事録"_s}},
        {u","_s, {u"97/05/12 会議,資料\"A\",議事録"_s}},
        {u"ABC"_s, {u"05/10 母の誕生日 ABC"_s}},
        {u"abc"_s, {}},
        {u"ＡＢＣ"_s, {u"10 家賃 ＡＢＣ"_s}},
        {u"97/05/1"_s, {u"97/05/10 歯医者 ▼"_s, u"97/05/12 会議,資料\"A\",議事録"_s}},
        {u"どこにもない"_s, {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        const SearchResult got = SearchSchedule(path_, c.needle);
        EXPECT_TRUE(got.error.Ok());
        EXPECT_EQ(got.lines, c.lines) << c.needle.toStdString();
    }
    // In the message a found line is followed by CR LF, even when it is the only one.
    EXPECT_EQ(SearchSchedule(path_, u"保険証"_s).MessageText(), u"保険証を持参\r\n"_s);
    EXPECT_EQ(SearchSchedule(path_, u"どこにもない"_s).MessageText(), QString());
}

// The missing file comes first, because the folder then takes its path. Having no file counts as
// no hits, while a folder fails at the read step.
TEST_F(ScheduleSearchTest, MissingFileFindsNothingAndAFolderIsAnError) {
    EXPECT_TRUE(SearchSchedule(path_, u"x"_s).lines.isEmpty());
    EXPECT_TRUE(SearchSchedule(path_, u"x"_s).error.Ok());
    ASSERT_TRUE(QDir().mkdir(path_));
    EXPECT_EQ(SearchSchedule(path_, u"x"_s).error.step, FileStep::Read);
}

}  // namespace
}  // namespace schedule
