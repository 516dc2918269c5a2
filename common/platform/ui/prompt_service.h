#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every modal question goes through here, so tests can answer from a script.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct FontChoice {
    QFont font;
    QColor color;
};

class PromptService {
public:
    virtual ~PromptService() = default;

    virtual PromptAnswer Message(const QString& text, const QString& title, PromptButtons buttons,
                                 PromptIcon icon) = 0;
    // nullopt = cancelled.
    virtual std::optional<QString> Input(const QString& prompt, const QString& title,
                                         const QString& initial) = 0;
    // filterIndex is 1-based as the stored settings keep it; updated with the chosen filter.
    virtual std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                                const QString& filter, int* filterIndex) = 0;
    virtual std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                                const QString& filter, int* filterIndex) = 0;
    // The real one shows the font dialog, then the colour dialog.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial,
                                                 const QString& title) = 0;

    // Shortcuts for the common forms; without a title they carry the
    // program's own (ProgramTitle).
    void Inform(const QString& text, const QString& title = {});
    void Warn(const QString& text, const QString& title = {});
};

// The title of messages that name none: the program's caption ("Kanvo",
// "Hozu"), set once by its main window.
void SetProgramTitle(const QString& title);
QString ProgramTitle();

// Name filters for a file dialog from "Name (*.X)|*.X|All (*.*)|*.*|"-style
// pairs (";" between patterns), or from Qt's "Name (*.x);;..." form. Each
// entry names its patterns once: a name that already ends in them is kept.
// "*.*" becomes "*", so that names without a dot (most programs) are listed.
QStringList FileDialogFilters(const QString& filter);

// The service in force; the real dialogs unless a test installed another.
PromptService& Prompts();
// Installs a service (not owned); nullptr goes back to the real dialogs.
void InstallPrompts(PromptService* service);

// What a scripted prompt saw.
struct PromptRecord {
    QString kind;  // "message", "input", "open", "save", "font"
    QString text;
    QString title;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
};

// Test double: records every question and answers from queues. An unexpected
// question (empty queue) answers Cancel / nullopt for dialogs, and OK for an
// OK-only message, and is counted in Unexpected().
class ScriptedPrompts : public PromptService {
public:
    ScriptedPrompts() { InstallPrompts(this); }
    ~ScriptedPrompts() override { InstallPrompts(nullptr); }

    ScriptedPrompts& Answer(PromptAnswer a) {
        answers_.append(a);
        return *this;
    }
    ScriptedPrompts& Input(std::optional<QString> s) {
        inputs_.append(s);
        return *this;
    }
    ScriptedPrompts& File(std::optional<QString> path, int filterIndex = 1) {
        files_.append({path, filterIndex});
        return *this;
    }
    ScriptedPrompts& Font(std::optional<FontChoice> f) {
        fonts_.append(f);
        return *this;
    }

    const QList<PromptRecord>& Records() const { return records_; }
    QStringList Texts() const;
    // The default text of each input box asked, in order.
    const QStringList& InputDefaults() const { return inputDefaults_; }
    int Unexpected() const { return unexpected_; }
    void Clear() {
        records_.clear();
        inputDefaults_.clear();
        unexpected_ = 0;
    }

    PromptAnswer Message(const QString& text, const QString& title, PromptButtons buttons,
                         PromptIcon icon) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter, int* filterIndex) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter, int* filterIndex) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial, const QString& title) override;

private:
    struct FileAnswer {
        std::optional<QString> path;
        int filterIndex;
    };
    std::optional<QString> NextFile(int* filterIndex);

    QList<PromptAnswer> answers_;
    QList<std::optional<QString>> inputs_;
    QList<FileAnswer> files_;
    QList<std::optional<FontChoice>> fonts_;
    QList<PromptRecord> records_;
    QStringList inputDefaults_;
    int unexpected_ = 0;
};
