/*
 * Pins down how two-digit years map to full years, how dates and stamps are written, and which
 * texts the parsers refuse.
 */
#include "common/two_digit_date.h"

#include <gtest/gtest.h>

namespace {

TEST(TwoDigitDate, YearsSplitAt69) {
    // The cases stand on both sides of the split: 69 to 99 belong to the 1900s, 0 to 68 to the
    // 2000s.
    const std::pair<int, int> cases[] = {{69, 1969}, {99, 1999}, {0, 2000}, {29, 2029}, {68, 2068}};
    for (auto [yy, full] : cases) EXPECT_EQ(twodigit::FullYear(yy), full) << yy;
}

TEST(TwoDigitDate, Texts) {
    const QDateTime t(QDate(1997, 5, 4), QTime(9, 5));
    EXPECT_EQ(twodigit::StampText(t), "97/05/04 09:05");
    EXPECT_EQ(twodigit::DateText(QDate(2004, 12, 31)), "04/12/31");
    EXPECT_EQ(twodigit::CompactDateText(QDate(2000, 1, 2)), "000102");
}

TEST(TwoDigitDate, Parse) {
    EXPECT_EQ(twodigit::ParseDateText(u"97/05/10"), QDate(1997, 5, 10));
    // 29 February exists in 2000 but not in 1900, so this also proves the century.
    EXPECT_EQ(twodigit::ParseDateText(u"00/02/29"), QDate(2000, 2, 29));
    // Parsing is strict: a day that does not exist, a one-digit month, other separators, letters
    // and a trailing blank are each refused.
    for (const char16_t* bad :
         {u"97/02/30", u"97/5/10", u"", u"97-05-10", u"ab/cd/ef", u"97/05/10 "}) {
        EXPECT_FALSE(twodigit::ParseDateText(bad)) << QString::fromUtf16(bad).toStdString();
    }
    EXPECT_EQ(twodigit::ParseStampText(u"97/05/10 23:59"),
              QDateTime(QDate(1997, 5, 10), QTime(23, 59)));
    EXPECT_FALSE(twodigit::ParseStampText(u"97/05/10 24:00"));
}

}  // namespace
