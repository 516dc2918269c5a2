#include <gtest/gtest.h>

#include <functional>

#include "memo/settings/kanvo_settings.h"
#include "tests/memo/settings/settings_test_support.h"

namespace memo {
namespace {

using namespace Qt::StringLiterals;

TEST(SettingsNumber, LeadingDecimalNumberElseZero) {
    const struct {
        QString text;
        double number;
    } cases[] = {
        {u" 1920"_s, 1920},
        {u"1920"_s, 1920},
        {u"   -15"_s, -15},
        {u"+7"_s, 7},
        {u" 10.5"_s, 10.5},
        {u".5"_s, 0.5},
        {u"12abc"_s, 12},
        {u"1.5E3"_s, 1.5},
        {u"1 2"_s, 1},
        {u""_s, 0},
        {u"abc"_s, 0},
        {u"-"_s, 0},
        {u"&H10"_s, 0},
        {u"１２"_s, 0},  // full-width digits are not a number
        {u"-0"_s, 0},
        // Saturates, so geometry arithmetic later cannot overflow.
        {u"99999999999999999999999999"_s, kMaxSettingsNumber},
        {u"-2147483649"_s, -kMaxSettingsNumber},
        {u"00000000000000000000042"_s, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(SettingsNumber(c.text), c.number);
    }
}

TEST(StrNumber, LeadingSpaceUnlessNegativeAndNoTrailingZeros) {
    const struct {
        double value;
        QString text;
    } cases[] = {
        {1920, u" 1920"_s}, {0, u" 0"_s},       {-15, u"-15"_s},
        {10.5, u" 10.5"_s}, {-0.0, u" 0"_s},    {11.25, u" 11.25"_s},
        {0.5, u" 0.5"_s},   {8745, u" 8745"_s}, {1e9, u" 1000000000"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(StrNumber(c.value), c.text) << c.value;
}

// Each line applied to the defaults must give the defaults with exactly the
// described change, and nothing else.
TEST(ApplySettingsLine, EachEntryChangesItsOwnValue) {
    const struct {
        QString line;
        std::function<void(KanvoSettings&)> change;
    } cases[] = {
        {u"[Kanvo]"_s, [](KanvoSettings&) {}},
        {u""_s, [](KanvoSettings&) {}},
        {u"; a comment"_s, [](KanvoSettings&) {}},
        {u"Left= 1920"_s, [](KanvoSettings& s) { s.left = 1920; }},
        {u"Left=-300"_s, [](KanvoSettings& s) { s.left = -300; }},
        {u"left=1920.6"_s, [](KanvoSettings& s) { s.left = 1921; }},
        {u"Top= 720"_s, [](KanvoSettings& s) { s.top = 720; }},
        {u"Width= 9000"_s, [](KanvoSettings& s) { s.width = 9000; }},
        {u"Height= 5000"_s, [](KanvoSettings& s) { s.height = 5000; }},
        // Garbage where a number is expected gives 0.
        {u"Left=abc"_s, [](KanvoSettings& s) { s.left = 0; }},
        {u"Width=wide"_s, [](KanvoSettings& s) { s.width = 0; }},
        {u"Height="_s, [](KanvoSettings& s) { s.height = 0; }},
        // Without "=" the value is the whole line.
        {u"LEFT 300"_s, [](KanvoSettings& s) { s.left = 0; }},
        {u"Top=99999999999999"_s, [](KanvoSettings& s) { s.top = 1000000000; }},
        // Text values come back upper-cased.
        {u"Editor=c:\\tools\\edit.exe"_s,
         [](KanvoSettings& s) {
             s.editorProgram = u"C:\\TOOLS\\EDIT.EXE"_s;
             s.editorAsRead = u"c:\\tools\\edit.exe"_s;
         }},
        {u"Editor=a=b"_s,
         [](KanvoSettings& s) {
             s.editorProgram = u"A=B"_s;
             s.editorAsRead = u"a=b"_s;
         }},
        {u"Sound =sndrec32.exe /record"_s,
         [](KanvoSettings& s) {
             s.soundProgram = u"SNDREC32.EXE /RECORD"_s;
             s.soundAsRead = u"sndrec32.exe /record"_s;
         }},
        {u"Capture =xwd -root"_s,
         [](KanvoSettings& s) {
             s.captureCommand = u"XWD -ROOT"_s;
             s.captureAsRead = u"xwd -root"_s;
         }},
        {u"COM =com2:9600"_s, [](KanvoSettings& s) { s.commSettings = u"COM2:9600"_s; }},
        {u"ATD =atdp"_s, [](KanvoSettings& s) { s.dialPrefix = u"ATDP"_s; }},
        // Prefix tests: any line beginning with the key is that entry.
        {u"COMMENT=1"_s, [](KanvoSettings& s) { s.commSettings = u"1"_s; }},
        {u"TOPIC=5"_s, [](KanvoSettings& s) { s.top = 5; }},
        {u"Indent = No"_s, [](KanvoSettings& s) { s.autoIndent = false; }},
        {u"INDENT=NONE"_s, [](KanvoSettings& s) { s.autoIndent = false; }},
        {u"Indent = Yes"_s, [](KanvoSettings&) {}},
        {u"Schedule = No"_s, [](KanvoSettings& s) { s.scheduleCheck = false; }},
        {u"Schedule = Yes"_s, [](KanvoSettings&) {}},
        // Full-width letters are upper-cased too, and positions stay put.
        {u"Editor=ｅｄｉｔ.exe"_s,
         [](KanvoSettings& s) {
             s.editorProgram = u"ＥＤＩＴ.EXE"_s;
             s.editorAsRead = u"ｅｄｉｔ.exe"_s;
         }},
        {u"Editor=straße"_s,
         [](KanvoSettings& s) {
             s.editorProgram = u"STRAßE"_s;
             s.editorAsRead = u"straße"_s;
         }},
        // Each title column mode, with the start-up geometry.
        {u"TimeStamp=NO"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"NO"_s;
             s.titleColumns = {4229, 1, 4575, 4740};
         }},
        {u"TimeStamp=N1"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"N1"_s;
             s.titleColumns = {3199, 1, 3560, 3760};
         }},
        {u"TimeStamp=N2"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"N2"_s;
             s.titleColumns = {2499, 1, 2840, 3010};
         }},
        {u"TimeStamp=MID"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"MID"_s;
             s.titleColumns = {3200, 1030, 4575, 4740};
         }},
        {u"TimeStamp=Yes"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"Yes"_s;
             s.titleColumns = {2500, 1730, 4575, 4740};
         }},
        {u"TIMESTAMP=YES"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"Yes"_s;
             s.titleColumns = {2500, 1730, 4575, 4740};
         }},
        {u"TimeStamp="_s, [](KanvoSettings&) {}},
        // The mode tests are independent: the last one that matches wins.
        {u"TimeStamp=N2 MID"_s,
         [](KanvoSettings& s) {
             s.titleColumnMode = u"MID"_s;
             s.titleColumns = {3200, 1030, 2840, 3010};
         }},
        // Fonts: TFont goes to the grid and the title box, MFont to the body
        // and the title box.
        {u"TFont =Arial, 10.5,FF,BI"_s,
         [](KanvoSettings& s) {
             s.titleFont = {u"ARIAL"_s, 10.5, 0xFF, true, true, false, false};
             s.titleBoxFont = s.titleFont;
         }},
        {u"MFont =Arial, 10.5,FF,BI"_s,
         [](KanvoSettings& s) {
             s.memoFont = {u"ARIAL"_s, 10.5, 0xFF, true, true, false, false};
             s.titleBoxFont = s.memoFont;
         }},
        {u"MFont =ＭＳ ゴシック, 9,8000,U"_s,
         [](KanvoSettings& s) {
             s.memoFont = {u"ＭＳ ゴシック"_s, 9, 0x8000, false, false, true, false};
             s.titleBoxFont = s.memoFont;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        KanvoSettings actual;
        ApplySettingsLine(c.line, actual);
        KanvoSettings expected;
        c.change(expected);
        EXPECT_EQ(actual, expected);
    }
}

// One rule of sizes for both font keys: a size too small to show a line of
// text or too large to leave room for one is not taken, whichever key holds
// it, and the fonts the key sets keep their size.
TEST(ApplySettingsLine, BothFontKeysTakeOnlySaneSizes) {
    const struct {
        const char* size;
        double taken;  // the size the key's fonts end with (they start at 12)
    } cases[] = {
        {"0.0001", 12}, {"0.000001", 12}, {"0.5", 12},  {"5.9", 12},  {"0", 12},
        {"-5", 12},     {"99999", 12},    {"72.5", 12}, {"1638", 12}, {"JUNK", 12},
        {"6", 6},       {"10.5", 10.5},   {"72", 72},
    };
    for (const char* key : {"TFont", "MFont"}) {
        for (const auto& c : cases) {
            const QString line = u"%1 =X,%2,0,"_s.arg(QLatin1String(key), QLatin1String(c.size));
            SCOPED_TRACE(line.toStdString());
            KanvoSettings s;
            ApplySettingsLine(line, s);
            const bool title = QLatin1String(key) == "TFont"_L1;
            EXPECT_EQ((title ? s.titleFont : s.memoFont).size, c.taken);
            EXPECT_EQ(s.titleBoxFont.size, c.taken);
            EXPECT_EQ((title ? s.memoFont : s.titleFont).size, 12);  // the other key's font
            // What is taken is what a close writes back.
            const QStringList written = WriteSettingsLines(s);
            const QString fontLine = written.filter(QLatin1String(key)).value(0);
            EXPECT_TRUE(fontLine.contains(u"=X,"_s + StrNumber(c.taken) + u','))
                << fontLine.toStdString();
        }
    }
}

TEST(ApplySettingsLine, TitleBoxEndsWithTheMemoFontAndBothSetsOfStyles) {
    KanvoSettings s;
    s.memoFont.strike = true;  // a style no line names stays on
    ApplySettingsLine(u"TFont =Arial, 14,FF,B"_s, s);
    ApplySettingsLine(u"MFont =Courier, 9,8000,U"_s, s);
    EXPECT_EQ(s.titleFont, (FontSpec{u"ARIAL"_s, 14, 0xFF, true, false, false, false}));
    EXPECT_EQ(s.memoFont, (FontSpec{u"COURIER"_s, 9, 0x8000, false, false, true, true}));
    EXPECT_EQ(s.titleBoxFont, (FontSpec{u"COURIER"_s, 9, 0x8000, true, false, true, false}));
}

TEST(ApplySettingsLine, StartupModeStartsFromTheGeometryReadSoFar) {
    // "NO" at start-up sets the column widths only, so an earlier N1 line's
    // grid width and left edge stay.
    KanvoSettings s;
    ApplySettingsLine(u"TimeStamp=N1"_s, s);
    ApplySettingsLine(u"TimeStamp=NO"_s, s);
    EXPECT_EQ(s.titleColumnMode, u"NO"_s);
    EXPECT_EQ(s.titleColumns, (TitleColumnGeometry{4229, 1, 3560, 3760}));
}

}  // namespace
}  // namespace memo
