/*
 * Checks the conversion between the stored settings and the values the settings dialog holds, in
 * each direction and then as a round trip. The settings keep a dial command and one "port:speed"
 * text; the dialog has a pulse flag and separate boxes for port and speed. ShownSettingsValues
 * takes the texts apart, and StoreSettingsValues puts them together again in an existing settings
 * object.
 */
#include "memo/special/core/settings_values.h"

#include <gtest/gtest.h>

#include "memo/settings/kanvo_settings.h"

namespace {

// Only the exact text "ATDP" means pulse, so "ATDP9" shows tone. Port and speed are split at the
// colon. Without one, fixed positions decide: "COM1 2400" gives its first four characters as port
// and the rest from the sixth on as speed, dropping the fifth.
TEST(SettingsValues, ShownFromTheSettings) {
    struct Case {
        const char* name;
        QString dialPrefix;
        QString commSettings;
        bool pulse;
        QString port;
        QString speed;
    } cases[] = {
        {"start value ATD shows tone", "ATD", "COM1:2400", false, "COM1", "2400"},
        {"ATDT shows tone", "ATDT", "COM2:9600", false, "COM2", "9600"},
        {"ATDP shows pulse", "ATDP", "COM3:19200", true, "COM3", "19200"},
        {"anything else shows tone", "ATDP9", "COM4:1200", false, "COM4", "1200"},
        {"two-digit port shown whole", "ATDT", "COM10:9600", false, "COM10", "9600"},
        {"no colon: four characters, then from the sixth", "ATDT", "COM1 2400", false, "COM1",
         "2400"},
        {"empty value", "", "", false, "", ""},
    };
    for (const Case& c : cases) {
        memo::KanvoSettings settings;
        settings.dialPrefix = c.dialPrefix;
        settings.commSettings = c.commSettings;
        const special::SettingsDialogValues shown = special::ShownSettingsValues(settings);
        EXPECT_EQ(shown.pulseDial, c.pulse) << c.name;
        EXPECT_EQ(shown.port, c.port) << c.name;
        EXPECT_EQ(shown.speed, c.speed) << c.name;
        EXPECT_EQ(shown.editorProgram, settings.editorProgram) << c.name;
        EXPECT_EQ(shown.soundProgram, settings.soundProgram) << c.name;
    }
}

// Typed values are not corrected or refused; two empty boxes give just ":". The dial command is
// made from the pulse flag alone, so whatever stood there before is replaced.
TEST(SettingsValues, StoredAsTheDialogHoldsThem) {
    struct Case {
        const char* name;
        bool pulse;
        QString port;
        QString speed;
        QString dialPrefix;
        QString commSettings;
    } cases[] = {
        {"tone stores ATDT", false, "COM1", "2400", "ATDT", "COM1:2400"},
        {"pulse stores ATDP", true, "COM2", "9600", "ATDP", "COM2:9600"},
        {"a typed fifth port as typed", false, "COM5", "2400", "ATDT", "COM5:2400"},
        {"a typed speed as typed", false, "COM1", "57600", "ATDT", "COM1:57600"},
        {"empty boxes are stored", false, "", "", "ATDT", ":"},
    };
    for (const Case& c : cases) {
        memo::KanvoSettings settings;
        special::SettingsDialogValues values;
        // The same in each row: a path, an empty path and a false flag. The last two show that
        // empty and false are stored like other values and not skipped as if unset.
        values.editorProgram = QStringLiteral("/usr/bin/mousepad");
        values.soundProgram = QString();
        values.scheduleCheck = false;
        values.pulseDial = c.pulse;
        values.port = c.port;
        values.speed = c.speed;
        special::StoreSettingsValues(values, settings);
        EXPECT_EQ(settings.dialPrefix, c.dialPrefix) << c.name;
        EXPECT_EQ(settings.commSettings, c.commSettings) << c.name;
        EXPECT_EQ(settings.editorProgram, values.editorProgram) << c.name;
        EXPECT_EQ(settings.soundProgram, QString()) << c.name;
        EXPECT_FALSE(settings.scheduleCheck) << c.name;
    }
}

// The port has two digits on purpose: reading a fixed four characters would bring COM10 back as
// COM1.
TEST(SettingsValues, UnchangedDialogKeepsEveryValueButTheDialPrefix) {
    memo::KanvoSettings settings;
    settings.commSettings = QStringLiteral("COM10:9600");
    settings.dialPrefix = QStringLiteral("ATDP");
    // StoreSettingsValues changes its argument in place, so it works on a copy and "settings"
    // remains for the comparison.
    memo::KanvoSettings stored = settings;
    special::StoreSettingsValues(special::ShownSettingsValues(settings), stored);
    EXPECT_EQ(stored, settings);
    // The start value "ATD" becomes the tone command.
    settings.dialPrefix = QStringLiteral("ATD");
    // Here the round trip does change a value: "ATD" shows as tone, and tone is stored as "ATDT".
    // "stored" still holds "ATDP" from above, so the result cannot be a leftover.
    special::StoreSettingsValues(special::ShownSettingsValues(settings), stored);
    EXPECT_EQ(stored.dialPrefix, QStringLiteral("ATDT"));
}

}  // namespace
