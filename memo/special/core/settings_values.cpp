/*
 * Carries settings between their stored form and the dialog's form. CommSettings is cut into port
 * and speed for display and joined again with ":" on storing.
 */
#include "memo/special/core/settings_values.h"

#include "common/codepage.h"
#include "memo/settings/kanvo_settings.h"

namespace special {

namespace {

constexpr int kPortLength = 4;  // "COMn"

}  // namespace

SettingsDialogValues ShownSettingsValues(const memo::KanvoSettings& settings) {
    SettingsDialogValues values;
    values.editorProgram = settings.editorProgram;
    values.soundProgram = settings.soundProgram;
    values.scheduleCheck = settings.scheduleCheck;
    // Any prefix other than "ATDP" shows as tone, and storing the dialog unchanged then replaces
    // it with "ATDT".
    values.pulseDial = settings.dialPrefix == QStringLiteral("ATDP");
    const QString& comm = settings.commSettings;
    const qsizetype colon = comm.indexOf(u':');
    if (colon >= 0) {
        // Cutting at four characters would show "COM10:9600" as port "COM1"
        // and speed ":9600", and storing them would corrupt the value.
        values.port = comm.left(colon);
        values.speed = comm.mid(colon + 1);
    } else {
        values.port = comm.left(kPortLength);
        // The character after the port is dropped as the separator: "COM1 2400" gives "COM1" and
        // "2400". A text of five characters or fewer leaves the speed empty.
        values.speed = comm.mid(kPortLength + 1);
    }
    return values;
}

void StoreSettingsValues(const SettingsDialogValues& values, memo::KanvoSettings& settings) {
    settings.editorProgram = values.editorProgram;
    settings.soundProgram = values.soundProgram;
    settings.dialPrefix = values.pulseDial ? QStringLiteral("ATDP") : QStringLiteral("ATDT");
    settings.commSettings = values.port + u':' + values.speed;
    settings.scheduleCheck = values.scheduleCheck;
}

QString UnstorableCharacters(const SettingsDialogValues& values) {
    return cp932::Unencodable(values.editorProgram + values.soundProgram + values.port +
                              values.speed);
}

}  // namespace special
