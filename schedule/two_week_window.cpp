/*
 * Draws two columns of day panes from the schedule file and sends the user's clicks to the dialogs
 * and file operations behind them. The base date, the week offset and the calendar rules decide
 * what is shown; handlers change them and then call ShowWeeks, which reads the file again and
 * refills every pane. Handlers that change the file also call ScheduleChanged, which refreshes the
 * automatic iCalendar file when one is set. The add, date and edit dialogs stay open beside the
 * window, at most one of each, and report back through signals. Clicks on labels and lists arrive
 * through eventFilter, and closeEvent asks before typed text is lost.
 */
#include "schedule/two_week_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/control_name.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_channel.h"
#include "common/schedule/schedule_file.h"
#include "common/unencodable_message.h"
#include "common/widgets/window_placement.h"
#include "schedule/add_entry_dialog.h"
#include "schedule/change_date_dialog.h"
#include "schedule/core/date_input.h"
#include "schedule/core/entry_add.h"
#include "schedule/core/schedule_cleanup.h"
#include "schedule/core/schedule_search.h"
#include "schedule/edit_day_dialog.h"
#include "schedule/ical/ics_export.h"
#include "schedule/ical/ics_import.h"

namespace {

// Serves both as the window title and as the name the window channel is opened with, so a change
// here affects both.
constexpr char16_t kCaption[] = u"Hozu";

// Window and pane geometry, twips.
constexpr int kWindowWidth = 8820;
// Leaves room for the last row: its list starts at 420 + 6 * 900 = 5820 and ends at 6750.
constexpr int kWindowHeight = 6765;
constexpr int kPaneTop = 420;
// The distance from one day to the next, equal to the three stacked labels of 300 each.
constexpr int kPaneHeight = 900;
constexpr int kLabelWidth = 615;
constexpr int kLabelHeight = 300;
constexpr int kListWidth = 3675;
// Slightly more than the pane distance, so each list overlaps the one below it by 30 twips.
constexpr int kListHeight = 930;
// Indexed by column: 0 holds the first seven panes, 1 the next seven.
constexpr int kLabelLeft[2] = {0, 4380};
constexpr int kListLeft[2] = {600, 4980};

// Colours, 0x00BBGGRR.
constexpr quint32 kFormBack = 0xC0C0C0;
constexpr quint32 kBlack = 0x000000;
// The blue byte is the high one, so 0x0000FF is red and 0xFF0000 is blue, the reverse of the usual
// RRGGBB reading.
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kDarkBlue = 0xC00000;
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kYellow = 0x00FFFF;
constexpr quint32 kWindowText = 0x80000008;

constexpr char16_t kIcsFilter[] = u"iCalendar (*.ics)|*.ics|すべてのファイル (*.*)|*.*|";

// A name typed without an extension gets ".ics", as calendar programs expect.
QString WithIcsExtension(const QString& path) {
    // "plan" becomes "plan.ics", while "plan.txt" keeps the extension the user chose.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".ics") : path;
}

// Without a back colour the label's present one is kept. The back colour shows only on a label
// that fills its own background, which BuildControls turns on for the date labels.
void SetColours(QLabel* label, quint32 text, std::optional<quint32> back = std::nullopt) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, vbcolor::ToColor(text));
    if (back) p.setColor(QPalette::Window, vbcolor::ToColor(*back));
    label->setPalette(p);
}

// Message boxes break lines at "\n".
QString ForMessageBox(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

TwoWeekWindow::TwoWeekWindow(const QString& commandLine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("JogFrm"));
    setWindowTitle(QString::fromUtf16(kCaption));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, vbcolor::ToColor(kFormBack));
    setPalette(p);
    setFixedSize(twips::ToPixels(kWindowWidth), twips::ToPixels(kWindowHeight));
    CenterOnScreen(this);

    scheduleFilePath_ = schedule::ScheduleFilePath(ProgramDir());
    const QDateTime now = clock_source::Now();
    // An argument that gives no date falls back to the present day. The time of day plays no part
    // in the view, since ShowWeeks takes only the date of baseDate_.
    if (const auto day = schedule::ParseCommandLineDate(commandLine, now.date().year())) {
        baseDate_ = QDateTime(*day, QTime(0, 0));
    } else {
        baseDate_ = now;
    }

    // Both settings must be read before BuildControls, which sets the check marks of the title
    // menu from them.
    calendarRules_ = schedule::ReadCalendarMode(schedule::CalendarModePath(ProgramDir()));
    autoIcsFile_ = schedule::ReadAutoIcsFile(schedule::CalendarModePath(ProgramDir()));
    BuildControls();
    channel_ = new WindowChannelServer(QString::fromUtf16(kCaption), this);
    // A request from the channel goes through close(), and so through closeEvent and its question
    // about typed text.
    connect(channel_, &WindowChannelServer::CloseRequested, this, &QWidget::close);
    // Comes last because it fills the labels and lists that BuildControls made. It may already
    // report a file error at this point.
    ShowWeeks();
}

// Left to the base class, the dialogs would be deleted after this window's members. The destroyed
// handler of editDialog_ would then reset a pendingEdit_ that no longer exists. Deleting a null
// pointer does nothing, so dialogs that are not open need no test.
TwoWeekWindow::~TwoWeekWindow() {
    // The dialogs go first, while the state their handlers touch still exists.
    delete addDialog_.data();
    delete changeDialog_.data();
    delete editDialog_.data();
}

void TwoWeekWindow::BuildControls() {
    struct ButtonSpec {
        const char16_t* caption;
        const char* name;
        int left;
        int width;
        void (TwoWeekWindow::*action)();
    };
    // A null action stands for closing the window: QWidget::close returns bool and so does not fit
    // the type of the action member.
    const ButtonSpec buttons[] = {
        {u"ﾃﾞｰﾀ整理", "Command8", 4260, 1095, &TwoWeekWindow::CleanUpSchedule},
        {u"検 索", "Command9", 5400, 975, &TwoWeekWindow::SearchSchedule},
        {u"?", "Command7", 6420, 435, &TwoWeekWindow::ShowHelp},
        {u"≪", "Command1", 6900, 360, &TwoWeekWindow::GoBack},
        {u"∥", "Command3", 7260, 360, &TwoWeekWindow::GoToday},
        {u"≫", "Command2", 7620, 360, &TwoWeekWindow::GoForward},
        {u"終", "Command4", 8100, 600, nullptr},
    };
    for (const auto& def : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(def.caption), this);
        button->setObjectName(QLatin1String(def.name));
        // The buttons can be reached with the Tab key, but a click does not move the focus to
        // them.
        button->setFocusPolicy(Qt::TabFocus);
        twips::Place(button, def.left, 0, def.width, 375);
        if (def.action) {
            connect(button, &QPushButton::clicked, this, def.action);
        } else {
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        }
    }

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("Label29"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(11);
    title_->setFont(bold);
    SetColours(title_, kBlue);
    title_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the click that opens the date
    // dialog.
    title_->installEventFilter(this);
    twips::Place(title_, 1020, 120, 2400, 300);
    // The current calendar is switched where the user already clicks to
    // change the shown dates: a right click on the title.
    title_->setToolTip(QStringLiteral(
        "クリック：表示日変更\n右クリック：現在の暦（今の祝日と六曜、旧暦・節気・雑節）"));
    title_->setContextMenuPolicy(Qt::CustomContextMenu);
    titleMenu_ = new QMenu(this);
    titleMenu_->setObjectName(QStringLiteral("TitleMenu"));
    currentCalendarAct_ = titleMenu_->addAction(QStringLiteral("現在の暦で表示(&C)"));
    currentCalendarAct_->setObjectName(QStringLiteral("mnCurrentCalendar"));
    currentCalendarAct_->setCheckable(true);
    currentCalendarAct_->setChecked(calendarRules_ == schedule::CalendarRules::Current);
    // triggered is sent when the user picks the item, not by setChecked, so the handlers can set
    // or restore a check mark without calling themselves again.
    connect(currentCalendarAct_, &QAction::triggered, this, &TwoWeekWindow::SetCurrentCalendar);
    titleMenu_->addSeparator();
    exportIcsAct_ = titleMenu_->addAction(QStringLiteral("iCalendar に書き出し(&E)..."));
    exportIcsAct_->setObjectName(QStringLiteral("mnExportIcs"));
    connect(exportIcsAct_, &QAction::triggered, this, &TwoWeekWindow::ExportIcs);
    importIcsAct_ = titleMenu_->addAction(QStringLiteral("iCalendar を読み込み(&I)..."));
    importIcsAct_->setObjectName(QStringLiteral("mnImportIcs"));
    connect(importIcsAct_, &QAction::triggered, this, &TwoWeekWindow::ImportIcs);
    autoExportIcsAct_ = titleMenu_->addAction(QStringLiteral("iCalendar を自動で書き出す(&A)"));
    autoExportIcsAct_->setObjectName(QStringLiteral("mnAutoExportIcs"));
    autoExportIcsAct_->setCheckable(true);
    autoExportIcsAct_->setChecked(!autoIcsFile_.isEmpty());
    // The tool tip names the target file, and SetAutoExportIcs keeps it in step when the file
    // changes.
    if (!autoIcsFile_.isEmpty()) {
        autoExportIcsAct_->setToolTip(QDir::toNativeSeparators(autoIcsFile_));
    }
    connect(autoExportIcsAct_, &QAction::triggered, this, &TwoWeekWindow::SetAutoExportIcs);
    // The position arrives in the label's own coordinates, while popup needs screen coordinates.
    connect(title_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { titleMenu_->popup(title_->mapToGlobal(at)); });

    static const char16_t* const kWeekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    for (int n = 0; n < schedule::kPaneCount; ++n) {
        // Seven days fill a column from Monday down. Pane 9 is in column 1 and row 2, so its
        // labels stand at x 4380 and y 420 + 2 * 900 = 2220, under 水.
        const int column = n / 7;
        const int top = kPaneTop + kPaneHeight * (n % 7);
        const int x = kLabelLeft[column];

        auto* date = new QLabel(this);
        date->setObjectName(ControlArrayName("Label1", n));
        date->setAlignment(Qt::AlignCenter);
        // Needed for the yellow mark on the highlighted day; without it the back colour set in
        // ShowWeeks would not be painted.
        date->setAutoFillBackground(true);
        twips::Place(date, x, top, kLabelWidth, kLabelHeight);

        auto* weekday = new QLabel(QString::fromUtf16(kWeekdays[n % 7]), this);
        weekday->setObjectName(ControlArrayName("Label15", n));
        weekday->setAlignment(Qt::AlignCenter);
        twips::Place(weekday, x, top + kLabelHeight, kLabelWidth, kLabelHeight);

        auto* fortune = new QLabel(this);
        fortune->setObjectName(ControlArrayName("Label2", n));
        fortune->setAlignment(Qt::AlignCenter);
        twips::Place(fortune, x, top + 2 * kLabelHeight, kLabelWidth, kLabelHeight);

        // Thin line above each label block.
        auto* line = new QFrame(this);
        line->setObjectName(ControlArrayName("PaneLine", n));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        twips::Place(line, x, top - 15, kLabelWidth - 15, 30);

        auto* list = new QListWidget(this);
        list->setObjectName(ControlArrayName("List1", n));
        list->setSortingEnabled(false);
        // The mouse events of a list go to its viewport, not to the list widget, so the filter has
        // to sit there.
        list->viewport()->installEventFilter(this);
        twips::Place(list, kListLeft[column], top, kListWidth, kListHeight);

        // All three labels of a day act as one click area for adding an entry.
        for (QLabel* label : {date, weekday, fortune}) label->installEventFilter(this);
        // The position in these four lists is the pane number. ShowWeeks and eventFilter index
        // them with it, so each pass must append exactly one of each.
        dateLabels_.append(date);
        weekdayLabels_.append(weekday);
        fortuneLabels_.append(fortune);
        lists_.append(list);
    }
}

void TwoWeekWindow::ShowWeeks() {
    // The view is built anew from the file on every call, so changes made by other programs appear
    // as well.
    view_ = schedule::BuildTwoWeekView(scheduleFilePath_, baseDate_.date(), weekOffset_,
                                       calendarRules_);

    title_->setText(view_.title);
    for (int n = 0; n < schedule::kPaneCount; ++n) {
        const schedule::PaneView& pane = view_.panes[n];
        const int weekday = n % 7;
        // Saturday is blue and Sunday red by position in the week. A pane marked red overrides
        // both and colours its date too.
        quint32 weekdayColour = weekday == 5 ? kDarkBlue : weekday == 6 ? kRed : kWindowText;
        quint32 dateColour = kBlack;
        if (pane.red) weekdayColour = dateColour = kRed;
        SetColours(weekdayLabels_[n], weekdayColour);
        // The back colour is given for every pane, not just the highlighted one, so that a mark
        // left from the previous view is cleared.
        SetColours(dateLabels_[n], dateColour, n == view_.highlightedPane ? kYellow : kFormBack);
        dateLabels_[n]->setText(pane.dateLabel);
        fortuneLabels_[n]->setText(pane.fortune);
        // The day's holiday, then its almanac; both come only with the
        // current calendar.
        QStringList notes = pane.almanac;
        if (!pane.holidayName.isEmpty()) notes.prepend(pane.holidayName);
        const QString toolTip = notes.join(u'\n');
        for (QWidget* part :
             {static_cast<QWidget*>(dateLabels_[n]), static_cast<QWidget*>(weekdayLabels_[n]),
              static_cast<QWidget*>(fortuneLabels_[n]), static_cast<QWidget*>(lists_[n])}) {
            part->setToolTip(toolTip);
        }

        QListWidget* list = lists_[n];
        list->clear();
        list->addItems(pane.entries);
    }
    // The view is drawn again on every step; a file that cannot be created
    // or read is told once, and again only when the trouble changes.
    if (view_.error.Ok()) {
        // Success forgets the last trouble, so the same error is told again if it returns later.
        reportedViewError_.clear();
    } else if (view_.error.ToString() != reportedViewError_) {
        // Remembered before the message is shown, so that a redraw while the message is up would
        // not repeat it.
        reportedViewError_ = view_.error.ToString();
        ReportFileError(view_.error.step == FileStep::Create
                            ? QStringLiteral("スケジュールファイルを作成できませんでした")
                            : QStringLiteral("スケジュールファイルを読めませんでした"),
                        view_.error);
    }
}

void TwoWeekWindow::GoBack() {
    // The offset counts weeks into the past, so going back adds and GoForward subtracts.
    weekOffset_ += schedule::kWeeksShown;
    ShowWeeks();
}

void TwoWeekWindow::GoForward() {
    weekOffset_ -= schedule::kWeeksShown;
    ShowWeeks();
}

void TwoWeekWindow::GoToday() {
    // The base date is set anew as well, because the window may have been started or moved to
    // another date, or left open past midnight.
    weekOffset_ = 0;
    baseDate_ = clock_source::Now();
    ShowWeeks();
}

void TwoWeekWindow::ShowHelp() {
    const QStringList lines = {
        QStringLiteral("Hozu Ver1.1"),
        QString(),
        QStringLiteral("    データ追加：日付をクリック"),
        QStringLiteral("    データ編集：スケジュールをクリック"),
        QString(),
        QStringLiteral("    データ整理：３０日以上前のデータを削除"),
        QStringLiteral("    データ検索：スケジュールから文字列を検索"),
        QString(),
        QStringLiteral("    表示日変更：タイトルのブルーの年月文字をクリック"),
    };
    Prompts().Message(lines.join(u'\n'), windowTitle(), PromptButtons::Ok, PromptIcon::None);
}

void TwoWeekWindow::SearchSchedule() {
    const auto needle =
        Prompts().Input(QStringLiteral("検索する文字を入力してください"), windowTitle(), QString());
    // No value means the input was cancelled; an empty text is treated the same way.
    if (!needle || needle->isEmpty()) return;
    schedule::SearchResult result;
    {
        // The block ends the busy cursor before any message is shown. The other handlers limit it
        // to the file work in the same way.
        BusyCursor busy;
        result = schedule::SearchSchedule(scheduleFilePath_, *needle);
    }
    if (!result.error.Ok()) {
        ReportFileError(QStringLiteral("スケジュールファイルを読めませんでした"), result.error);
        return;
    }
    Prompts().Message(ForMessageBox(result.MessageText()), windowTitle(), PromptButtons::Ok,
                      PromptIcon::None);
}

void TwoWeekWindow::CleanUpSchedule() {
    const PromptAnswer answer =
        Prompts().Message(QStringLiteral("古いデータを整理します"), QStringLiteral("データ整理"),
                          PromptButtons::OkCancel, PromptIcon::Warning);
    if (answer != PromptAnswer::Ok) return;
    schedule::CleanupResult result;
    {
        BusyCursor busy;
        result = schedule::CleanUpSchedule(scheduleFilePath_, clock_source::Today());
    }
    if (!result.error.Ok()) {
        ReportFileError(QStringLiteral("データを整理できませんでした"), result.error);
    } else {
        // The calendar file is refreshed even when no old entry was found to remove.
        ScheduleChanged();
        Prompts().Message(schedule::CleanupMessage(result.removedEntries), windowTitle(),
                          PromptButtons::Ok, PromptIcon::None);
    }
    // Drawn again after a failure too, so the panes show what the file holds now.
    ShowWeeks();
}

void TwoWeekWindow::OpenAddDialog(int pane) {
    clickedPane_ = pane;
    // A dialog that is already open is only brought to the front. It is not given the date of the
    // newly clicked pane, and the text in it is left alone.
    if (addDialog_) {
        addDialog_->show();
        addDialog_->raise();
        addDialog_->activateWindow();
        return;
    }
    BusyCursor busy;
    addDialog_ = new AddEntryDialog(PaneDate(pane), this);
    connect(addDialog_, &AddEntryDialog::RegisterRequested, this, &TwoWeekWindow::SaveNewEntry);
    addDialog_->show();
}

void TwoWeekWindow::SaveNewEntry(const NewScheduleEntry& entry) {
    FileError error;
    {
        BusyCursor busy;
        error = schedule::AddScheduleEntry(scheduleFilePath_, entry.dateText, entry.scheduleText,
                                           entry.noteText);
    }
    if (!error.Ok()) {
        // The dialog stays open with its text, so nothing typed is lost.
        ReportFileError(QStringLiteral("スケジュールを保存できませんでした"), error);
        return;
    }
    // The automatic export comes last because it may show a message; by then the new entry is
    // visible and the dialog has been told to close.
    ShowWeeks();
    if (addDialog_) addDialog_->close();
    ScheduleChanged();
}

void TwoWeekWindow::OpenChangeDateDialog() {
    if (changeDialog_) {
        changeDialog_->show();
        changeDialog_->raise();
        changeDialog_->activateWindow();
        return;
    }
    BusyCursor busy;
    // The dialog starts from the year and month of the first pane shown, not from today.
    const QDate first = PaneDate(0);
    changeDialog_ = new ChangeDateDialog(first.year(), first.month(), this);
    connect(changeDialog_, &ChangeDateDialog::DatePicked, this, &TwoWeekWindow::ApplyPickedDate);
    changeDialog_->show();
}

// The choice takes effect at once and lasts for this run even if it cannot be saved. The view is
// drawn before the warning, so the user already sees the new setting behind it.
void TwoWeekWindow::SetCurrentCalendar(bool on) {
    calendarRules_ = on ? schedule::CalendarRules::Current : schedule::CalendarRules::Described;
    currentCalendarAct_->setChecked(on);
    const FileError error =
        schedule::WriteCalendarMode(schedule::CalendarModePath(ProgramDir()), calendarRules_);
    ShowWeeks();
    if (!error.Ok()) {
        Prompts().Warn(QStringLiteral("暦の設定を保存できませんでした。"
                                      "この設定は Hozu を終了するまで有効です。\n") +
                           error.ToString(),
                       windowTitle());
    }
}

void TwoWeekWindow::ExportIcs() {
    int filterIndex = 1;
    const auto chosen = Prompts().SaveFileName(QStringLiteral("iCalendar に書き出し"),
                                               QFileInfo(scheduleFilePath_).absolutePath(),
                                               QString::fromUtf16(kIcsFilter), &filterIndex);
    if (!chosen || chosen->isEmpty()) return;
    // The completed path is used for both the writing and the message, so the user reads the name
    // the file really has.
    const QString path = WithIcsExtension(*chosen);
    FileError error;
    qsizetype events = 0;
    {
        BusyCursor busy;
        error = schedule::ical::ExportIcs(scheduleFilePath_, path, clock_source::Now(), &events);
    }
    if (!error.Ok()) {
        Prompts().Message(
            QStringLiteral("iCalendar ファイルを書き出せませんでした\n") + error.ToString(),
            windowTitle(), PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    Prompts().Message(QStringLiteral("%1 件の予定を書き出しました。\n").arg(events) +
                          QDir::toNativeSeparators(path),
                      windowTitle(), PromptButtons::Ok, PromptIcon::Information);
}

void TwoWeekWindow::ImportIcs() {
    int filterIndex = 1;
    const auto chosen = Prompts().OpenFileName(QStringLiteral("iCalendar を読み込み"),
                                               QFileInfo(scheduleFilePath_).absolutePath(),
                                               QString::fromUtf16(kIcsFilter), &filterIndex);
    if (!chosen || chosen->isEmpty()) return;
    schedule::ical::ImportPlan plan;
    {
        BusyCursor busy;
        // Planning reads both files but appends nothing; the schedule changes only through
        // ApplyIcsImport, after the question below.
        plan = schedule::ical::PlanIcsImportFile(*chosen, scheduleFilePath_);
    }
    if (!plan.error.Ok()) {
        ReportFileError(QStringLiteral("iCalendar ファイルを読めませんでした"), plan.error);
        return;
    }
    // The message about characters is built in every case, but it is added to the text only when
    // the plan has such characters.
    const QString question = schedule::ical::ImportConfirmationText(
        plan, UnencodableMessage(QStringLiteral("スケジュールファイル"), plan.unencodable));
    // With nothing to register there is nothing to agree to, so the text is shown with OK alone
    // and tells why each event was left out.
    if (plan.entries.isEmpty()) {
        Prompts().Message(question, windowTitle(), PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    if (Prompts().Message(question, windowTitle(), PromptButtons::OkCancel, PromptIcon::Question) !=
        PromptAnswer::Ok) {
        return;
    }
    FileError error;
    {
        BusyCursor busy;
        error = schedule::ical::ApplyIcsImport(scheduleFilePath_, plan);
    }
    if (!error.Ok()) {
        ReportFileError(QStringLiteral("スケジュールを保存できませんでした"), error);
        return;
    }
    ShowWeeks();
    ScheduleChanged();
}

// An empty path is the "off" state, both in memory and in what is saved; the check mark merely
// follows it. Switching off therefore leaves file empty and runs through the same steps as
// switching on.
void TwoWeekWindow::SetAutoExportIcs(bool on) {
    QString file;
    if (on) {
        int filterIndex = 1;
        const QString suggested =
            !autoIcsFile_.isEmpty()
                ? autoIcsFile_
                : QFileInfo(scheduleFilePath_).absoluteDir().filePath(QStringLiteral("HOZU.ics"));
        const auto chosen =
            Prompts().SaveFileName(QStringLiteral("自動で書き出す iCalendar ファイル"), suggested,
                                   QString::fromUtf16(kIcsFilter), &filterIndex);
        if (!chosen || chosen->isEmpty()) {
            // The click has already changed the check mark by now, so cancelling has to put it
            // back to what the path says.
            autoExportIcsAct_->setChecked(!autoIcsFile_.isEmpty());
            return;
        }
        // Kept as an absolute path, since a relative one would point elsewhere when the program
        // next runs from another directory.
        file = QFileInfo(WithIcsExtension(*chosen)).absoluteFilePath();
    }
    autoIcsFile_ = file;
    autoExportIcsAct_->setChecked(!file.isEmpty());
    autoExportIcsAct_->setToolTip(QDir::toNativeSeparators(file));
    // A new target starts with no reported trouble, so its first failure is told even if the text
    // is the same as before.
    reportedIcsError_.clear();
    const FileError error =
        schedule::WriteAutoIcsFile(schedule::CalendarModePath(ProgramDir()), autoIcsFile_);
    if (!error.Ok()) {
        Prompts().Warn(QStringLiteral("iCalendar の自動書き出しの設定を保存できませんでした。"
                                      "この設定は Hozu を終了するまで有効です。\n") +
                           error.ToString(),
                       windowTitle());
    }
    // Writes the file at once instead of waiting for the next change. After switching off it
    // returns without doing anything.
    ScheduleChanged();
}

// Called by the handlers after the schedule has been written. A failed export is only reported;
// the schedule change before it stands.
void TwoWeekWindow::ScheduleChanged() {
    if (autoIcsFile_.isEmpty()) return;
    FileError error;
    {
        BusyCursor busy;
        error = schedule::ical::ExportIcs(scheduleFilePath_, autoIcsFile_, clock_source::Now());
    }
    // Told once, and again only when the trouble changes: every change
    // would otherwise repeat it.
    if (error.Ok()) {
        reportedIcsError_.clear();
    } else if (error.ToString() != reportedIcsError_) {
        reportedIcsError_ = error.ToString();
        Prompts().Message(
            QStringLiteral("iCalendar ファイルを自動で更新できませんでした\n") + error.ToString(),
            windowTitle(), PromptButtons::Ok, PromptIcon::Warning);
    }
}

void TwoWeekWindow::ApplyPickedDate(const QDate& day) {
    BusyCursor busy;
    // The offset is relative to the base date, so it has to return to 0 or the picked day would be
    // shown shifted by the weeks browsed before.
    weekOffset_ = 0;
    baseDate_ = QDateTime(day, QTime(0, 0));
    ShowWeeks();
    if (changeDialog_) changeDialog_->close();
}

void TwoWeekWindow::EditDayEntries(const QDate& day) {
    // The lines collected in pendingEdit_ belong to the open dialog. Replacing them with another
    // day's would write its text back in the wrong place, so a further click is ignored until the
    // dialog is gone.
    if (editDialog_) return;
    BusyCursor busy;
    schedule::DayEntriesCollection collected = schedule::CollectDayEntries(scheduleFilePath_, day);
    if (!collected.error.Ok()) {
        ReportFileError(QStringLiteral("スケジュールファイルを読めませんでした"), collected.error);
        return;
    }
    editDialog_ = new EditDayDialog(collected.text, this);
    // Moved only after the dialog has been given the text, because the move may leave collected
    // empty.
    pendingEdit_ = std::move(collected);
    connect(editDialog_, &EditDayDialog::RegisterRequested, this, &TwoWeekWindow::WriteBackEdit);
    connect(editDialog_, &EditDayDialog::CancelRequested, this, &TwoWeekWindow::CancelEdit);
    // The collected lines live exactly as long as the dialog, however it is closed; WriteBackEdit
    // finds nothing to write once they are gone.
    connect(editDialog_, &QObject::destroyed, this, [this] { pendingEdit_.reset(); });
    editDialog_->show();
}

void TwoWeekWindow::WriteBackEdit(const QString& editedText) {
    if (!pendingEdit_) return;
    FileError error;
    {
        BusyCursor busy;
        // Passes what was collected when the dialog opened together with the new text, so the
        // write can tell which entries the text replaces.
        error = schedule::WriteBackDayEntries(scheduleFilePath_, *pendingEdit_, editedText);
    }
    if (!error.Ok()) {
        // HOZU.DAT is as it was; the edit box keeps the text for another try.
        ReportFileError(QStringLiteral("スケジュールを保存できませんでした"), error);
        return;
    }
    ShowWeeks();
    if (editDialog_) editDialog_->close();
    ScheduleChanged();
}

// Writes nothing; the redraw brings the panes up to date with the file.
void TwoWeekWindow::CancelEdit() {
    BusyCursor busy;
    ShowWeeks();
    if (editDialog_) editDialog_->close();
}

void TwoWeekWindow::ReportFileError(const QString& what, const FileError& error) {
    // A file the user made read-only is refused alike by every writer (the
    // add dialog, the day editor, clean-up): one message says so.
    if (error.step == FileStep::ReadOnly) {
        // The caller's description is left out here, because the message already says what failed
        // and that the file is unchanged.
        Prompts().Message(QStringLiteral("スケジュールファイルが読み取り専用のため、"
                                         "書き込めませんでした。ファイルは変更されていません。\n") +
                              QDir::toNativeSeparators(error.path),
                          windowTitle(), PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    QString text = what;
    // For this step the detail holds the characters that cannot be saved, so it is shown under its
    // own heading instead of as a general error text.
    if (error.step == FileStep::Encode) {
        text += QStringLiteral("\n保存できない文字: ") + error.detail;
    } else {
        text += u'\n' + error.ToString();
    }
    Prompts().Message(text, windowTitle(), PromptButtons::Ok, PromptIcon::Warning);
}

bool TwoWeekWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the left button is handled here; a right click on the title passes on and opens its
        // menu.
        if (mouse->button() == Qt::LeftButton) {
            if (watched == title_) {
                OpenChangeDateDialog();
                return true;
            }
            // Each of the three labels leads to its pane's number, which stands for the day of the
            // new entry.
            for (int n = 0; n < schedule::kPaneCount; ++n) {
                if (watched == dateLabels_[n] || watched == weekdayLabels_[n] ||
                    watched == fortuneLabels_[n]) {
                    OpenAddDialog(n);
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int n = 0; n < schedule::kPaneCount; ++n) {
            if (watched == lists_[n]->viewport()) {
                // A press with any button opens the editor for a day that has entries. On an empty
                // day the press goes on to the list as usual.
                if (lists_[n]->count() > 0) EditDayEntries(PaneDate(n));
                return lists_[n]->count() > 0;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TwoWeekWindow::closeEvent(QCloseEvent* event) {
    // A close request can come from the memo program (its calendar button,
    // its own exit) while the user is writing an entry here: the typed text
    // goes only when the user says so, else the window stays with the dialog.
    QStringList typing;
    QWidget* front = nullptr;
    // A dialog counts only while it is visible and holds typed text, so one that is hidden or
    // untouched does not hold up the closing.
    if (addDialog_ && addDialog_->isVisible() && addDialog_->HoldsTypedText()) {
        typing << addDialog_->windowTitle();
        front = addDialog_;
    }
    if (editDialog_ && editDialog_->isVisible() && editDialog_->HoldsTypedText()) {
        typing << editDialog_->windowTitle();
        // When both dialogs hold text, the edit dialog is the one brought forward, but the
        // question names both.
        front = editDialog_;
    }
    if (front) {
        // Window and dialog are brought into view first, so the user can see the text the question
        // is about.
        if (isMinimized()) showNormal();
        raise();
        front->raise();
        front->activateWindow();
        const QString text = QStringLiteral(
                                 "「%1」に入力した内容はまだ登録されていません。\n"
                                 "入力した内容を捨てて Hozu を終了しますか？")
                                 .arg(typing.join(QStringLiteral("」「")));
        // Anything but Yes keeps the window and its dialogs open. With two titles the join makes
        // the question begin 「A」「B」.
        if (Prompts().Message(text, windowTitle(), PromptButtons::YesNo, PromptIcon::Question) !=
            PromptAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    // The date dialog is closed without a question, since it holds nothing that would be lost.
    for (QWidget* dialog : {static_cast<QWidget*>(addDialog_), static_cast<QWidget*>(changeDialog_),
                            static_cast<QWidget*>(editDialog_)}) {
        if (dialog) dialog->close();
    }
    event->accept();
}
