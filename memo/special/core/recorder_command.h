#pragma once

#include <QString>
#include <QStringList>

// Which recorder a new sound memo starts. SoundProgram keeps its stored
// value; its default "SNDREC32.EXE" names a program this system does not
// have, so that value (with or without a folder) and an empty one start the
// recorder that comes with Kanvo (kanvo-record FILE). Any other program is
// looked up the way a Windows user names it (each folder and the name
// without regard to case, "~", PATH) and starts as configured, with the
// sound file as one more argument; one that is not here starts nothing, and
// the caller says so rather than recording with something else.
namespace special {

inline constexpr char kDefaultSoundProgram[] = "SNDREC32.EXE";

struct RecorderCommand {
    QString program;  // the executable to start
    QStringList arguments;
    bool ownRecorder = false;
    QString missing;  // the configured program, when it is not here; nothing starts
};

// ownRecorder is the path of kanvo-record.
RecorderCommand ChooseRecorder(const QString& soundProgram, const QString& wavPath,
                               const QString& ownRecorder);

}  // namespace special
