/*
 * Gives each prompt its answer at once, with no waiting for input. Message, Input, the file
 * dialogs and ChooseFont all write through ToStandardError first and then return. Message alone
 * looks at an argument, the buttons, to choose its answer.
 */
#include "schedule/unattended_prompts.h"

#include <cstdio>

namespace {

void ToStandardError(const QString& title, const QString& text) {
    // Without a title the separator goes too: title "Save" with text "Failed" prints "Save:
    // Failed", an empty title just "Failed".
    const QString line = (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + text;
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

PromptAnswer UnattendedPrompts::Message(const QString& text, const QString& title,
                                        PromptButtons buttons, PromptIcon) {
    ToStandardError(title, text);
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        case PromptButtons::OkCancel:
        case PromptButtons::YesNoCancel:
            break;
    }
    return PromptAnswer::Cancel;
}

std::optional<QString> UnattendedPrompts::Input(const QString& prompt, const QString& title,
                                                const QString&) {
    ToStandardError(title, prompt);
    return std::nullopt;
}

std::optional<QString> UnattendedPrompts::OpenFileName(const QString& title, const QString&,
                                                       const QString&, int*) {
    // A dialog has only its title to tell, so the line ends in ": ". The caller's filter index is
    // left untouched.
    ToStandardError(title, QString());
    return std::nullopt;
}

std::optional<QString> UnattendedPrompts::SaveFileName(const QString& title, const QString&,
                                                       const QString&, int*) {
    ToStandardError(title, QString());
    return std::nullopt;
}

std::optional<FontChoice> UnattendedPrompts::ChooseFont(const FontChoice&, const QString& title) {
    ToStandardError(title, QString());
    return std::nullopt;
}
