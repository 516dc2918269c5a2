#include "memo/hyper/core/frame_names.h"

#include <algorithm>

namespace hyper {

namespace {

qsizetype DotPosition(QStringView name) {
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name.size() : dot;
}

bool DigitAt(QStringView name, qsizetype at) {
    return at >= 0 && at < name.size() && name[at] >= u'0' && name[at] <= u'9';
}

}  // namespace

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
    const qsizetype replaced = std::min<qsizetype>(width, dot);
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
