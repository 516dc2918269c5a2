#include "memo/store/memo_format.h"

#include <gtest/gtest.h>

#include "common/codepage.h"

namespace {

using memo::FindHeaderLikeLine;
using memo::HeaderLikeLine;
using memo::HeaderParts;

QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

TEST(MemoFormat, HeaderDetectionOnTextAndOnStoredBytes) {
    const struct {
        const char16_t* line;
        bool header;
    } cases[] = {
        {u"[Shopping] 97/05/04 12:30", true},
        {u"[〆Report] 97/05/10 00:00", true},
        {u"[see] 5/4 at 3:00", true},  // a body line that will read as a header
        {u"[] 97/05/04 12:30", true},  // empty title
        {u"[a/b:c] x", true},          // the three characters may stand in the title
        {u"[/:] ", true},
        {u"[x] ]/:", true},
        {u"[Shopping]97/05/04 12:30", false},    // no "] "
        {u"[Shopping] 97-05-04 12.30", false},   // neither "/" nor ":"
        {u"[Shopping] 97/05/04", false},         // no ":"
        {u"[Shopping] 12:30", false},            // no "/"
        {u" [Shopping] 97/05/04 12:30", false},  // "[" is not first
        {u"[", false},
        {u"", false},
        {u"【題】 97/05/04 12:30", false},  // full-width brackets are not brackets
        {u"[題]　97/05/04 12:30", false},   // a full-width space is not a space
        {u"/:] [", false},
        {u"[‐ 97/05/04 12:30", false},  // stored as 81 5D 20: "] " in bytes, not in text
        {u"[ソ] 表/髙:", true},
        // "]" after a byte that may begin a double-byte character: メ is 83 81,
        // so only the decoded text tells that "]" stands alone.
        {u"[メ] 97/05/04 12:30", true},
        {u"[‐ a] 97/05/04 12:30", true},  // the first "] " in bytes is inside ‐
        {u"[ｱ] 97/05/04 12:30", true},    // a half-width kana byte begins nothing
        {u"[表] 97/05/04 12:30", true},   // 95 5C: a trail byte that begins nothing
    };
    for (const auto& c : cases) {
        const QString line = S(c.line);
        EXPECT_EQ(memo::IsHeaderLine(line), c.header) << line.toStdString();
        EXPECT_EQ(memo::IsHeaderLineBytes(cp932::Encode(line)), c.header) << line.toStdString();
    }
    // The byte test on a line whose "]" exists only as a trail byte.
    ASSERT_TRUE(cp932::Encode(S(u"‐ ")).contains("] "));
}

TEST(MemoFormat, BodyLinesThatWouldReadAsHeaders) {
    struct Case {
        QString body;
        int number;  // 0: none
        QString line;
    };
    const Case cases[] = {
        {"plain\r\ntext", 0, ""},
        // "[" but no "/", "] " or ":" after it.
        {"[x] not a header\r\n[5/4 3:00]\r\n[a]b/c:d", 0, ""},
        {"[see] 5/4 at 3:00", 1, "[see] 5/4 at 3:00"},
        {"one\r\ntwo\r\n[see] 5/4 at 3:00\r\n[b] 97/05/04 12:30", 3, "[see] 5/4 at 3:00"},
        // Lines end in LF or CR alone too, as the reader takes them.
        {"one\n[b] 97/05/04 12:30", 2, "[b] 97/05/04 12:30"},
        {"one\rtwo\r[b] 97/05/04 12:30\r", 3, "[b] 97/05/04 12:30"},
        // Not at the start of its line.
        {" [b] 97/05/04 12:30", 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<HeaderLikeLine> found = FindHeaderLikeLine(c.body);
        EXPECT_EQ(found ? found->number : 0, c.number) << c.body.toStdString();
        if (found) {
            EXPECT_EQ(found->text, c.line);
        }
    }
}

TEST(MemoFormat, SplitHeaderCutsAtTheFirstBracket) {
    const struct {
        const char16_t* line;
        const char16_t* title;
        const char16_t* stamp;
    } cases[] = {
        {u"[Shopping] 97/05/04 12:30", u"Shopping", u"97/05/04 12:30"},
        {u"[] 97/05/04 12:30", u"", u"97/05/04 12:30"},
        {u"[a]b] 97/05/04 12:30", u"a", u"] 97/05/04 12:30"},  // "]" in the title
        {u"[t]] 97/05/04 12:30", u"t", u" 97/05/04 12:30"},
        {u"[see] 5/4 at 3:00", u"see", u"5/4 at 3:00"},
        {u"[〆報告] 97/05/10 00:00", u"〆報告", u"97/05/10 00:00"},
        {u"[t]", u"t", u""},
        {u"[t] ", u"t", u""},
        {u"[t]x", u"t", u""},
    };
    for (const auto& c : cases) {
        const HeaderParts parts = memo::SplitHeader(S(c.line));
        EXPECT_EQ(parts.title, S(c.title)) << S(c.line).toStdString();
        EXPECT_EQ(parts.stamp, S(c.stamp)) << S(c.line).toStdString();
    }
}

TEST(MemoFormat, ComposedHeadersSplitBack) {
    EXPECT_EQ(memo::ComposeHeader("買い物", "97/05/04 12:30"), S(u"[買い物] 97/05/04 12:30"));
    const struct {
        QDateTime now;
        const char16_t* header;
    } cases[] = {
        {QDateTime(QDate(1997, 5, 4), QTime(9, 5)), u"[買い物] 97/05/04 09:05"},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), u"[買い物] 00/01/01 00:00"},
        {QDateTime(QDate(2029, 12, 31), QTime(23, 59)), u"[買い物] 29/12/31 23:59"},
    };
    for (const auto& c : cases) {
        const QString header = memo::ComposeNewHeader("買い物", c.now);
        EXPECT_EQ(header, S(c.header));
        EXPECT_TRUE(memo::IsHeaderLine(header));
        EXPECT_EQ(memo::SplitHeader(header).title, "買い物");
        EXPECT_FALSE(memo::IsFixedStamp(memo::SplitHeader(header).stamp));
    }
}

TEST(MemoFormat, ExactAndLooseMatch) {
    const struct {
        const char16_t* line;
        const char16_t* title;
        const char16_t* stamp;
        bool exact;
        bool loose;
    } cases[] = {
        {u"[A] 97/05/04 12:30", u"A", u"97/05/04 12:30", true, true},
        {u"[A] 97/05/04 12:30 extra", u"A", u"97/05/04 12:30", true, true},
        {u"[A]x97/05/04 12:30", u"A", u"97/05/04 12:30", false, true},
        {u"[A] note 97/05/04 12:30", u"A", u"97/05/04 12:30", false, true},
        {u"[A] 97/05/04 12:30", u"A", u"  97/05/04 12:30 ", false, true},  // spaces trimmed
        {u"[A] 97/05/04 12:30", u"A", u"　97/05/04 12:30", false, false},  // full-width kept
        {u"[A] 97/05/04 12:31", u"A", u"97/05/04 12:30", false, false},
        {u"[AB] 97/05/04 12:30", u"A", u"97/05/04 12:30", false, false},
        {u"[a] 97/05/04 12:30", u"A", u"97/05/04 12:30", false, false},  // case counts
        {u" [A] 97/05/04 12:30", u"A", u"97/05/04 12:30", false, false},
        {u"[] 97/05/04 12:30", u"", u"97/05/04 12:30", true, true},
    };
    for (const auto& c : cases) {
        const QString line = S(c.line);
        EXPECT_EQ(memo::MatchesExact(line, S(c.title), S(c.stamp)), c.exact) << line.toStdString();
        EXPECT_EQ(memo::MatchesLoose(line, S(c.title), S(c.stamp)), c.loose) << line.toStdString();
    }
}

TEST(MemoFormat, StampProbeIsTheStampWhenOnlyItsBytesCanHoldIt) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"97/05/04 12:30", "97/05/04 12:30"},
        {u"5/4 3:00", "5/4 3:00"},
        {u"5/4 at 3:00", ""},  // letters may stand inside double-byte characters
        {u"97/05/04 12:30 版", ""},
        {u"１２:30", ""},
        {u"12:30?", "12:30?"},
        {u"12:30@", ""},
        {u"", ""},
    };
    for (auto [stamp, probe] : cases) {
        EXPECT_EQ(memo::StampProbe(S(stamp)), QByteArray(probe)) << S(stamp).toStdString();
    }
}

TEST(MemoFormat, FixedStamps) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"01/03:45", true},
        {u"ab/cd:ef and more", true},
        {u"97/05/04 12:30", false},
        {u"01/03", false},
        {u"", false},
        {u"1/03:45", false},
        {u"01/0:3:45", false},
    };
    for (auto [stamp, fixed] : cases) {
        EXPECT_EQ(memo::IsFixedStamp(S(stamp)), fixed) << S(stamp).toStdString();
    }
}

TEST(MemoFormat, CopyNamesReplaceTheLastThreeCharacters) {
    const struct {
        const char16_t* file;
        const char16_t* undo;
        const char16_t* initial;
        const char16_t* temp;
    } cases[] = {
        {u"KANVO.KVN", u"KANVO.$_$", u"KANVO.BAK", u"Kanvo.$$$"},
        {u"memo.ab", u"memo$_$", u"memoBAK", u"Kanvo.$$$"},
        {u"memo.kvnx", u"memo.k$_$", u"memo.kBAK", u"Kanvo.$$$"},
        {u"/home/u/KANVO.KVN", u"/home/u/KANVO.$_$", u"/home/u/KANVO.BAK", u"/home/u/Kanvo.$$$"},
        {u"/a b/日本語 の メモ.KVN", u"/a b/日本語 の メモ.$_$", u"/a b/日本語 の メモ.BAK",
         u"/a b/Kanvo.$$$"},
        {u"sub.dir/x.KVN", u"sub.dir/x.$_$", u"sub.dir/x.BAK", u"sub.dir/Kanvo.$$$"},
        // A name shorter than three characters never borrows from its folder.
        {u"dir.abc/ab", u"dir.abc/$_$", u"dir.abc/BAK", u"dir.abc/Kanvo.$$$"},
    };
    for (const auto& c : cases) {
        const QString file = S(c.file);
        EXPECT_EQ(memo::UndoCopyName(file), S(c.undo)) << file.toStdString();
        EXPECT_EQ(memo::InitialCopyName(file), S(c.initial)) << file.toStdString();
        EXPECT_EQ(memo::TempFileName(file), S(c.temp)) << file.toStdString();
    }
}

}  // namespace
