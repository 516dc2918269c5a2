#include "common/schedule/entry_line.h"

#include <gtest/gtest.h>

namespace schedule {
namespace {

TEST(SplitEntryLine, DateWordAndText) {
    struct Case {
        const char16_t* line;
        bool entry;
        const char16_t* word;
        const char16_t* text;
    } cases[] = {
        {u"97/05/10 会議", true, u"97/05/10", u"会議"},
        {u"97/05/10 14:30 打合せ ▼", true, u"97/05/10", u"14:30 打合せ ▼"},
        {u"97/05/10 ", true, u"97/05/10", u""},
        {u" 先頭が空白", true, u"", u"先頭が空白"},
        {u"空白のない行", false, u"", u""},
        {u"", false, u"", u""},
    };
    for (const auto& c : cases) {
        const auto got = SplitEntryLine(QStringView(c.line));
        ASSERT_EQ(got.has_value(), c.entry) << QString::fromUtf16(c.line).toStdString();
        if (!got) continue;
        EXPECT_EQ(got->dateWord, QStringView(c.word));
        EXPECT_EQ(got->text, QStringView(c.text));
    }
}

TEST(EntryExtent, EditAndCleanupRules) {
    struct Case {
        const char16_t* line;
        bool edit;     // belongs to the entry before it in the day editor
        bool cleanup;  // goes to the archive with a removed entry
    } cases[] = {
        {u"保険証を持参", true, true},      // no space
        {u"", true, true},                  // empty line
        {u" 字下げした行", true, true},     // empty first word
        {u"123456789 x", true, true},       // first space at position 10
        {u"12345678 x", true, true},        // digits alone are no date
        {u"Meeting at three", true, true},  // ordinary word
        {u"10:00 受付", true, false},       // a time: edit keeps it, clean-up stops
        {u"9:30:15 点呼", true, false},
        {u"10:00/ x", true, true},            // ":" with "/" and no date
        {u"12/24 クリスマス", false, false},  // month/day word
        {u"96/04/01 x", false, false},
        {u"96-4-1 x", false, false},
        {u"1997/4/1 x", false, false},
        {u"4/31 x", true, true},    // no such day
        {u"05 家賃", true, false},  // monthly entry stays in clean-up
        {u"32 x", true, true},
    };
    for (const auto& c : cases) {
        const std::string name = QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(BelongsToEntryForEdit(QStringView(c.line)), c.edit) << name;
        EXPECT_EQ(BelongsToEntryForCleanup(QStringView(c.line)), c.cleanup) << name;
    }
}

}  // namespace
}  // namespace schedule
