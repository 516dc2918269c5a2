#include "schedule/core/almanac.h"

#include <gtest/gtest.h>

namespace schedule {
namespace {

std::string Text(const QDate& day) {
    return day.toString(Qt::ISODate).toStdString();
}

// "MM-DD name" for each event, the way the published tables list them.
QStringList Listed(const std::vector<AlmanacEvent>& events) {
    QStringList lines;
    for (const AlmanacEvent& e : events) lines << e.day.toString(QStringLiteral("MM-dd ")) + e.name;
    return lines;
}

QStringList Lines(std::initializer_list<const char16_t*> lines) {
    QStringList result;
    for (const char16_t* line : lines) result << QString::fromUtf16(line);
    return result;
}

// The government almanac's dates (Japan time). None of these moments lies
// within a minute of midnight; the closest are 2025's 冬至 at 0:03 on 22
// December, 2024's 処暑 at 23:55 on 22 August, 2026's 春分 at 23:46 on
// 20 March and 2024's 大雪 at 0:17 on 7 December.
TEST(SolarTerms, PublishedDates) {
    struct Case {
        int year;
        QStringList expected;
    } cases[] = {
        {2024, Lines({u"01-06 小寒", u"01-20 大寒", u"02-04 立春", u"02-19 雨水", u"03-05 啓蟄",
                      u"03-20 春分", u"04-04 清明", u"04-19 穀雨", u"05-05 立夏", u"05-20 小満",
                      u"06-05 芒種", u"06-21 夏至", u"07-06 小暑", u"07-22 大暑", u"08-07 立秋",
                      u"08-22 処暑", u"09-07 白露", u"09-22 秋分", u"10-08 寒露", u"10-23 霜降",
                      u"11-07 立冬", u"11-22 小雪", u"12-07 大雪", u"12-21 冬至"})},
        {2025, Lines({u"01-05 小寒", u"01-20 大寒", u"02-03 立春", u"02-18 雨水", u"03-05 啓蟄",
                      u"03-20 春分", u"04-04 清明", u"04-20 穀雨", u"05-05 立夏", u"05-21 小満",
                      u"06-05 芒種", u"06-21 夏至", u"07-07 小暑", u"07-22 大暑", u"08-07 立秋",
                      u"08-23 処暑", u"09-07 白露", u"09-23 秋分", u"10-08 寒露", u"10-23 霜降",
                      u"11-07 立冬", u"11-22 小雪", u"12-07 大雪", u"12-22 冬至"})},
        {2026, Lines({u"01-05 小寒", u"01-20 大寒", u"02-04 立春", u"02-19 雨水", u"03-05 啓蟄",
                      u"03-20 春分", u"04-05 清明", u"04-20 穀雨", u"05-05 立夏", u"05-21 小満",
                      u"06-06 芒種", u"06-21 夏至", u"07-07 小暑", u"07-23 大暑", u"08-07 立秋",
                      u"08-23 処暑", u"09-07 白露", u"09-23 秋分", u"10-08 寒露", u"10-23 霜降",
                      u"11-07 立冬", u"11-22 小雪", u"12-07 大雪", u"12-22 冬至"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listed(SolarTermsOfYear(c.year)), c.expected) << c.year;
    }
}

// 2025: 立春 on 3 February puts 八十八夜 on 1 May and 二百十日 on 31 August;
// the 土用 of winter begins in January, before 立春. The 戊 days nearest the
// equinoxes: 20 March is itself one, 26 September (three days after 秋分)
// coincides with 彼岸明け.
TEST(SeasonalDays, PublishedDates2025) {
    EXPECT_EQ(Listed(SeasonalDaysOfYear(2025)),
              Lines({u"01-17 土用の入り", u"02-02 節分", u"03-17 彼岸の入り", u"03-20 社日",
                     u"03-23 彼岸明け", u"04-17 土用の入り", u"05-01 八十八夜", u"06-11 入梅",
                     u"07-01 半夏生", u"07-19 土用の入り", u"08-31 二百十日", u"09-10 二百二十日",
                     u"09-20 彼岸の入り", u"09-26 社日", u"09-26 彼岸明け", u"10-20 土用の入り"}));
}

// The equinox days of 2024 (spring) and 2019 (autumn) are 癸 days, with a 戊
// day five days either side: the earlier one is taken, whether the moment of
// the equinox falls before noon or after it.
TEST(SeasonalDays, ShanichiOnATieTakesTheEarlierDay) {
    struct Case {
        int year;
        QDate expected;  // the equinox: 2024-03-20 12:06, 2019-09-23 16:50
    } cases[] = {{2024, QDate(2024, 3, 15)}, {2019, QDate(2019, 9, 18)}};
    for (const auto& c : cases) {
        QList<QDate> shanichi;
        for (const AlmanacEvent& e : SeasonalDaysOfYear(c.year)) {
            if (e.name == QStringLiteral("社日")) shanichi << e.day;
        }
        ASSERT_EQ(shanichi.size(), 2) << c.year;
        EXPECT_TRUE(shanichi.contains(c.expected)) << Text(c.expected);
    }
}

TEST(Almanac, LunarDates) {
    struct Case {
        QDate day;
        const char16_t* text;
    } cases[] = {
        {QDate(2024, 9, 17), u"旧8月15日"},     // 中秋
        {QDate(2025, 10, 6), u"旧8月15日"},     // 中秋
        {QDate(2025, 1, 28), u"旧12月29日"},    // the last day of 2024's lunar year
        {QDate(2025, 1, 29), u"旧1月1日"},      // lunar New Year
        {QDate(2026, 2, 17), u"旧1月1日"},      // lunar New Year
        {QDate(2025, 7, 24), u"旧6月30日"},     //
        {QDate(2025, 7, 25), u"旧閏6月1日"},    // the leap month
        {QDate(2025, 8, 22), u"旧閏6月29日"},   //
        {QDate(2025, 8, 23), u"旧7月1日"},      //
        {QDate(2033, 12, 22), u"旧閏11月1日"},  // the leap month of 2033
    };
    for (const auto& c : cases) {
        const std::optional<LunarDate> lunar = LunarDateOf(c.day);
        ASSERT_TRUE(lunar) << Text(c.day);
        EXPECT_EQ(LunarDateText(*lunar), QString::fromUtf16(c.text)) << Text(c.day);
    }
}

TEST(Almanac, LinesOfADay) {
    struct Case {
        QDate day;
        QStringList lines;
    } cases[] = {
        {QDate(2025, 2, 2), Lines({u"旧1月5日", u"節分"})},
        {QDate(2025, 3, 20), Lines({u"旧2月21日", u"春分", u"社日"})},
        {QDate(2025, 9, 23), Lines({u"旧8月2日", u"秋分"})},
        {QDate(2025, 9, 26), Lines({u"旧8月5日", u"社日", u"彼岸明け"})},
        {QDate(2025, 7, 25), Lines({u"旧閏6月1日"})},
        {QDate(2024, 9, 17), Lines({u"旧8月15日"})},
        {QDate(1899, 12, 31), {}},
        {QDate(2101, 1, 1), {}},
        {QDate(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(AlmanacLinesOf(c.day), c.lines) << Text(c.day);
    EXPECT_FALSE(AlmanacLinesOf(QDate(1900, 1, 1)).isEmpty());
    EXPECT_FALSE(AlmanacLinesOf(QDate(2100, 12, 31)).isEmpty());
    EXPECT_TRUE(SolarTermsOfYear(1899).empty());
    EXPECT_TRUE(SeasonalDaysOfYear(2101).empty());
}

// Every year of the range: the terms follow one another 14 to 16 days apart
// (also across the year's end), in their order, each once; each 土用 begins
// 17 to 19 days before the 立 term that ends it. A search that lost its way
// near either end of the range would break one of these.
TEST(SolarTerms, EveryYearInOrderAndEvenlySpaced) {
    const QStringList order =
        Lines({u"小寒", u"大寒", u"立春", u"雨水", u"啓蟄", u"春分", u"清明", u"穀雨",
               u"立夏", u"小満", u"芒種", u"夏至", u"小暑", u"大暑", u"立秋", u"処暑",
               u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至"});
    QDate previous;
    for (int year = kLunisolarFirstYear; year <= kLunisolarLastYear; ++year) {
        const std::vector<AlmanacEvent> terms = SolarTermsOfYear(year);
        ASSERT_EQ(terms.size(), 24u) << year;
        for (size_t i = 0; i < terms.size(); ++i) {
            EXPECT_EQ(terms[i].name, order[qsizetype(i)]) << Text(terms[i].day);
            EXPECT_EQ(terms[i].day.year(), year) << Text(terms[i].day);
            if (previous.isValid()) {
                const qint64 gap = previous.daysTo(terms[i].day);
                EXPECT_TRUE(gap >= 14 && gap <= 16) << Text(terms[i].day) << " gap " << gap;
            }
            previous = terms[i].day;
        }
        QList<QDate> doyo;
        for (const AlmanacEvent& e : SeasonalDaysOfYear(year)) {
            if (e.name == QStringLiteral("土用の入り")) doyo << e.day;
        }
        ASSERT_EQ(doyo.size(), 4) << year;
        for (int i = 0; i < 4; ++i) {
            const qint64 toTerm = doyo[i].daysTo(terms[size_t(2 + 6 * i)].day);  // 立春, 立夏, ...
            EXPECT_TRUE(toTerm >= 17 && toTerm <= 19) << Text(doyo[i]) << " " << toTerm;
        }
    }
}

}  // namespace
}  // namespace schedule
