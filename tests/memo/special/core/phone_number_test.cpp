/*
 * Pins which phone number is offered for dialling. FindPhoneNumber searches a body in one of two
 * ways: if it holds the mark ℡, the number characters after the first mark are taken; otherwise a
 * separator with exactly four digits after it is looked for, and the number around it is taken.
 * SelectionNumber does not search and only removes blanks from the end of the selected text.
 */
#include "memo/special/core/phone_number.h"

#include <gtest/gtest.h>

namespace {

// After the mark one blank is skipped and at most 15 characters are taken. A mark that yields
// nothing still rules out the other search, as "℡x ℡03-1234-5678" shows. Without a mark the
// separators are tried from the left: in "2024-05-10 会議 03-1234-5678。" the hyphens before 05 and
// 10 fail, as only two digits follow. A ")" is tried only when the text has no "-" left, so
// "(03)1234 x 99-12" gives nothing.
TEST(FindPhoneNumber, OffersTheNumberABodyHolds) {
    const struct Case {
        const char* name;
        QString body;
        QString expected;
    } cases[] = {
        {"mark, blank, 2-4-4", u"山田 ℡ 03-1234-5678 まで"_qs, "03-1234-5678"},
        {"mark without blank", u"山田 ℡03-1234-5678 まで"_qs, "03-1234-5678"},
        {"mark, area code in brackets, up to the blank", u"℡(03)1234-5678 会社"_qs,
         "(03)1234-5678"},
        {"mark, two blanks: the second ends an empty number", u"℡  03-1234-5678"_qs, ""},
        {"mark, at most 15 characters", u"℡0120-1234-5678-9999"_qs, "0120-1234-5678-"},
        {"mark, nothing after it", u"電話 ℡"_qs, ""},
        {"mark wins over a later number", u"℡ 011-222-3333\r\n自宅 03-9999-8888"_qs,
         "011-222-3333"},
        {"only the first mark counts", u"℡x ℡03-1234-5678"_qs, ""},
        {"no mark: word, blank, 2-4-4", u"会社 03-1234-5678"_qs, "03-1234-5678"},
        {"no mark: number at the very start", u"03-1234-5678 会社"_qs, "03-1234-5678"},
        {"no mark: ')' when no '-' is left", u"(0123)4567 自宅"_qs, "(0123)4567"},
        {"no mark: ')' then four digits at the end", u"番号(0123)4567"_qs, "(0123)4567"},
        {"no mark: five digits do not qualify", u"会社 03-12345"_qs, ""},
        {"no mark: three digits do not qualify", u"会社 03-123 あ"_qs, ""},
        {"no mark: a later separator qualifies", u"2024-05-10 会議 03-1234-5678。"_qs,
         "03-1234-5678"},
        {"no mark: the first qualifying separator wins", u"a 1-2345 b 6-7890"_qs, "1-2345"},
        {"no mark: ')' is not looked at while a '-' is left", u"(03)1234 x 99-12"_qs, ""},
        {"no separator at all", u"電話番号なし"_qs, ""},
        {"empty body", u""_qs, ""},
        {"full-width digits are no number characters", u"会社 ０３-１２３４-５６７８"_qs, ""},
        {"full-width digits end the walk back", u"会社０３-1234"_qs, "-1234"},
        {"full-width digits after the mark", u"℡ ０３-１２３４"_qs, ""},
        {"full-width hyphen is no separator", u"会社 03ー1234"_qs, ""},
        {"line break ends the walk back", u"会議\r\n03-1234-5678"_qs, "03-1234-5678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(special::FindPhoneNumber(c.body), c.expected) << c.name;
    }
}

// The limit of 15 belongs to the mark. Without it all 201 characters come back, 196 nines and
// "-1234"; after it only the first 15 nines do.
TEST(FindPhoneNumber, AVeryLongNumberIsTakenWholeWithoutTheMarkAndCutAfterIt) {
    const QString digits = QString(196, u'9');
    const QString body = u"長い "_qs + digits + u"-1234 終"_qs;
    EXPECT_EQ(special::FindPhoneNumber(body), digits + "-1234");
    EXPECT_EQ(special::FindPhoneNumber(u"℡"_qs + digits + "-1234"), QString(15, u'9'));
}

// Blanks in front and inside stay, as do letters and full-width characters: "  03 1234  " loses
// only its last two blanks. A selection of nothing but blanks becomes empty.
TEST(SelectionNumber, DialsTheSelectionAsSelected) {
    const struct Case {
        QString selection;
        QString expected;
    } cases[] = {
        {"03-1234-5678", "03-1234-5678"},
        {"03-1234-5678   ", "03-1234-5678"},
        {"  03 1234  ", "  03 1234"},
        {"0120-ABC-DEF", "0120-ABC-DEF"},
        {u"電話 ０３"_qs, u"電話 ０３"_qs},
        // A full-width blank is not one of the blanks taken off.
        {u"03-1234　"_qs, u"03-1234　"_qs},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(special::SelectionNumber(c.selection), c.expected) << c.selection.toStdString();
    }
}

}  // namespace
