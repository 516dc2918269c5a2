// Helper for the kill test: rewrites memo files in a loop until it is killed.
//   rewrite_child <memo file> <add file>
// Adds one memo to <add file> once, then toggles the body of the memo
// "切替" in <memo file> between "甲" and "乙" for ever. Writes "r" to stdout
// once it is about to start, so the parent can time its kill.
#include <unistd.h>

#include <QString>
#include <cstdio>

#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString memoFile = QString::fromLocal8Bit(argv[1]);
    const QString addFile = QString::fromLocal8Bit(argv[2]);
    const QString stamp = QStringLiteral("97/05/04 12:30");
    if (::write(1, "r", 1) != 1) return 3;
    if (!memo::AddMemo(addFile, memo::ComposeHeader(QStringLiteral("追加"), stamp),
                       QStringLiteral("新しいメモ"))
             .Ok()) {
        return 4;
    }
    for (int i = 0;; ++i) {
        const QString body = (i % 2) ? QStringLiteral("甲") : QStringLiteral("乙");
        if (!memo::ReplaceMemo(memoFile, QStringLiteral("切替"), stamp, QStringLiteral("切替"),
                               body)
                 .Ok()) {
            return 5;
        }
    }
}
