#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Which program opens a file of a given extension. The original platform
// kept this in its registry and in the "[Extensions]" section of win.ini;
// here the registry's role is played by the desktop's associations (XDG
// mimeapps.list and desktop entries), whose Exec line is the open command.
namespace special {

// Extensions that are programs themselves. The test is a substring test on
// this text, so an extension made of "OM " counts too.
inline constexpr char16_t kExecutableTypes[] = u"EXE COM BAT PIF";

// True when the upper-cased extension occurs in kExecutableTypes. An empty
// extension (a text ending in its dot) is not a program.
bool IsExecutableType(QStringView extension);

// Where the desktop keeps its associations. Tests point these at a folder of
// their own so the machine's settings never leak in.
struct XdgLocations {
    QStringList configDirs;  // mimeapps.list, most important first
    QStringList dataDirs;    // applications/ (desktop entries, mimeapps.list, mimeinfo.cache)

    // $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME, $XDG_DATA_DIRS and
    // their documented defaults.
    static XdgLocations FromEnvironment();
};

// The cutting rules applied to a registered open command: blanks trimmed; a
// leading double quote dropped, then the first remaining double quote removed
// three times over; the command cut just before the first placeholder for
// the file ("%1", or the desktop field codes %f %F %u %U), keeping the blank
// in front of it.
QString CutOpenCommand(QStringView command);

// The open command for an extension (without its dot, any case): the
// default application of the extension's MIME type, with the cutting rules
// applied and the desktop entry's other field codes removed. Empty when
// nothing is registered.
QString RegistryOpenCommand(QStringView extension, const XdgLocations& where);
QString RegistryOpenCommand(QStringView extension);

// The program text of the "[Extensions]" section of $windir/win.ini: the
// first line after "[Extensions]" whose upper-cased text begins with the
// extension, between its first "=" and its first "^". Without $windir the
// desktop's association is used instead. Empty when nothing is found.
QString WinIniOpenCommand(QStringView extension);
// The same with the Windows folder given (empty = no $windir).
QString WinIniOpenCommand(QStringView extension, const QString& windowsDir,
                          const XdgLocations& where);

}  // namespace special
