#include "memo/hyper/core/frame_names.h"

#include <algorithm>

namespace hyper {

namespace {

// Where the file name starts: after the last folder separator. Records
// carried over from Windows use "\\", ours "/".
qsizetype NameStart(QStringView path) {
    for (qsizetype i = path.size(); i > 0; --i) {
        if (path[i - 1] == u'/' || path[i - 1] == u'\\') return i;
    }
    return 0;
}

qsizetype DotPosition(QStringView path) {
    const qsizetype dot = FileNameDot(path);
    return dot < 0 ? path.size() : dot;
}

// A place before the file name (in a folder name) holds no frame digit.
bool DigitAt(QStringView path, qsizetype at) {
    return at >= NameStart(path) && at < path.size() && path[at] >= u'0' && path[at] <= u'9';
}

}  // namespace

qsizetype FileNameDot(QStringView path) {
    return path.indexOf(u'.', NameStart(path));
}

bool NamesAnAnimation(QStringView path) {
    const qsizetype dot = FileNameDot(path);
    return dot > 0 && path[dot - 1] >= u'1' && path[dot - 1] <= u'9';
}

int FrameNumberWidth(QStringView lastFrame) {
    const qsizetype dot = DotPosition(lastFrame);
    if (DigitAt(lastFrame, dot - 3)) return 3;
    if (DigitAt(lastFrame, dot - 2)) return 2;
    return 1;
}

QString FrameName(QStringView lastFrame, int number) {
    const qsizetype dot = DotPosition(lastFrame);
    const int width = FrameNumberWidth(lastFrame);
    // A name with nothing before its "." gets the number put in front.
    const qsizetype replaced = std::min<qsizetype>(width, dot - NameStart(lastFrame));
    const QString digits = QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    QString name = lastFrame.first(dot - replaced).toString();
    name += digits;
    name += lastFrame.sliced(dot);
    return name;
}

FrameTick NextFrame(QStringView lastFrame, int counter,
                    const std::function<bool(const QString&)>& exists) {
    QString frame = FrameName(lastFrame, counter);
    if (!exists(frame)) {
        counter = 0;
        frame = FrameName(lastFrame, counter);
        if (!exists(frame)) {
            counter = 1;
            frame = FrameName(lastFrame, counter);
        }
    }
    const int next = frame == lastFrame ? 0 : counter + 1;
    return {frame, next};
}

}  // namespace hyper
