#include "common/platform/ui/prompt_service.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A text taller than the screen (a search listing hundreds of lines) would
// push the box's buttons below the screen's edge; such a text scrolls inside
// the box instead, at most two thirds of the screen high.
void KeepTextWithinScreen(QMessageBox& box) {
    // The label is found by the object name Qt gives it inside QMessageBox. If it, the grid or a
    // screen is missing, the box is left unchanged.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen) return;
    // With 1080 pixels available the limit is 720; a text that fits keeps the normal layout.
    const int limit = screen->availableGeometry().height() * 2 / 3;
    if (label->sizeHint().height() <= limit) return;
    const int index = grid->indexOf(label);
    if (index < 0) return;
    // The label's cell and spans are remembered so that the scroll area can take exactly its place
    // beside the icon and above the buttons.
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    // The label leaves the grid before setWidget below hands it to the scroll area, which becomes
    // its owner.
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(label);
    // The vertical bar takes its width from the text, and horizontal scrolling is off, so the
    // minimum width has to include both.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    scroll->setMinimumWidth(label->sizeHint().width() + bar);
    scroll->setFixedHeight(limit);
    grid->addWidget(scroll, row, column, rows, columns);
}

// Shows real dialogs on top of the active window. It holds no state of its own; each call builds
// its dialog, runs it and returns the result.
class RealPrompts : public PromptService {
public:
    PromptAnswer Message(const QString& text, const QString& title, PromptButtons buttons,
                         PromptIcon icon) override {
        QMessageBox box(QApplication::activeWindow());
        box.setText(text);
        // This fallback is for direct callers of Message: Inform and Warn have already put
        // ProgramTitle() in place of an empty title.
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
        // Comes after the text, icon and buttons are set, because it measures the label and
        // rearranges the box's finished grid.
        KeepTextWithinScreen(box);
        switch (box.exec()) {
            case QMessageBox::Yes:
                return PromptAnswer::Yes;
            case QMessageBox::No:
                return PromptAnswer::No;
            case QMessageBox::Ok:
                return PromptAnswer::Ok;
            // Covers the Cancel button and whatever else is not one of the three buttons above.
            default:
                return PromptAnswer::Cancel;
        }
    }
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                   QLineEdit::Normal, initial, &ok);
        // OK on an empty field returns an empty string, which callers can tell apart from nullopt
        // for a cancelled box.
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
        // The font dialog has no colour, so the colour dialog follows it;
        // cancelling either one ends the choice with nothing changed.
        QFontDialog fontDialog(initial.font, QApplication::activeWindow());
        fontDialog.setObjectName(QStringLiteral("FontDialog"));
        fontDialog.setWindowTitle(title);
        if (fontDialog.exec() != QDialog::Accepted) return std::nullopt;
        const QFont font = fontDialog.selectedFont();

        QColorDialog colourDialog(initial.color, QApplication::activeWindow());
        colourDialog.setObjectName(QStringLiteral("ColorDialog"));
        colourDialog.setWindowTitle(QStringLiteral("%1 - 色").arg(title));
        if (colourDialog.exec() != QDialog::Accepted) return std::nullopt;
        return FontChoice{font, colourDialog.selectedColor()};
    }

private:
    // Shared by opening and saving, which differ only in the accept mode. A cancelled dialog
    // returns nullopt and leaves *filterIndex untouched.
    std::optional<QString> FileDialog(const QString& title, const QString& folder,
                                      const QString& filter, int* filterIndex,
                                      QFileDialog::AcceptMode mode) {
        QFileDialog dialog(QApplication::activeWindow(), title, folder);
        dialog.setAcceptMode(mode);
        // Qt's own dialog matches "*.EXE" without regard to case, as names
        // carried over from Windows need; desktop dialogs may not.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList filters = FileDialogFilters(filter);
        dialog.setNameFilters(filters);
        // The index counts from 1, so 2 selects filters[1]. A null pointer or an index outside the
        // list leaves the dialog's initial filter selected.
        if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size()) {
            dialog.selectNameFilter(filters[*filterIndex - 1]);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // Back from list position to stored index: choosing the second filter gives 1 + 1 = 2.
        if (filterIndex) *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return dialog.selectedFiles().first();
    }
};

// Returns a reference to the slot itself, so InstallPrompts can assign through it. Null stands for
// the real dialogs.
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
// "*.txt;*.doc", "*.txt *.doc" -> "*.txt *.doc". "*.*" meant every file
// where names had extensions; here most programs have none, so it becomes "*".
QString PatternList(QString patterns) {
    // Turning ";" into a space and skipping empty parts lets both separators mix, as in "*.txt;
    // *.doc".
    patterns.replace(u';', u' ');
    QStringList list = patterns.split(u' ', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        if (pattern == u"*.*") pattern = QStringLiteral("*");
    }
    // Runs after the replacement above, so "*.*;*" ends up as a single "*".
    list.removeDuplicates();
    return list.join(u' ');
}

}  // namespace

QStringList FileDialogFilters(const QString& filter) {
    // Without a "|" the text is taken as Qt's own form and only split; its patterns are not
    // rewritten.
    if (!filter.contains(u'|')) return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Takes names and patterns in pairs. "All (*.*)|*.*|" splits into three parts, and the empty
    // one after the final "|" has no partner, so it is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        const QString patterns = PatternList(parts[i + 1]);
        // Stored filters usually name their patterns already ("Kanvo File
        // (*.KVN)"). The dialog reads the patterns from the last brackets, so
        // a name ending in the same patterns keeps them there, once.
        const qsizetype open = name.lastIndexOf(u'(');
        // Both sides go through PatternList before the comparison: "All (*.*)" holds "*.*" in its
        // brackets, which becomes "*" and matches, giving "All (*)". A name such as "Photos (old)"
        // doesn't match and keeps its brackets in front of the patterns.
        const bool named = open >= 0 && name.endsWith(u')') &&
                           PatternList(name.mid(open + 1, name.size() - open - 2))
                                   .compare(patterns, Qt::CaseInsensitive) == 0;
        const QString lead = named ? name.left(open).trimmed() : name;
        // The two-argument arg() fills both places in one pass, so a "%2" inside a name is not
        // taken for a placeholder.
        out << (lead.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                               : QStringLiteral("%1 (%2)").arg(lead, patterns));
    }
    return out;
}

void SetProgramTitle(const QString& title) {
    ProgramTitleStore() = title;
}

QString ProgramTitle() {
    return ProgramTitleStore();
}

// The answer is dropped, since an OK-only message offers no choice.
void PromptService::Inform(const QString& text, const QString& title) {
    Message(text, title.isEmpty() ? ProgramTitle() : title, PromptButtons::Ok,
            PromptIcon::Information);
}

void PromptService::Warn(const QString& text, const QString& title) {
    Message(text, title.isEmpty() ? ProgramTitle() : title, PromptButtons::Ok, PromptIcon::Warning);
}

// The real service is created on the first call and lives until the program ends. An installed
// service is owned elsewhere, so the returned reference must not be kept beyond its lifetime.
PromptService& Prompts() {
    static RealPrompts real;
    PromptService* service = Installed();
    return service ? *service : real;
}

// There is one slot and no stack: the previous service is not remembered, and the end of any
// ScriptedPrompts goes back to the real dialogs.
void InstallPrompts(PromptService* service) {
    Installed() = service;
}

// One entry for each recorded question, in order. File dialogs contribute their filter string and
// font dialogs an empty text.
QStringList ScriptedPrompts::Texts() const {
    QStringList out;
    for (const auto& r : records_) out << r.text;
    return out;
}

// Records the question first, so it shows up in Records() even when no answer is queued. OK-only
// messages also use up a queued answer, so a script has to count them in its order.
PromptAnswer ScriptedPrompts::Message(const QString& text, const QString& title,
                                      PromptButtons buttons, PromptIcon icon) {
    records_.append({QStringLiteral("message"), text, title, buttons, icon});
    if (!answers_.isEmpty()) return answers_.takeFirst();
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    ++unexpected_;
    return PromptAnswer::Cancel;
}

std::optional<QString> ScriptedPrompts::Input(const QString& prompt, const QString& title,
                                              const QString& initial) {
    // PromptRecord has no field for the default text, so it goes into a list of its own.
    inputDefaults_.append(initial);
    records_.append(
        {QStringLiteral("input"), prompt, title, PromptButtons::OkCancel, PromptIcon::None});
    // A queued nullopt plays a user who cancels and isn't counted as unexpected; only an empty
    // queue is.
    if (!inputs_.isEmpty()) return inputs_.takeFirst();
    ++unexpected_;
    return std::nullopt;
}

// Opening and saving draw from the same queue, so answers must be queued in the order in which the
// dialogs appear.
std::optional<QString> ScriptedPrompts::NextFile(int* filterIndex) {
    if (files_.isEmpty()) {
        ++unexpected_;
        return std::nullopt;
    }
    const FileAnswer a = files_.takeFirst();
    // Written only when there is a path, matching the real dialog, which leaves the index alone on
    // cancel.
    if (filterIndex && a.path) *filterIndex = a.filterIndex;
    return a.path;
}

std::optional<QString> ScriptedPrompts::OpenFileName(const QString& title, const QString&,
                                                     const QString& filter, int* filterIndex) {
    // The filter is recorded as the caller passed it, before any conversion by FileDialogFilters;
    // the folder is not recorded.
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

// The initial font and colour are not recorded; only the title is.
std::optional<FontChoice> ScriptedPrompts::ChooseFont(const FontChoice&, const QString& title) {
    records_.append(
        {QStringLiteral("font"), QString(), title, PromptButtons::OkCancel, PromptIcon::None});
    if (!fonts_.isEmpty()) return fonts_.takeFirst();
    ++unexpected_;
    return std::nullopt;
}
