#pragma once

#include <QString>
#include <QStringList>

// Which recorder a new sound memo starts. SoundProgram keeps its stored
// value; its default "SNDREC32.EXE" names a program this system does not
// have, so that value, an empty one, or a program that cannot be found here
// start the recorder that comes with Kanvo (kanvo-record FILE). Any other
// program starts as configured, with the sound file as one more argument.
namespace special {

inline constexpr char kDefaultSoundProgram[] = "SNDREC32.EXE";

struct RecorderCommand {
    QString program;
    QStringList arguments;
    bool ownRecorder = false;
};

// ownRecorder is the path of kanvo-record.
RecorderCommand ChooseRecorder(const QString& soundProgram, const QString& wavPath,
                               const QString& ownRecorder);

}  // namespace special
