/*
 * Runs a real main window over files in a test folder, with the clock fixed and the prompts
 * scripted. A test writes its files, calls Start, then drives the window through the selection and
 * typing helpers and reads the files back as bytes. The window exists only after Start, so the
 * helpers that reach into it, such as SelectRow, Type, Cell and Rows, must wait until then.
 */
#pragma once

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/schedule_link/deadline_dialog.h"
#include "memo/schedule_link/schedule_links.h"
#include "memo/special/special_memos.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "tests/support/test_world.h"

// A main window with the special memos attached, in a folder of its own, on
// 10 May 1997 at 14:25, answering prompts from a script.
class KanvoFixture {
public:
    static inline const QDateTime kNow{QDate(1997, 5, 10), QTime(14, 25)};

    KanvoFixture() : world_(kNow) {}
    ~KanvoFixture() {
        // The asker is shared by the class, and a test's asker may capture the test object, so it
        // is cleared here to keep it from outliving the test.
        DeadlineDialog::SetAskerForTesting({});
        window_.reset();
    }

    QString Path(const QString& name) const { return world_.Path(name); }
    // The program folder, ending in "/".
    QString Dir() const { return world_.Home() + u'/'; }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
        file.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        // A missing file gives this marker while an empty file gives an empty array, so tests can
        // tell the two apart in a plain comparison.
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        return file.readAll();
    }

    // Starts the window on a memo file of the folder (empty: KANVO.KVN).
    void Start(const QString& memoFile = {}) {
        window_ = std::make_unique<MainWindow>();
        // The attachments come before Startup so that they are in place when the first file is
        // loaded.
        memos_ = AttachSpecialMemos(window_.get());
        links_ = new ScheduleLinks(window_.get());
        window_->Startup(memoFile.isEmpty() ? QString() : Path(memoFile));
    }

    MainWindow* Window() const { return window_.get(); }
    ScriptedPrompts& Prompts() { return world_.Prompts(); }
    const SpecialMemos& Memos() const { return memos_; }

    template <typename T = QWidget>
    T* Find(const QString& name) const {
        T* widget = window_->findChild<T*>(name);
        if (!widget) qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    QLabel* Image(int index) const { return Find<QLabel>(QStringLiteral("Image3(%1)").arg(index)); }

    // Selects an index row the way a click does: current cell, then shown.
    void SelectRow(int row) {
        window_->SelectRow(row);
        window_->ShowSelectedMemo();
    }
    void Type(const QString& title, const QString& body) {
        window_->BodyBox()->setPlainText(body);
        window_->TitleBox()->setPlainText(title);
    }
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = window_->Index()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // A disabled index counts as empty, whatever rows the widget still holds.
    int Rows() const { return window_->Index()->isEnabled() ? window_->Index()->rowCount() : 0; }

private:
    TestWorld world_;
    std::unique_ptr<MainWindow> window_;
    SpecialMemos memos_;
    ScheduleLinks* links_ = nullptr;
};
