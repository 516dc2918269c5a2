/*
 * Checks the parts of a talk with a modem that work on text and bytes alone, so no port is opened.
 * They cover the steps of a call in order: reading port and speed from the setting, building the
 * dial and hang-up commands, finding the result in the bytes received, and choosing the message
 * for the user. Pending means that the bytes so far hold no final result.
 */
#include "memo/special/core/modem_dialogue.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using special::ModemResult;

// The port is the whole number between "COM" and ":", so COM10 is 10 and not 1. Letter case and
// outer blanks do not matter. The port is judged before the speed: in "COMX:abc" both are wrong,
// and the message names the port number.
TEST(ParseCommSettings, PortAndSpeed) {
    const struct Case {
        QString text;
        int port;
        int baud;
    } good[] = {
        {"COM1:2400", 1, 2400},
        {"COM2:9600", 2, 9600},
        {"COM10:9600", 10, 9600},
        {"COM255:115200", 255, 115200},
        {"com3:19200", 3, 19200},
        {" COM2:4800 ", 2, 4800},
        // The speed is the number after the ":"; what follows it is not read.
        {"COM1:2400,N,8,1", 1, 2400},
    };
    for (const Case& c : good) {
        const special::CommSettingsValue value = special::ParseCommSettings(c.text);
        EXPECT_TRUE(value.Ok()) << c.text.toStdString() << value.error.toStdString();
        EXPECT_EQ(value.port, c.port) << c.text.toStdString();
        EXPECT_EQ(value.baudRate, c.baud) << c.text.toStdString();
    }
    // "says" is the part of the message that tells what is wrong: the port number, the speed, or
    // the form of the whole setting when it does not begin with COM. The overlong numbers do not
    // fit a 32-bit int and must be refused, not wrapped to some usable value.
    const struct Bad {
        QString text;
        QString says;
    } bad[] = {
        {"COMX:abc", "ポート番号"},
        {"COM0:2400", "ポート番号"},
        {"COM:2400", "ポート番号"},
        {"COM99999999999:2400", "ポート番号"},
        {"COM1:abc", "通信速度"},
        {"COM1", "通信速度"},
        {"COM1:", "通信速度"},
        {"COM1:0", "通信速度"},
        {"COM1:99999999999", "通信速度"},
        {"LPT1:2400", "COMn:速度"},
        {"", "COMn:速度"},
    };
    for (const Bad& c : bad) {
        const special::CommSettingsValue value = special::ParseCommSettings(c.text);
        EXPECT_FALSE(value.Ok()) << c.text.toStdString();
        EXPECT_TRUE(value.error.contains(c.says)) << value.error.toStdString();
        // The message quotes the setting as it was entered, so an empty one appears as 「」.
        EXPECT_TRUE(value.error.contains(u"「"_qs + c.text + u"」"_qs)) << c.text.toStdString();
    }
}

// The number goes out as given, with hyphens and letters, and an empty one still makes a complete
// command. In the AT command set the ";" returns the modem to command state after dialling, and
// the CR ends the command.
TEST(ModemCommands, BytesSentToTheModem) {
    EXPECT_EQ(special::DialCommand("ATDT", "03-1234-5678"), QByteArray("ATDT03-1234-5678;\r"));
    EXPECT_EQ(special::DialCommand("ATD", "0120-ABC"), QByteArray("ATD0120-ABC;\r"));
    EXPECT_EQ(special::DialCommand("ATDP", ""), QByteArray("ATDP;\r"));
    // Text beyond ASCII goes in the code page the rest of the system speaks.
    EXPECT_EQ(special::DialCommand("ATD", u"０"_qs), QByteArray("ATD\x82\x4f;\r"));
    // The number is not cut: 200 digits make 205 bytes with "ATD", ";" and CR.
    const QString longNumber(200, u'1');
    EXPECT_EQ(special::DialCommand("ATD", longNumber), "ATD" + longNumber.toLatin1() + ";\r");
    EXPECT_EQ(special::HangUpCommand(), QByteArray("ATH\r"));
}

// A line counts once a CR ends it, even without LF. Lines that are no final result, such as the
// echo, RING or stray bytes, are passed over: in "ATD03-1234;\r\r\nOK\r\n" the echo and the empty
// line match nothing, and OK decides.
TEST(ReadModemReply, ResultsCountAsWholeLines) {
    const struct Case {
        QByteArray reply;
        ModemResult expected;
    } cases[] = {
        {"", ModemResult::Pending},
        {"\r\nOK\r\n", ModemResult::Ok},
        {"OK\r", ModemResult::Ok},
        {"ATD03-1234;\r\r\nOK\r\n", ModemResult::Ok},
        {"\r\nok\r\n", ModemResult::Ok},
        // Not ended yet: the line may still grow.
        {"\r\nOK", ModemResult::Pending},
        {"\r\nO", ModemResult::Pending},
        // An echo holding the letters O and K is no result.
        {"ATDBOOK;\r", ModemResult::Pending},
        {"ATDBOOK;\r\r\nOK\r\n", ModemResult::Ok},
        {"\r\nERROR\r\n", ModemResult::Error},
        {"\r\nNO DIALTONE\r\n", ModemResult::NoDialtone},
        {"\r\nBUSY\r\n", ModemResult::Busy},
        {"\r\nNO CARRIER\r\n", ModemResult::NoCarrier},
        {"\r\nRING\r\n", ModemResult::Pending},
        {"\x01\xff\r\n", ModemResult::Pending},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(special::ReadModemReply(c.reply), c.expected) << c.reply.toStdString();
    }
}

// Full texts are compared, so a change of wording, of a line break or of the half-width katakana
// has to be made here too.
TEST(ModemMessages, EachFailureHasItsOwnJapaneseText) {
    const struct {
        ModemResult result;
        const char16_t* text;
    } failures[] = {
        {ModemResult::Error,
         u"モデムがダイヤルの命令を受け付けませんでした (ERROR)。\r\n"
         u"電話番号とダイヤルの設定を確かめてください。"},
        {ModemResult::NoDialtone,
         u"発信音が聞こえません (NO DIALTONE)。\r\n電話線がつながっているか確かめてください。"},
        {ModemResult::Busy, u"話し中です (BUSY)。しばらくしてからかけ直してください。"},
        {ModemResult::NoCarrier, u"回線がつながりませんでした (NO CARRIER)。"},
    };
    for (const auto& failure : failures) {
        EXPECT_EQ(special::ModemResultText(failure.result), QString::fromUtf16(failure.text));
    }
    EXPECT_EQ(special::ModemTimeoutText(10),
              u"モデムが 10 秒たっても応答しません。\r\n"
              u"モデムの電源と接続、通信ポートの設定を確かめてください。"_qs);
    EXPECT_EQ(special::PickUpText(), u"受話器をあげて[OK]ﾎﾞﾀﾝをｸﾘｯｸして下さい。"_qs);
}

}  // namespace
