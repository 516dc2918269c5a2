#pragma once

#include <QString>
#include <functional>

// Which files the store may take for a memo file's safety copies. A copy
// name is only a name: the file behind it may be one the user works in
// (KANVO.$_$ opened to recover memos, a tab's file, the target of a Save
// As). Every place in the store that creates, replaces or removes a copy
// asks MayTouchCopy first.
namespace memo {

// Two names of one file: the same folder and a name that differs at most in
// case (folders carried over from Windows are case-blind, and so may be the
// file system), or the same file on disk however it is reached.
bool SameFile(const QString& a, const QString& b);

// A file whose own name is one of its copy names (KANVO.$_$, KANVO.BAK,
// memo$_$). It keeps no copies: one of its copy names is itself, and the
// other is the copy of the file it came from.
bool NamedLikeACopy(const QString& memoFile);

// The program's rule about the files it has open; the document sets it.
using CopyRule = std::function<bool(const QString& memoFile, const QString& copy)>;
void SetCopyRule(CopyRule rule);

// Whether `copy` may be created, replaced or removed as a copy of memoFile:
// never when it is memoFile itself or memoFile is named like a copy, and
// otherwise as the rule set says (everything, without one).
bool MayTouchCopy(const QString& memoFile, const QString& copy);

}  // namespace memo
