#include "memo/special/core/file_reference.h"

#include <QFileInfo>

#include "common/platform/launcher.h"
#include "memo/special/core/file_association.h"
#include "memo/special/core/media_files.h"

namespace special {

QString FirstCommandLine(QStringView text) {
    qsizetype end = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            end = i;
            break;
        }
    }
    return text.left(end).trimmed().toString();
}

namespace {

// The program part of an open command as separate words. A command that is
// the path of an existing program (blanks and all) stays whole.
QStringList CommandWords(const QString& command) {
    const QString trimmed = command.trimmed();
    if (QFileInfo(trimmed).isFile()) return {trimmed};
    return SplitCommandLine(trimmed);
}

}  // namespace

FileReferencePlan PlanFileReference(QStringView text, const QString& programDir, LookupKind kind,
                                    const OpenCommandLookup& lookup) {
    FileReferencePlan plan;
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0) return plan;
    plan.path = MediaPath(text, programDir);
    plan.extension = text.mid(dot + 1, 3).toString().toUpper();

    if (IsExecutableType(plan.extension)) {
        plan.kind = FileReferencePlan::Kind::Program;
        plan.commandLine = FirstCommandLine(text);
        plan.argv = SplitCommandLine(plan.commandLine);
        if (plan.argv.isEmpty()) plan.kind = FileReferencePlan::Kind::Nothing;
        return plan;
    }

    QString command = lookup ? lookup(plan.extension) : QString();
    if (command.trimmed().isEmpty()) return plan;
    plan.kind = FileReferencePlan::Kind::Document;
    const bool quoted = kind == LookupKind::Registry && plan.extension == QStringLiteral("XLS");
    if (quoted) {
        const qsizetype blank = command.indexOf(u' ');
        if (blank >= 0 && blank < command.size() - 1) command.truncate(blank + 1);
    }
    // A command without a trailing blank would run into the path; the
    // original commands nearly always end in one, desktop entries often not.
    if (!command.endsWith(u' ')) command += u' ';
    plan.commandLine = quoted ? command + u'"' + plan.path + u'"' : command + plan.path;
    plan.argv = CommandWords(command);
    plan.argv << plan.path;
    return plan;
}

}  // namespace special
