#pragma once

#include <QString>
#include <QStringView>
#include <functional>

// The frame files of an animation: the digits just before the first "." of
// the file name the record holds (its last frame) number the frames, one,
// two or three of them, zero-padded to their width. Only the file name
// counts: a record's path may pass through folders with dots in their names
// (~/.local/share/kanvo) or digits at their ends.
namespace hyper {

// The first "." of the file name, after the path's last "/" or "\"; -1
// when the file name has none.
qsizetype FileNameDot(QStringView path);

// Whether a picture file may be the last frame of an animation: its file
// name has a "." with a digit 1..9 just before it.
bool NamesAnAnimation(QStringView path);

// 3 when the character three places before the first "." is an ASCII digit,
// else 2 when the one two places before is, else 1. A name with fewer
// characters before its "." than a place looked at has no digit there; a
// name without "." is numbered at its end.
int FrameNumberWidth(QStringView lastFrame);

// The name with the FrameNumberWidth characters before the "." replaced by
// `number`, zero-padded to that width (width 1: the plain number).
QString FrameName(QStringView lastFrame, int number);

struct FrameTick {
    QString frame;    // the file to show (it may not exist: nothing is shown then)
    int nextCounter;  // FrameCounters[i] after the tick
};

// One tick of an animation timer: the frame numbered `counter`; when no such
// file exists, frame 0, and when that is missing too, frame 1. After the
// frame the record names, the counter starts again at 0.
FrameTick NextFrame(QStringView lastFrame, int counter,
                    const std::function<bool(const QString&)>& exists);

}  // namespace hyper
