#pragma once

#include <QString>
#include <optional>

#include "common/platform/ui/prompt_service.h"

// The prompts of a run that nobody watches ($KANVO_EXIT_WHEN_SHOWN): no
// dialog is ever shown, since nobody could press its button and the program
// would never get to its window. Each message goes to standard error; a
// message with only OK is answered OK, every question with the answer that
// changes nothing (Cancel, or No where there is no Cancel), every dialog as
// cancelled. Installs itself while it lives.
class UnattendedPrompts : public PromptService {
public:
    UnattendedPrompts() { InstallPrompts(this); }
    ~UnattendedPrompts() override { InstallPrompts(nullptr); }
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;

    PromptAnswer Message(const QString& text, const QString& title, PromptButtons buttons,
                         PromptIcon icon) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter, int* filterIndex) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter, int* filterIndex) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial, const QString& title) override;
};
