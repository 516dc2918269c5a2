#include "memo/special/core/recorder_command.h"

#include "common/platform/launcher.h"

namespace special {

RecorderCommand ChooseRecorder(const QString& soundProgram, const QString& wavPath,
                               const QString& ownRecorder) {
    const RecorderCommand own{ownRecorder, {wavPath}, true, {}};
    const ProgramCommand command = FindCommand(soundProgram);
    if (command.program.isEmpty() ||
        NamesWindowsProgram(command.program, QString::fromLatin1(kDefaultSoundProgram))) {
        return own;
    }
    if (command.found.isEmpty()) return RecorderCommand{{}, {}, false, command.program};
    // The file is one argument of its own: a folder with blanks stays whole.
    return RecorderCommand{command.found, command.arguments + QStringList{wavPath}, false, {}};
}

}  // namespace special
