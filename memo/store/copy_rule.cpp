/*
 * Decides whether a path may be treated as a memo file's copy, first by file identity and then by
 * a replaceable rule. The rule is one value for the whole program, and nothing here locks it.
 */
#include "memo/store/copy_rule.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "memo/store/memo_format.h"

namespace memo {

namespace {
// Built on first use and empty until SetCopyRule fills it.
CopyRule& Rule() {
    static CopyRule rule;
    return rule;
}
}  // namespace

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(QDir::cleanPath(QFileInfo(a).absoluteFilePath()));
    const QFileInfo fb(QDir::cleanPath(QFileInfo(b).absoluteFilePath()));
    if (fa.absolutePath() == fb.absolutePath() &&
        fa.fileName().compare(fb.fileName(), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // stat follows symbolic links, so differently named links to one file match here. If either
    // file is missing the answer is false.
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool NamedLikeACopy(const QString& memoFile) {
    return SameFile(UndoCopyName(memoFile), memoFile) ||
           SameFile(InitialCopyName(memoFile), memoFile);
}

void SetCopyRule(CopyRule rule) {
    Rule() = std::move(rule);
}

bool MayTouchCopy(const QString& memoFile, const QString& copy) {
    if (NamedLikeACopy(memoFile) || SameFile(copy, memoFile)) return false;
    // The empty test comes first, since calling an empty std::function throws.
    return !Rule() || Rule()(memoFile, copy);
}

}  // namespace memo
