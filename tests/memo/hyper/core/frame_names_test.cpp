/*
 * Exercises the naming and stepping of animation frame files. FrameNumberWidth says how many
 * characters before the dot hold the number, FrameName writes another number in that place, and
 * NamesAnAnimation decides whether a name stands for an animation at all. NextFrame picks the
 * frame for one tick from a counter and a test for existence, and hands back the counter for the
 * next tick. Play feeds that counter round like a timer, with an in-memory set as the folder, so
 * no real files are needed; Names builds the expected lists.
 */
#include "memo/hyper/core/frame_names.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

namespace {

using namespace hyper;

// The farthest of the three places before the dot that holds a digit sets the width, whatever
// stands nearer. In "a1b2.bmp" the third place is "1", so the width is 3 although "b" lies
// between; in "ab1x.bmp" the third is "b" and the second "1", giving 2. With no digit there the
// width is still 1.
TEST(FrameNumberWidth, DigitsBeforeTheFirstDot) {
    const struct {
        QString name;
        int width;
    } cases[] = {
        {u"anim5.bmp"_qs, 1},
        {u"run12.bmp"_qs, 2},
        {u"mov012.bmp"_qs, 3},
        {u"C:\\絵\\walk007.bmp"_qs, 3},
        {u"a1b2.bmp"_qs, 3},  // only the place three before the "." counts
        {u"a12x.bmp"_qs, 3},
        {u"ab1x.bmp"_qs, 2},
        {u"frame.bmp"_qs, 1},
        {u"x5.tar.gz"_qs, 1},  // the first "."
        {u"５.bmp"_qs, 1},     // full-width digits are no digits
        // Shorter than the places looked at: those places hold no digit.
        {u"5.bmp"_qs, 1},
        {u"12.bmp"_qs, 2},
        {u"123.bmp"_qs, 3},
        {u".bmp"_qs, 1},
        {u""_qs, 1},
        {u"walk12"_qs, 2},  // no ".": the number ends the name
        // Only the file name counts, not the folders on its path.
        {u"/home/u/.local/share/kanvo/run12.bmp"_qs, 2},
        {u"C:\\v1.2\\mov012.bmp"_qs, 3},
        {u"d5/x.bmp"_qs, 1},
        {u"d12\\x.bmp"_qs, 1},
        {u"a.d/walk12"_qs, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameNumberWidth(c.name), c.width) << c.name.toStdString();
}

// The width is a minimum, not a limit: "run12.bmp" turns 7 into "07" but lets 123 grow to three
// digits. At width 1 the character before the dot is replaced even if it is a letter, as
// "d5/x.bmp" shows. If nothing stands there, the number is inserted and the folder's slash stays.
TEST(FrameName, NumberReplacesTheDigitsZeroPadded) {
    const struct {
        QString last;
        int number;
        QString frame;
    } cases[] = {
        {u"anim5.bmp"_qs, 3, u"anim3.bmp"_qs},
        {u"anim5.bmp"_qs, 0, u"anim0.bmp"_qs},
        {u"anim5.bmp"_qs, 12, u"anim12.bmp"_qs},  // width 1: the plain number
        {u"run12.bmp"_qs, 0, u"run00.bmp"_qs},
        {u"run12.bmp"_qs, 7, u"run07.bmp"_qs},
        {u"run12.bmp"_qs, 123, u"run123.bmp"_qs},
        {u"mov012.bmp"_qs, 9, u"mov009.bmp"_qs},
        {u"C:\\絵\\walk007.bmp"_qs, 1, u"C:\\絵\\walk001.bmp"_qs},
        {u"5.bmp"_qs, 2, u"2.bmp"_qs},
        {u"12.bmp"_qs, 3, u"03.bmp"_qs},
        {u".bmp"_qs, 4, u"4.bmp"_qs},
        {u""_qs, 1, u"1"_qs},
        {u"walk12"_qs, 3, u"walk03"_qs},
        {u"x5.tar.gz"_qs, 1, u"x1.tar.gz"_qs},
        {u"/home/u/.local/run12.bmp"_qs, 3, u"/home/u/.local/run03.bmp"_qs},
        {u"d5/x.bmp"_qs, 7, u"d5/7.bmp"_qs},
        {u"dir/.bmp"_qs, 4, u"dir/4.bmp"_qs},
        {u"a.d/walk12"_qs, 3, u"a.d/walk03"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameName(c.last, c.number), c.frame) << c.last.toStdString() << " " << c.number;
    }
}

// Stricter than FrameNumberWidth: a dot must be present, so "5" fails, and "walk0.bmp" fails
// because its last digit is 0.
TEST(NamesAnAnimation, DigitOneToNineBeforeTheFileNamesDot) {
    const struct {
        QString file;
        bool animation;
    } cases[] = {
        {u"walk5.bmp"_qs, true},       {u"walk0.bmp"_qs, false},
        {u"walk.bmp"_qs, false},       {u"5"_qs, false},
        {u".5bmp"_qs, false},          {u"/home/u/.local/share/kanvo/walk5.bmp"_qs, true},
        {u"/a1.d/walk.bmp"_qs, false}, {u"C:\\絵\\run12.BMP"_qs, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesAnAnimation(c.file), c.animation) << c.file.toStdString();
}

// The frames a timer shows, tick after tick, in a folder holding `files`.
QStringList Play(const QString& last, const QStringList& files, int ticks) {
    const QSet<QString> folder(files.begin(), files.end());
    const auto exists = [&folder](const QString& name) { return folder.contains(name); };
    QStringList shown;
    int counter = 0;  // as the record is read
    for (int i = 0; i < ticks; ++i) {
        const FrameTick tick = NextFrame(last, counter, exists);
        // NextFrame returns a name even when no frame exists, so "-" marks the ticks that would
        // show nothing.
        shown << (folder.contains(tick.frame) ? tick.frame : u"-"_qs);
        // The counter is all that passes from one tick to the next.
        counter = tick.nextCounter;
    }
    return shown;
}

// Both ends are included. Width 0 gives plain numbers, while width 2 pads with zeros: 0 to 12
// gives "run00.bmp" up to "run12.bmp".
QStringList Names(const QString& pattern, int from, int to, int width = 0) {
    QStringList names;
    for (int i = from; i <= to; ++i) names << pattern.arg(i, width, 10, QLatin1Char('0'));
    return names;
}

TEST(NextFrame, LoopsFromFrameZeroOrOneToTheNamedFrame) {
    const QStringList oneToFive = Names(u"a%1.bmp"_qs, 1, 5);
    // There is no a0.bmp, so the loop begins at 1; 12 ticks are two full rounds of five and two
    // more.
    EXPECT_EQ(Play(u"a5.bmp"_qs, oneToFive, 12),
              Names(u"a%1.bmp"_qs, 1, 5) + Names(u"a%1.bmp"_qs, 1, 5) + Names(u"a%1.bmp"_qs, 1, 2));
    // The named frame ends the loop even when more files follow.
    EXPECT_EQ(Play(u"a3.bmp"_qs, oneToFive, 7),
              Names(u"a%1.bmp"_qs, 1, 3) + Names(u"a%1.bmp"_qs, 1, 3) + QStringList{u"a1.bmp"_qs});
    // With a frame 0 the loop starts there.
    EXPECT_EQ(Play(u"a5.bmp"_qs, Names(u"a%1.bmp"_qs, 0, 5), 8),
              Names(u"a%1.bmp"_qs, 0, 5) + Names(u"a%1.bmp"_qs, 0, 1));
    // Two digits, zero-padded: 00 to 12.
    const QStringList twoDigits = Names(u"run%1.bmp"_qs, 0, 12, 2);
    // Thirteen names and one more tick, which has to wrap to 00 and not go on to 13.
    EXPECT_EQ(Play(u"run12.bmp"_qs, twoDigits, 14), twoDigits + QStringList{u"run00.bmp"_qs});
    // Three digits from 001.
    const QStringList threeDigits = Names(u"w%1.bmp"_qs, 1, 3, 3);
    EXPECT_EQ(Play(u"w003.bmp"_qs, threeDigits, 4), threeDigits + QStringList{u"w001.bmp"_qs});
    // A frame missing in between starts the loop again.
    EXPECT_EQ(Play(u"a5.bmp"_qs, {u"a1.bmp"_qs, u"a2.bmp"_qs, u"a4.bmp"_qs, u"a5.bmp"_qs}, 5),
              (QStringList{u"a1.bmp"_qs, u"a2.bmp"_qs, u"a1.bmp"_qs, u"a2.bmp"_qs, u"a1.bmp"_qs}));
    // Frame 0 registered: it shows frame 0 only.
    EXPECT_EQ(Play(u"a0.bmp"_qs, oneToFive + QStringList{u"a0.bmp"_qs}, 3),
              (QStringList{u"a0.bmp"_qs, u"a0.bmp"_qs, u"a0.bmp"_qs}));
}

TEST(NextFrame, AllFramesMissingShowsNothingAndStaysBounded) {
    const auto none = [](const QString&) { return false; };
    int counter = 0;
    for (int i = 0; i < 100; ++i) {
        const FrameTick tick = NextFrame(u"gone5.bmp"_qs, counter, none);
        EXPECT_EQ(tick.frame, u"gone1.bmp"_qs);
        counter = tick.nextCounter;
        // The first call gets 0 and the later ones 2, yet each returns 2, so a missing animation
        // cannot make the counter climb.
        EXPECT_EQ(counter, 2);
    }
    EXPECT_EQ(Play(u"5.bmp"_qs, {}, 3), (QStringList{u"-"_qs, u"-"_qs, u"-"_qs}));
    EXPECT_EQ(Play(u""_qs, {}, 2), (QStringList{u"-"_qs, u"-"_qs}));
}

// The number is the whole name before the dot here. "3.bmp" finds no 0.bmp and starts at 1, while
// "02.bmp" finds 00.bmp and starts there.
TEST(NextFrame, ShortNamesPlayToo) {
    EXPECT_EQ(Play(u"3.bmp"_qs, {u"1.bmp"_qs, u"2.bmp"_qs, u"3.bmp"_qs}, 4),
              (QStringList{u"1.bmp"_qs, u"2.bmp"_qs, u"3.bmp"_qs, u"1.bmp"_qs}));
    EXPECT_EQ(Play(u"02.bmp"_qs, {u"00.bmp"_qs, u"01.bmp"_qs, u"02.bmp"_qs}, 4),
              (QStringList{u"00.bmp"_qs, u"01.bmp"_qs, u"02.bmp"_qs, u"00.bmp"_qs}));
}

}  // namespace
