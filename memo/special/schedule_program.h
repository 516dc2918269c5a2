#pragma once

#include <QString>

#include "common/platform/launcher.h"

// Starting and closing the schedule program, whose main window bears the
// caption "Hozu". Kanvo starts it as ProgramDir + "HOZU.EXE", optionally
// with one date "yy/mm/dd".
namespace schedule_program {

inline constexpr char kCaption[] = "Hozu";

// The command line as the user would read it: ProgramDir "HOZU.EXE" [" " date].
QString CommandLine(const QString& date);

// Asks a running schedule program to close and waits until it has gone, so
// the one started next is the one the user sees. False when none was running.
bool CloseRunning();

// Starts the schedule program, with the date as its one argument when given.
// The program folder may hold blanks, so the date is passed as an argument
// of its own rather than through a split command line.
LaunchResult Start(const QString& date = {});

}  // namespace schedule_program
