#pragma once

#include <QString>
#include <QStringList>

// Which memo files a folder offers as tabs. No widgets: the tab strip only
// shows what this returns.
namespace memo_files {

// The tab table holds this many names; further files get no tab.
constexpr int kMaxFileTabs = 41;

// The memo file's folder (absolute, without a trailing "/") and its bare name.
// A name without a folder is taken in `currentDir`.
struct MemoFileLocation {
    QString dir;
    QString name;
    QString Path() const { return dir.endsWith(u'/') ? dir + name : dir + u'/' + name; }
};
MemoFileLocation Locate(const QString& path, const QString& currentDir);

// The files behind the tabs, as bare names: the current file first, even
// before it exists (its tab shows a new user where the memos will go), then every "*.KVN" of the
// folder whatever its case, except the current file (names compared without case), at most
// kMaxFileTabs in all.
QStringList MemoFileNames(const QString& dir, const QString& currentName);

// The help memo file and the pictures its hyper memo shows, shipped with
// the program and copied into the program folder when missing there: the
// pictures are looked for where the help memo file is.
QStringList ShippedHelpFiles();
void InstallShippedHelp();

// A tab reads the file name without its last four characters ("KANVO.KVN" → "KANVO").
QString TabCaption(const QString& name);

}  // namespace memo_files
