#include "common/codepage.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>

namespace {

struct CharCase {
    const char16_t* text;
    QByteArray bytes;
};

TEST(Codepage, WindowsTableCharacters) {
    const CharCase cases[] = {
        {u"～", QByteArray("\x81\x60")},  // wave dash is the full-width tilde in this table
        {u"①", QByteArray("\x87\x40")},  {u"ー", QByteArray("\x81\x5B")},
        {u"ソ", QByteArray("\x83\x5C")},                                   // second byte is "\"
        {u"表", QByteArray("\x95\x5C")}, {u"髙", QByteArray("\xFB\xFC")},  // IBM extension kanji
        {u"ｱ", QByteArray("\xB1")},      {u"A\\~", QByteArray("A\\~")},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(cp932::Encode(text), c.bytes) << text.toStdString();
        EXPECT_EQ(cp932::Decode(c.bytes), text) << text.toStdString();
    }
}

TEST(Codepage, UndecodableBytesSurvive) {
    const QByteArray cases[] = {
        QByteArray("\x80"),
        QByteArray("\xA0"),
        QByteArray("\xFD\xFE\xFF"),
        QByteArray("abc\x81"),   // lone lead byte at the end
        QByteArray("\x81\x7F"),  // lead byte with an impossible second byte
        QByteArray("\x85\x40"),  // unassigned pair
        QByteArray("\x82\xA0\x80\x82\xA2"),
    };
    for (const auto& bytes : cases) {
        EXPECT_EQ(cp932::Encode(cp932::Decode(bytes)), bytes) << bytes.toHex().toStdString();
    }
}

TEST(Codepage, DuplicateCodesDecodeAlike) {
    // NEC-selected IBM extension and IBM extension hold the same kanji; the
    // preferred code is the IBM one.
    EXPECT_EQ(cp932::Decode(QByteArray("\xED\x40")), cp932::Decode(QByteArray("\xFA\x5C")));
    EXPECT_EQ(cp932::Encode(cp932::Decode(QByteArray("\xED\x40"))), QByteArray("\xFA\x5C"));
    // NOT SIGN: JIS row 2 wins over the IBM extension code.
    EXPECT_EQ(cp932::Encode(QString(QChar(0xFFE2))), QByteArray("\x81\xCA"));
}

TEST(Codepage, CharactersWithSeveralCodesComeFromTheWholeTable) {
    // Every two-byte code, decoded one by one: a character is one with
    // several codes exactly when more than one of them decodes to it.
    QHash<char16_t, QList<int>> codesOf;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[] = {char(lead), char(trail)};
            const QString text = cp932::Decode(QByteArrayView(pair, 2));
            if (text.size() == 1) codesOf[text[0].unicode()].append((lead << 8) | trail);
        }
    }
    ASSERT_GT(codesOf.size(), 7000);
    int several = 0;
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        const bool expected = codesOf.value(char16_t(unit)).size() > 1;
        several += expected;
        EXPECT_EQ(cp932::HasSeveralCodes(char16_t(unit)), expected) << std::hex << unit;
    }
    EXPECT_GT(several, 300);
    // The not sign lives under three codes, none of them U+00AC's.
    EXPECT_EQ(codesOf.value(0xFFE2), (QList<int>{0x81CA, 0xEEF9, 0xFA54}));
    EXPECT_FALSE(cp932::HasSeveralCodes(0x00AC));
    EXPECT_FALSE(cp932::HasSeveralCodes(u'あ'));
}

TEST(Codepage, UnencodableCharactersAreReported) {
    QString bad;
    const QByteArray bytes = cp932::Encode(QStringLiteral("a😀b𠮷c😀"), &bad);
    EXPECT_EQ(bytes, QByteArray("a?b?c?"));
    EXPECT_EQ(bad, QStringLiteral("😀𠮷"));
    EXPECT_TRUE(cp932::Unencodable(QStringLiteral("日本語のメモ①")).isEmpty());
}

// A byte kept as read must not pair with text typed after it: the check
// finds exactly the texts that would read back changed.
TEST(Codepage, KeptLeadByteJoiningWhatFollows) {
    struct Case {
        const char* name;
        QByteArray read;        // the stored bytes, decoded as a memo is
        const char16_t* typed;  // then typed after them
        qsizetype joinsAt;
    } cases[] = {
        {"lone 0x81 then ASCII letters", "\x81", u"added", 0},
        {"after other text, then a full-width space", "ab\x81", u"\u3000x", 2},
        {"then a line break", "\x81", u"\r\nadded", -1},
        {"then a blank", "\x81", u" added", -1},
        {"then half-width katakana (no such pair)", "\x81", u"ｱ", -1},
        {"a lead byte of an empty row", "\x85", u"@", -1},
        {"0x80 leads nothing", "\x80", u"a", -1},
        {"0xFD leads nothing", "\xFD", u"a", -1},
        {"two kept bytes that are no pair", "\x85\x85", u"", -1},
        {"the second of two kept bytes joins", "\x85\x81", u"a", 1},
    };
    for (const auto& c : cases) {
        const QString text = cp932::Decode(c.read) + QString::fromUtf16(c.typed);
        EXPECT_EQ(cp932::FirstJoiningKeptByte(text), c.joinsAt) << c.name;
        EXPECT_EQ(cp932::Decode(cp932::Encode(text)) != text, c.joinsAt >= 0) << c.name;
    }
}

TEST(Codepage, KeptLeadByteCheckAgreesWithTheRoundTrip) {
    // Every lead byte kept as read, followed by every printable ASCII
    // character and a few two-byte ones: flagged exactly when the written
    // bytes read back as something else.
    QString followers;
    for (char16_t c = 0x20; c < 0x7F; ++c) followers += QChar(c);
    followers += QStringLiteral("　あ亜～①ｱ");
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        // Only bytes that reading keeps as they were.
        const QChar kept(char16_t(0xDC00 + lead));
        if (cp932::Decode(QByteArray(1, char(lead))) != QString(kept)) continue;
        for (const QChar next : followers) {
            const QString text = QString(kept) + next;
            const bool changes = cp932::Decode(cp932::Encode(text)) != text;
            EXPECT_EQ(cp932::FirstJoiningKeptByte(text) == 0, changes)
                << std::hex << lead << " " << int(next.unicode());
        }
    }
}

}  // namespace
