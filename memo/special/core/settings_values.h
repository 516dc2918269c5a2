#pragma once

#include <QString>

namespace memo {
struct KanvoSettings;
}

// What the settings dialog Form3 shows of the settings, and what it stores
// back from its controls, without widgets.
namespace special {

struct SettingsDialogValues {
    QString editorProgram;      // Text1(0)
    QString soundProgram;       // Text1(1)
    bool scheduleCheck = true;  // Check2
    bool pulseDial = false;     // Option1(1) "ﾊﾟﾙｽ" chosen, else Option1(0) "ﾄｰﾝ"
    QString port;               // Combo1
    QString speed;              // Combo2

    bool operator==(const SettingsDialogValues&) const = default;
};

// The values the dialog opens with: pulse only for "ATDP"; the port is the
// part of CommSettings before its ":" and the speed the part after it (for
// "COM1:2400" the first four characters and the rest from the sixth on), so
// a two-digit port such as "COM10:9600" is shown whole.
SettingsDialogValues ShownSettingsValues(const memo::KanvoSettings& settings);

// "設定": the five settings take the dialog's values, in the order
// EditorProgram, SoundProgram, DialPrefix ("ATDP" or "ATDT"), CommSettings
// (port + ":" + speed, as typed), ScheduleCheck. Nothing is checked.
void StoreSettingsValues(const SettingsDialogValues& values, memo::KanvoSettings& settings);

// The characters of the dialog's texts that the settings file (code page
// 932) cannot hold, each once; empty when all can be stored.
QString UnstorableCharacters(const SettingsDialogValues& values);

}  // namespace special
