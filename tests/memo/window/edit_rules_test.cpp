/*
 * Checks the pure text and geometry rules behind memo editing, with no window involved. The
 * functions under test are called directly with literal strings or numbers, and tables of cases
 * are walked in a loop whose failure output names the case. The rules cover taking a title from a
 * body, indenting after Enter, converting line breaks between box and file, the drag threshold,
 * and the wording of the save prompt.
 */
#include "memo/window/edit_rules.h"

#include <gtest/gtest.h>

namespace {

const QString kIdeographicSpace = QString(QChar(0x3000));

QString Sp(int n) {
    return kIdeographicSpace.repeated(n);
}

// Full-width spaces and tabs survive the trimming, and a body that opens with a line break gives
// an empty title instead of falling through to its second line.
TEST(EditRules, TitleFromBodyTakesTheFirstLineTrimmedOfHalfWidthSpacesOnly) {
    struct Case {
        QString body;
        QString title;
    } cases[] = {
        {QStringLiteral("line one\nline two"), QStringLiteral("line one")},
        {QStringLiteral("  padded  \nrest"), QStringLiteral("padded")},
        {QStringLiteral("no break at all "), QStringLiteral("no break at all")},
        {Sp(1) + QStringLiteral("全角 "), Sp(1) + QStringLiteral("全角")},
        {QStringLiteral("\ttab\t"), QStringLiteral("\ttab\t")},
        {QStringLiteral("\nsecond"), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit_rules::TitleFromBody(c.body), c.title) << c.body.toStdString();
    }
}

TEST(EditRules, FirstLineStopsAtAnyLineBreak) {
    EXPECT_EQ(edit_rules::FirstLine(u"title\r\nmore"), QStringLiteral("title"));
    EXPECT_EQ(edit_rules::FirstLine(u"title\nmore"), QStringLiteral("title"));
    EXPECT_EQ(edit_rules::FirstLine(u"whole"), QStringLiteral("whole"));
}

// Each case is the body right after Enter went in at `caret`.
TEST(EditRules, AutoIndentCopiesTheFullWidthRunOfTheLineTypedIn) {
    // The caret is the index of the line break itself. In the first case two spaces and four
    // letters put it at 6, so the indent goes in at 7 and the caret ends at 9.
    struct Case {
        const char* name;
        QString text;
        int caret;
        bool fires;
        QString indent;
    } cases[] = {
        {"two full-width spaces", Sp(2) + QStringLiteral("item\n"), 6, true, Sp(2)},
        {"second line of three", QStringLiteral("top\n") + Sp(1) + QStringLiteral("a\nnext"), 6,
         true, Sp(1)},
        {"caret inside the run", Sp(1) + QStringLiteral("\n") + Sp(1) + QStringLiteral("x"), 1,
         true, Sp(1)},
        {"half-width spaces do not count", QStringLiteral("  item\n"), 6, true, QString()},
        {"tabs do not count", QStringLiteral("\titem\n"), 5, true, QString()},
        {"no run", QStringLiteral("item\n"), 4, true, QString()},
        {"caret 0 means nothing pending", QStringLiteral("\n") + Sp(2), 0, false, QString()},
        {"no line break at the caret", Sp(2) + QStringLiteral("itemx"), 6, false, QString()},
        {"caret past the end", Sp(2), 5, false, QString()},
    };
    for (const Case& c : cases) {
        const auto indent = edit_rules::AutoIndentAfterEnter(c.text, c.caret);
        ASSERT_EQ(indent.has_value(), c.fires) << c.name;
        // A line without a full-width run still yields a result with empty text; no result at all
        // means there was no Enter to handle.
        if (!indent) continue;
        EXPECT_EQ(indent->text, c.indent) << c.name;
        EXPECT_EQ(indent->position, c.caret + 1) << c.name;
        EXPECT_EQ(indent->caret, c.caret + 1 + c.indent.size()) << c.name;
    }
}

TEST(EditRules, BoxTextAndStoredBodyConvertLineBreaks) {
    EXPECT_EQ(edit_rules::ToStoredBody(u"a\nb\n"), QStringLiteral("a\r\nb\r\n"));
    // An existing CR LF pair must stay one break, while a lone CR becomes a full pair.
    EXPECT_EQ(edit_rules::ToStoredBody(u"a\r\nb\rc"), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(edit_rules::ToStoredBody(QStringLiteral("a") + QChar::LineSeparator + "b"),
              QStringLiteral("a\r\nb"));
    EXPECT_EQ(edit_rules::ToBoxText(u"a\r\nb\r\n\r\nc"), QStringLiteral("a\nb\n\nc"));
    const QString stored = QStringLiteral("一\r\n\r\n　二");
    EXPECT_EQ(edit_rules::ToStoredBody(edit_rules::ToBoxText(stored)), stored);
}

TEST(EditRules, DragStartsOnlyBeyondTheSquaredThreshold) {
    EXPECT_FALSE(edit_rules::ExceedsDragThreshold(100, 100));  // exactly 20000
    EXPECT_TRUE(edit_rules::ExceedsDragThreshold(101, 100));
    // The squares are summed, so the sign drops out: 142 squared is 20164, above 20000, while 141
    // squared is 19881.
    EXPECT_TRUE(edit_rules::ExceedsDragThreshold(-142, 0));
    EXPECT_FALSE(edit_rules::ExceedsDragThreshold(0, -141));
}

TEST(EditRules, SavePromptNamesTheButtonCaption) {
    EXPECT_EQ(
        edit_rules::SavePromptText(QStringLiteral("終了する前にメモを"), QStringLiteral("更新")),
        QStringLiteral("終了する前にメモを更新しますか？"));
}

}  // namespace
