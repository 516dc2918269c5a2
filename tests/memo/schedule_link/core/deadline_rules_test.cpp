#include "memo/schedule_link/core/deadline_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(DeadlineRules, HourStepsWrapAroundTheDay) {
    struct Case {
        QString box;
        int direction;
        QString expected;
    } cases[] = {
        {"23", +1, "00"},
        {"00", -1, "23"},
        {"09", +1, "10"},
        {"10", -1, "09"},
        {"7", +1, "08"},
        // Not a number counts as 0; a number followed by text is read as far as it goes.
        {"", +1, "01"},
        {"", -1, "23"},
        {"あ", +1, "01"},
        {"12時", +1, "13"},
        {" 5", -1, "04"},
        // A typed hour beyond the day wraps to 00 rather than showing 31.
        {"30", +1, "00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deadline::StepHour(c.box, c.direction), c.expected)
            << c.box.toStdString() << " " << c.direction;
    }
}

TEST(DeadlineRules, MinuteStepsByFiveAndWraps) {
    struct Case {
        QString box;
        int direction;
        QString expected;
    } cases[] = {
        {"00", +1, "05"},
        {"00", -1, "55"},
        {"55", +1, "00"},
        {"05", -1, "00"},
        // A minute typed by hand keeps its offset until it wraps.
        {"58", +1, "00"},
        {"58", -1, "53"},
        {"03", -1, "55"},
        {"07", +1, "12"},
        {"", -1, "55"},
        {"分", +1, "05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deadline::StepMinute(c.box, c.direction), c.expected)
            << c.box.toStdString() << " " << c.direction;
    }
}

TEST(DeadlineRules, DeadlineTextFillsEmptyTimeBoxes) {
    EXPECT_EQ(deadline::ComposeDeadlineText("97/05/20", "17", "00"), "97/05/20 17:00");
    EXPECT_EQ(deadline::ComposeDeadlineText("97/05/20", "", ""), "97/05/20 00:00");
    EXPECT_EQ(deadline::ComposeDeadlineText("97/05/20", "09", ""), "97/05/20 09:00");
    // The date box is not checked: whatever it holds goes in front.
    EXPECT_EQ(deadline::ComposeDeadlineText("5/20", "", "30"), "5/20 00:30");
}

TEST(DeadlineRules, DateStepsOnlyWhenTheBoxHoldsADate) {
    struct Case {
        QString box;
        int days;
        std::optional<QString> expected;
    } cases[] = {
        {"97/05/20", +1, "97/05/21"},
        {"97/05/31", +1, "97/06/01"},
        {"97/01/01", -1, "96/12/31"},
        {"96/02/28", +1, "96/02/29"},
        {"99/12/31", +1, "00/01/01"},
        {"97/5/3", -1, "97/05/02"},
        // Without a year the reference year is taken.
        {"5/20", +1, "97/05/21"},
        {"", +1, std::nullopt},
        {"明日", +1, std::nullopt},
        {"97/02/30", +1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deadline::StepDate(c.box, c.days, 1997), c.expected) << c.box.toStdString();
    }
}

}  // namespace
