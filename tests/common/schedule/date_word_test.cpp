/*
 * Checks the rules that turn the first word of a schedule entry into a date form and decide on
 * which days the entry shows. Tables of words go through the text rule and the byte rule side by
 * side, and the matching tests then send normalized words to MatchesDay for each day of a fixed
 * range. Further tables cover the way back from a day to a word, the test for what counts as a
 * date word, and the reading of a word into a real day. The tests share no state, so their order
 * does not matter.
 */
#include "common/schedule/date_word.h"

#include <gtest/gtest.h>

namespace schedule {
namespace {

// Lets a failed comparison print a readable form instead of a number. None leaves the switch and
// shares the final return, so the function returns a string for any value.
const char* FormName(DateForm form) {
    switch (form) {
        case DateForm::OneTime:
            return "one-time";
        case DateForm::Yearly:
            return "yearly";
        case DateForm::Monthly:
            return "monthly";
        case DateForm::None:
            break;
    }
    return "none";
}

// Length and separators decide where zeros go: "96/4/15" and "96/04/5" both have seven characters,
// but the first gets its zero before the month and the second before the day. "Meeting" also has
// seven and is padded before its last letter.
TEST(NormalizeDatePart, EveryFormAndExample) {
    struct Case {
        const char* word;
        const char* normalized;
        DateForm form;
    } cases[] = {
        {"96-04-01", "96/04/01", DateForm::OneTime},
        {"96/04-01", "96/04/01", DateForm::OneTime},
        {"96-04/01", "96/04/01", DateForm::OneTime},
        {"96/04/01", "96/04/01", DateForm::OneTime},
        {"96/4/1", "96/04/01", DateForm::OneTime},
        {"96/4/01", "96/04/01", DateForm::OneTime},
        {"96/04/1", "96/04/01", DateForm::OneTime},
        {"96/4/15", "96/04/15", DateForm::OneTime},
        {"96/04/5", "96/04/05", DateForm::OneTime},
        {"4/1", "04/01", DateForm::Yearly},
        {"04/01", "04/01", DateForm::Yearly},
        {"4/15", "04/15", DateForm::Yearly},
        {"12/5", "12/05", DateForm::Yearly},
        {"5", "05", DateForm::Monthly},
        {"05", "05", DateForm::Monthly},
        // Only lengths and the places of "/" and "-" count.
        {"Meeting", "Meetin0g", DateForm::OneTime},
        {"abcd", "abc0d", DateForm::Yearly},
        {"14:30", "14:30", DateForm::Yearly},
        // Hyphens become "/" only in words of eight characters.
        {"96-4-1", "96-04-01", DateForm::OneTime},
        {"4-1", "04-01", DateForm::Yearly},
        {"", "", DateForm::None},
        {"1997/04/01", "1997/04/01", DateForm::None},
        {"123456789", "123456789", DateForm::None},
    };
    for (const auto& c : cases) {
        const NormalizedDate got = NormalizeDatePart(QString::fromUtf8(c.word));
        EXPECT_EQ(got.word, QString::fromUtf8(c.normalized)) << c.word;
        EXPECT_STREQ(FormName(got.form), FormName(c.form)) << c.word;
        // The byte rule must agree wherever a day could match.
        const NormalizedDate bytes = NormalizeDatePartBytes(QByteArray(c.word));
        EXPECT_EQ(bytes.form, got.form) << c.word;
        // Without a form no day can match, so the two rules need not agree on the text they leave.
        if (got.form != DateForm::None) {
            EXPECT_EQ(bytes.word, got.word) << c.word;
        }
    }
}

TEST(NormalizeDatePart, NonAsciiWordsNeverMatchInEitherRule) {
    // Full-width digits normalise to a form but compare unequal to any day.
    const NormalizedDate text = NormalizeDatePart(u"５");
    // One character counts as a day of the month and is padded like "5". The byte word has two
    // bytes, the length of "05", yet must get no form.
    EXPECT_EQ(text.word, QStringLiteral("0５"));
    EXPECT_EQ(NormalizeDatePartBytes(QByteArray("\x82\x54")).form, DateForm::None);
    // A whole year covers every month and day number; ASSERT stops at the first wrong match.
    for (QDate d(1997, 1, 1); d.year() == 1997; d = d.addDays(1)) {
        ASSERT_FALSE(MatchesDay(text, d));
    }
}

// The days of 1993-2001 a word puts its entry on.
QList<QDate> DaysOf(const char* word) {
    const NormalizedDate date = NormalizeDatePart(QString::fromUtf8(word));
    QList<QDate> days;
    // Nine years hold each two-digit year at most once, cross from 99 to 00 and include the leap
    // years 1996 and 2000.
    for (QDate d(1993, 1, 1); d.year() <= 2001; d = d.addDays(1)) {
        if (MatchesDay(date, d)) days << d;
    }
    return days;
}

TEST(MatchesDay, OneTimeWordsPutTheirEntryOnOneDay) {
    for (const char* word : {"96-04-01", "96/04-01", "96/4/1", "96/4/01", "96/04/1", "96/04/01"}) {
        // Comparing the whole list also catches extra days, not just a missing one.
        EXPECT_EQ(DaysOf(word), QList<QDate>{QDate(1996, 4, 1)}) << word;
    }
    EXPECT_EQ(DaysOf("00/02/29"), QList<QDate>{QDate(2000, 2, 29)});
    EXPECT_EQ(DaysOf("99/12/31"), QList<QDate>{QDate(1999, 12, 31)});
}

TEST(MatchesDay, RecurringWords) {
    // Yearly 4/1 and 04/01: 1 April of every year.
    for (const char* word : {"4/1", "04/01"}) {
        const QList<QDate> days = DaysOf(word);
        ASSERT_EQ(days.size(), 9) << word;
        for (const QDate& d : days) EXPECT_TRUE(d.month() == 4 && d.day() == 1) << word;
    }
    // Monthly 5 and 05: the 5th of every month.
    for (const char* word : {"5", "05"}) {
        const QList<QDate> days = DaysOf(word);
        // Nine years of twelve months give 108 days; the count catches gaps that the loop below
        // cannot see.
        ASSERT_EQ(days.size(), 9 * 12) << word;
        for (const QDate& d : days) EXPECT_EQ(d.day(), 5) << word;
    }
    // 02/29 only in leap years; 31 only in months of 31 days.
    EXPECT_EQ(DaysOf("02/29"), (QList<QDate>{QDate(1996, 2, 29), QDate(2000, 2, 29)}));
    const QList<QDate> thirtyFirsts = DaysOf("31");
    // Seven months have 31 days, so 9 * 7 = 63.
    EXPECT_EQ(thirtyFirsts.size(), 9 * 7);
    for (const QDate& d : thirtyFirsts) EXPECT_NE(d.month(), 4);
}

TEST(MatchesDay, WordsWithoutAUsableFormNeverShow) {
    // The words fail for different reasons: "96-4-1" becomes "96-04-01" and keeps its hyphens,
    // "1997/04/01" has no form, and "32" and "13/01" have a form but name no real day.
    for (const char* word : {"Meeting", "96-4-1", "14:30", "", "1997/04/01", "32", "13/01"}) {
        EXPECT_TRUE(DaysOf(word).isEmpty()) << word;
    }
}

TEST(DateWordOf, WritesEachForm) {
    // Year, month and day are all below ten, so a missing zero shows in every part.
    const QDate day(2005, 3, 7);
    EXPECT_EQ(DateWordOf(day, DateForm::OneTime), QStringLiteral("05/03/07"));
    EXPECT_EQ(DateWordOf(day, DateForm::Yearly), QStringLiteral("03/07"));
    EXPECT_EQ(DateWordOf(day, DateForm::Monthly), QStringLiteral("07"));
    EXPECT_EQ(DateWordOf(day, DateForm::None), QString());
}

// This rule differs from normalizing: times such as "10:00" pass, while the monthly "05" does not.
// The day must exist, so "97/02/29" fails, but "2/29" passes because no year rules it out.
TEST(IsDateWord, AcceptedAndRejectedWords) {
    struct Case {
        const char16_t* word;
        bool date;
    } cases[] = {
        {u"96/04/01", true},     {u"96-4-1", true},    {u"96/04-01", true},  {u"12/24", true},
        {u"4/1", true},          {u"04-01", true},     {u"2/29", true},      {u"7/5/10", true},
        {u"1997/04/01", true},   {u"1997-4-1", true},  {u"00/02/29", true},  {u"10:00", true},
        {u"9:05", true},         {u"0:00", true},      {u"23:59:59", true},  {u"", false},
        {u"05", false},          {u"5", false},        {u"1997", false},     {u"13/1", false},
        {u"4/31", false},        {u"0/1", false},      {u"97/02/29", false}, {u"96/13/01", false},
        {u"123/4/5", false},     {u"4/1/96", false},   {u"96//01", false},   {u"/4/1", false},
        {u"4/", false},          {u"24:00", false},    {u"10:60", false},    {u"10:5", false},
        {u"100:00", false},      {u"10:00:60", false}, {u"1:2:3", false},    {u"10:00 ", false},
        {u"１２/２４", false},   {u"Meeting", false},  {u"a/b", false},      {u"10:00/", false},
        {u"96/04/01/02", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDateWord(QStringView(c.word)), c.date)
            << QString::fromUtf16(c.word).toStdString();
    }
}

// Two-digit years from 69 belong to the 1900s and those up to 68 to the 2000s. The reference year
// 1997 fills in for "4/1", but "96/4/1" keeps its own year.
TEST(ParseDateWord, YearsAndTheReferenceYear) {
    struct Case {
        const char* word;
        QDate day;
    } cases[] = {
        {"69/1/1", QDate(1969, 1, 1)},
        {"68/12/31", QDate(2068, 12, 31)},
        {"96/4/1", QDate(1996, 4, 1)},
        {"0/2/29", QDate(2000, 2, 29)},
        {"1996-04-15", QDate(1996, 4, 15)},
        {"4/1", QDate(1997, 4, 1)},
        {"2/29", QDate()},
        {"10:00", QDate()},
        {"05", QDate()},
    };
    for (const auto& c : cases) {
        const auto got = ParseDateWord(QString::fromLatin1(c.word), 1997);
        // A word that gives no day becomes an invalid QDate, which equals the QDate() in the
        // table.
        EXPECT_EQ(got.value_or(QDate()), c.day) << c.word;
    }
    // The same word fails above with 1997 and succeeds here because 1996 is a leap year.
    EXPECT_EQ(ParseDateWord(u"2/29", 1996), QDate(1996, 2, 29));
}

}  // namespace
}  // namespace schedule
