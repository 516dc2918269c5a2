#include "common/platform/ui/prompt_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

class RealPrompts : public PromptService {
public:
    PromptAnswer Message(const QString& text, const QString& title, PromptButtons buttons,
                         PromptIcon icon) override {
        QMessageBox box(QApplication::activeWindow());
        box.setText(text);
        box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
        switch (icon) {
            case PromptIcon::None:
                box.setIcon(QMessageBox::NoIcon);
                break;
            case PromptIcon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case PromptIcon::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case PromptIcon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
            case PromptIcon::Question:
                box.setIcon(QMessageBox::Question);
                break;
        }
        switch (buttons) {
            case PromptButtons::Ok:
                box.setStandardButtons(QMessageBox::Ok);
                break;
            case PromptButtons::OkCancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case PromptButtons::YesNo:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
            case PromptButtons::YesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
        }
        switch (box.exec()) {
            case QMessageBox::Yes:
                return PromptAnswer::Yes;
            case QMessageBox::No:
                return PromptAnswer::No;
            case QMessageBox::Ok:
                return PromptAnswer::Ok;
            default:
                return PromptAnswer::Cancel;
        }
    }
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                   QLineEdit::Normal, initial, &ok);
        if (!ok) return std::nullopt;
        return text;
    }
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter, int* filterIndex) override {
        return FileDialog(title, folder, filter, filterIndex, QFileDialog::AcceptOpen);
    }
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter, int* filterIndex) override {
        return FileDialog(title, folder, filter, filterIndex, QFileDialog::AcceptSave);
    }
    std::optional<FontChoice> ChooseFont(const FontChoice& initial, const QString& title) override {
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, initial.font, QApplication::activeWindow(), title);
        if (!ok) return std::nullopt;
        return FontChoice{font, initial.color};
    }

private:
    // Filters come as "Text (*.KVN)|*.KVN|All (*.*)|*.*"-style pairs or Qt's ";;" form.
    static QStringList QtFilters(const QString& filter) {
        if (filter.contains(u'|')) {
            const QStringList parts = filter.split(u'|');
            QStringList out;
            for (int i = 0; i + 1 < parts.size(); i += 2) {
                QString patterns = parts[i + 1];
                patterns.replace(u';', u' ');
                out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
            }
            return out;
        }
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    }
    std::optional<QString> FileDialog(const QString& title, const QString& folder,
                                      const QString& filter, int* filterIndex,
                                      QFileDialog::AcceptMode mode) {
        QFileDialog dialog(QApplication::activeWindow(), title, folder);
        dialog.setAcceptMode(mode);
        const QStringList filters = QtFilters(filter);
        dialog.setNameFilters(filters);
        if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size()) {
            dialog.selectNameFilter(filters[*filterIndex - 1]);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        if (filterIndex) *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return dialog.selectedFiles().first();
    }
};

PromptService*& Installed() {
    static PromptService* service = nullptr;
    return service;
}

}  // namespace

namespace {
QString& ProgramTitleStore() {
    static QString title;
    return title;
}
}  // namespace

void SetProgramTitle(const QString& title) {
    ProgramTitleStore() = title;
}

QString ProgramTitle() {
    return ProgramTitleStore();
}

void PromptService::Inform(const QString& text, const QString& title) {
    Message(text, title.isEmpty() ? ProgramTitle() : title, PromptButtons::Ok,
            PromptIcon::Information);
}

void PromptService::Warn(const QString& text, const QString& title) {
    Message(text, title.isEmpty() ? ProgramTitle() : title, PromptButtons::Ok, PromptIcon::Warning);
}

PromptService& Prompts() {
    static RealPrompts real;
    PromptService* service = Installed();
    return service ? *service : real;
}

void InstallPrompts(PromptService* service) {
    Installed() = service;
}

QStringList ScriptedPrompts::Texts() const {
    QStringList out;
    for (const auto& r : records_) out << r.text;
    return out;
}

PromptAnswer ScriptedPrompts::Message(const QString& text, const QString& title,
                                      PromptButtons buttons, PromptIcon icon) {
    records_.append({QStringLiteral("message"), text, title, buttons, icon});
    if (!answers_.isEmpty()) return answers_.takeFirst();
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    ++unexpected_;
    return PromptAnswer::Cancel;
}

std::optional<QString> ScriptedPrompts::Input(const QString& prompt, const QString& title,
                                              const QString&) {
    records_.append(
        {QStringLiteral("input"), prompt, title, PromptButtons::OkCancel, PromptIcon::None});
    if (!inputs_.isEmpty()) return inputs_.takeFirst();
    ++unexpected_;
    return std::nullopt;
}

std::optional<QString> ScriptedPrompts::NextFile(int* filterIndex) {
    if (files_.isEmpty()) {
        ++unexpected_;
        return std::nullopt;
    }
    const FileAnswer a = files_.takeFirst();
    if (filterIndex && a.path) *filterIndex = a.filterIndex;
    return a.path;
}

std::optional<QString> ScriptedPrompts::OpenFileName(const QString& title, const QString&,
                                                     const QString& filter, int* filterIndex) {
    records_.append(
        {QStringLiteral("open"), filter, title, PromptButtons::OkCancel, PromptIcon::None});
    return NextFile(filterIndex);
}

std::optional<QString> ScriptedPrompts::SaveFileName(const QString& title, const QString&,
                                                     const QString& filter, int* filterIndex) {
    records_.append(
        {QStringLiteral("save"), filter, title, PromptButtons::OkCancel, PromptIcon::None});
    return NextFile(filterIndex);
}

std::optional<FontChoice> ScriptedPrompts::ChooseFont(const FontChoice&, const QString& title) {
    records_.append(
        {QStringLiteral("font"), QString(), title, PromptButtons::OkCancel, PromptIcon::None});
    if (!fonts_.isEmpty()) return fonts_.takeFirst();
    ++unexpected_;
    return std::nullopt;
}
