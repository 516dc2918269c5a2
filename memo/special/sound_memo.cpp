#include "memo/special/sound_memo.h"

#include <QFileInfo>
#include <QPlainTextEdit>

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/platform/launcher.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/wav_file.h"
#include "memo/settings/kanvo_settings.h"
#include "memo/special/core/media_files.h"
#include "memo/special/core/recorder_command.h"
#include "memo/special/core/special_marks.h"
#include "memo/window/memo_host.h"

SoundMemo::SoundMemo(MemoHost* host) : QObject(host->HostWidget()), host_(host) {}

QString SoundMemo::OwnRecorderPath() {
    return ExecutableDir() + QStringLiteral("/kanvo-record");
}

void SoundMemo::NewSoundMemo() {
    // The new memo takes the place of whatever the boxes hold.
    if (!host_->AskSaveFirst(QStringLiteral("クリアする前にメモを"))) return;
    host_->TitleBox()->setPlainText(QString(QChar(special::kSoundMark)));
    const special::MediaName name =
        special::NewMediaName(ProgramDir(), clock_source::Now().date(), QStringLiteral(".WAV"));
    if (!name.Ok()) {
        Prompts().Message(name.error, ProgramTitle(), PromptButtons::Ok, PromptIcon::None);
        return;
    }
    // Without a template the recorder still starts on the new name and
    // makes the file itself.
    CopyTemplate(name.path);
    StartRecorder(name.path);
    host_->BodyBox()->setPlainText(name.path);
}

bool SoundMemo::CopyTemplate(const QString& target) {
    const QString name = QLatin1String(kSoundTemplateName);
    // A template deleted from the program folder comes back from the shipped copy.
    InstallShippedFile(name);
    const QString source = FindNoCase(ProgramDir(), name);
    if (!QFileInfo::exists(source)) return false;
    const FileError error = AtomicCopy(source, target, TempPathFor(target), TargetKind::OwnCopy);
    if (error.Ok()) return true;
    // A template that is there but cannot be copied means the folder will
    // not take the recording either; say so before the user records.
    Prompts().Warn(
        QStringLiteral("録音用のファイルを作れませんでした。\r\n%1").arg(error.ToString()));
    return false;
}

void SoundMemo::StartRecorder(const QString& wavPath) {
    const special::RecorderCommand command = special::ChooseRecorder(
        memo::LettersAsRead(host_->Settings().soundProgram, host_->Settings().soundAsRead), wavPath,
        OwnRecorderPath());
    if (!command.missing.isEmpty()) {
        // Recording with another program than the one chosen would leave the
        // user wondering where the settings went; name the one not found.
        Prompts().Warn(QStringLiteral("録音ソフト「%1」が見つかりません。\r\n"
                                      "環境設定の「録音ソフト」を確かめてください。")
                           .arg(command.missing));
        return;
    }
    const LaunchResult result = StartDetached(command.program, command.arguments);
    if (result.started) return;
    Prompts().Warn(QStringLiteral("録音プログラムを起動できませんでした。\r\n\r\n%1")
                       .arg(result.error.isEmpty() ? command.program : result.error));
}
