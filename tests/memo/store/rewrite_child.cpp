// Helper for the kill test: a small server that forks workers which rewrite
// memo files until they are killed.
//   memo_rewrite_child <memo file> <add file>
// For every line read from stdin it forks a worker and writes the worker's
// pid as a line; when the worker ends it writes "killed" or "exit N". The
// worker adds one memo to <add file>, then toggles the body of the memo
// "切替" in <memo file> between "甲" and "乙" — for ever, or only once when
// the command line was "once" (to time one cycle). Forking from a started
// process lets each kill land within milliseconds of the worker's birth.
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

namespace {

[[noreturn]] void Work(const QString& memoFile, const QString& addFile, bool once) {
    const QString stamp = QStringLiteral("97/05/04 12:30");
    if (!memo::AddMemo(addFile, memo::ComposeHeader(QStringLiteral("追加"), stamp),
                       QStringLiteral("新しいメモ"))
             .Ok()) {
        _exit(4);
    }
    for (int i = 0;; ++i) {
        const QString body = (i % 2) ? QStringLiteral("甲") : QStringLiteral("乙");
        if (!memo::ReplaceMemo(memoFile, QStringLiteral("切替"), stamp, QStringLiteral("切替"),
                               body)
                 .Ok()) {
            _exit(5);
        }
        if (once) _exit(0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString memoFile = QString::fromLocal8Bit(argv[1]);
    const QString addFile = QString::fromLocal8Bit(argv[2]);
    char command[64];
    while (std::fgets(command, sizeof command, stdin)) {
        const bool once = std::strncmp(command, "once", 4) == 0;
        std::fflush(stdout);
        const pid_t worker = fork();
        if (worker < 0) return 3;
        if (worker == 0) Work(memoFile, addFile, once);
        std::printf("%d\n", static_cast<int>(worker));
        std::fflush(stdout);
        int status = 0;
        if (waitpid(worker, &status, 0) != worker) return 3;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            std::printf("killed\n");
        } else {
            std::printf("exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        std::fflush(stdout);
    }
    return 0;
}
