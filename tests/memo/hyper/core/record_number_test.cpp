#include "memo/hyper/core/record_number.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using namespace hyper;

TEST(RecordNumberText, ShortestSinglePrecisionWithLeadingSpace) {
    const struct {
        double value;
        QString text;
    } cases[] = {
        {4275, u" 4275"_qs},
        {13.5, u" 13.5"_qs},
        {9.75, u" 9.75"_qs},
        {0, u" 0"_qs},
        {-0.0, u" 0"_qs},
        {-15, u"-15"_qs},
        {-0.5, u"-0.5"_qs},
        {1, u" 1"_qs},
        {240, u" 240"_qs},
        {1e9, u" 1000000000"_qs},
        // Single precision: 0.1 is the float nearest 0.1, written as "0.1".
        {0.1, u" 0.1"_qs},
        {0.1234567, u" 0.1234567"_qs},
        // At most seven significant digits, and never an exponent, which
        // the reader would cut at its "E".
        {1234567.8, u" 1234568"_qs},
        {123456789, u" 123456800"_qs},
        {1e-7, u" 0.0000001"_qs},
        {16777217, u" 16777220"_qs},
        {std::numeric_limits<double>::infinity(), u" 0"_qs},
        {std::numeric_limits<double>::quiet_NaN(), u" 0"_qs},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordNumberText(c.value), c.text) << c.value;
}

TEST(RecordNumber, LeadingNumberOfTheField) {
    const struct {
        QString field;
        double value;
    } cases[] = {
        {u" 4275"_qs, 4275},
        {u"4275"_qs, 4275},
        {u" 9.75BU"_qs, 9.75},
        {u" 12"_qs, 12},
        {u"-120"_qs, -120},
        {u"+7"_qs, 7},
        {u" .5"_qs, 0.5},
        {u"5."_qs, 5},
        {u"1.2.3"_qs, 1.2f},
        {u"\t 30 twips"_qs, 30},
        {u""_qs, 0},
        {u"   "_qs, 0},
        {u"abc"_qs, 0},
        {u"-"_qs, 0},
        {u"."_qs, 0},
        {u"ＭＳ 明朝"_qs, 0},
        {u"１２"_qs, 0},  // full-width digits are no number
        {u"&HFF"_qs, 0},
        {u"1E5"_qs, 1},  // no exponent
        {u"-0"_qs, 0},
        // Saturates, so twips arithmetic on it cannot overflow.
        {u"99999999999999999999999999"_qs, kMaxRecordNumber},
        {u"-2147483649"_qs, -kMaxRecordNumber},
        {u"000000000000000000000042"_qs, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(RecordNumber(c.field), double(float(c.value)));
    }
}

TEST(RecordNumber, VeryLongFieldsReadQuickly) {
    const QString digits = u' ' + QString(1'000'000, u'7');
    EXPECT_EQ(RecordNumber(digits), kMaxRecordNumber);
    const QString fraction = u" 1."_qs + QString(1'000'000, u'5');
    EXPECT_EQ(RecordNumber(fraction), double(1.5555556f));
}

TEST(RecordNumber, ReadsBackWhatIsWritten) {
    for (double value : {0.0, 1.0, -1.0, 12.0, 13.5, 9.75, 0.1, 1440.0, 7995.0, 4275.0, -32768.0,
                         65535.0, 0.001, 1234567.0, 3.333333, 1e-7, 123456789.0,
                         double(std::numeric_limits<float>::denorm_min())}) {
        const double read = RecordNumber(RecordNumberText(value));
        // Seven digits are all that is written: at most one unit of the
        // seventh digit away from the single-precision value.
        EXPECT_NEAR(read, double(float(value)), std::abs(value) * 1e-6) << value;
        EXPECT_EQ(RecordNumberText(read), RecordNumberText(value)) << value;
    }
}

TEST(RecordColour, UpperCaseHexWithoutLeadingZeros) {
    EXPECT_EQ(RecordColourText(0xFF), u"FF"_qs);
    EXPECT_EQ(RecordColourText(0xFF0000), u"FF0000"_qs);
    EXPECT_EQ(RecordColourText(0), u"0"_qs);
    EXPECT_EQ(RecordColourText(0x80000008), u"80000008"_qs);
    EXPECT_EQ(RecordColourText(0x00abcdef), u"ABCDEF"_qs);

    const struct {
        QString field;
        quint32 colour;
    } cases[] = {
        {u"FF"_qs, 0xFF},
        {u"FF0000"_qs, 0xFF0000},
        {u"0"_qs, 0},
        {u"ff00"_qs, 0xFF00},
        {u" 8000000F"_qs, 0x8000000F},
        {u""_qs, 0},
        {u"xyz"_qs, 0},
        {u"12G4"_qs, 0x12},
        {u"123456789"_qs, 0x12345678},  // a 32-bit value: eight digits at most
        // Leading zeros are not among the eight.
        {u"000000FF0000"_qs, 0xFF0000},
        {u"00000000000000FF"_qs, 0xFF},
        {u" 0080000008"_qs, 0x80000008},
        {u"000"_qs, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordColour(c.field), c.colour) << c.field.toStdString();
}

}  // namespace
