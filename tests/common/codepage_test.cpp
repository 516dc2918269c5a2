#include "common/codepage.h"

#include <gtest/gtest.h>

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

TEST(Codepage, UnencodableCharactersAreReported) {
    QString bad;
    const QByteArray bytes = cp932::Encode(QStringLiteral("a😀b𠮷c😀"), &bad);
    EXPECT_EQ(bytes, QByteArray("a?b?c?"));
    EXPECT_EQ(bad, QStringLiteral("😀𠮷"));
    EXPECT_TRUE(cp932::Unencodable(QStringLiteral("日本語のメモ①")).isEmpty());
}

}  // namespace
