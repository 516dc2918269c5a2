#pragma once

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_frame.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "tests/support/test_world.h"

// The main window under test in a TestWorld whose program folder is also
// the current folder.
class WindowFixture {
public:
    WindowFixture() { QDir::setCurrent(world_.Home()); }
    ~WindowFixture() { window_.reset(); }

    QString Home() const { return world_.Home(); }
    QString Path(const QString& name) const { return world_.Path(name); }
    ScriptedPrompts& Prompts() { return world_.Prompts(); }
    // The per-user settings file ($XDG_CONFIG_HOME/kanvo/Kanvo.ini).
    QString UserSettingsPath() const { return world_.UserSettingsPath(); }

    // Writes `text` ("\n" line ends) as code page 932 with CR LF.
    static void WriteCp932(const QString& path, const QString& text) {
        QString crlf = text;
        crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.write(cp932::Encode(crlf));
    }
    // The file decoded, CR LF turned back into "\n"; a null string when missing.
    static QString ReadCp932(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QString();
        QString text = cp932::Decode(file.readAll());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text;
    }
    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds the window and runs the start-up sequence (not shown).
    MainWindow* Start(const QString& commandLine = QString()) {
        window_ = std::make_unique<MainWindow>();
        window_->Startup(commandLine);
        return window_.get();
    }
    // The same, shown and active (focus and hover tests need it).
    MainWindow* StartShown(const QString& commandLine = QString()) {
        MainWindow* w = Start(commandLine);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) qWarning("window did not become active");
        return w;
    }
    MainWindow* Window() const { return window_.get(); }
    void DropWindow() { window_.reset(); }

    template <typename T>
    T* Find(const QString& name) const {
        return window_->findChild<T*>(name);
    }
    QPlainTextEdit* Text1() const { return Find<QPlainTextEdit>(QStringLiteral("Text1")); }
    QPlainTextEdit* Text2() const { return Find<QPlainTextEdit>(QStringLiteral("Text2")); }
    IndexGrid* Grid2() const { return Find<IndexGrid>(QStringLiteral("Grid2")); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(QLatin1String(name)); }
    QAction* Action(const char* name) const { return Find<QAction>(QLatin1String(name)); }
    QTabBar* Tabs() const { return Find<FileTabStrip>(QStringLiteral("TabStrip1"))->Bar(); }
    QStringList TabCaptions() const {
        QStringList out;
        for (int i = 0; i < Tabs()->count(); ++i) out << Tabs()->tabText(i);
        return out;
    }
    QStringList GridTitles() const {
        QStringList out;
        for (int r = 0; r < Grid2()->rowCount(); ++r) out << Grid2()->item(r, 0)->text();
        return out;
    }
    QRect Twips(const char* name) const {
        return twips::GeometryInTwips(Find<QWidget>(QLatin1String(name)));
    }
    // The window's outer rectangle, as the settings file keeps it.
    QRect WindowTwips() const { return window_frame::OuterTwips(window_.get()); }
    // The client area below the menu bar, where the controls stand.
    QRect ClientTwips() const { return twips::GeometryInTwips(window_->centralWidget()); }
    // Sizes the window so that its client area is width x height twips. The
    // described window's is 8625 x 4110 at its reference size 8745 x 4800.
    bool SetClientTwips(int width, int height) {
        window_->LayoutMainWindow();  // so the menu bar has its place
        const QSize client(twips::ToPixels(width), twips::ToPixels(height));
        window_->resize(client.width(), client.height() + window_->centralWidget()->y());
        if (!window_->isVisible()) window_->LayoutMainWindow();  // no resize event
        return QTest::qWaitFor([&] { return window_->centralWidget()->size() == client; });
    }

    // Clicks a grid row as the user does (the press moves the current cell).
    void ClickRow(int row) {
        IndexGrid* grid = Grid2();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // Types text into a box through key events (any characters, one event each).
    static void Type(QPlainTextEdit* box, const QString& text) {
        box->setFocus();
        for (const QString& piece : text.split(QString(), Qt::SkipEmptyParts)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, piece);
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, piece);
            QApplication::sendEvent(box, &release);
        }
    }
    // Replaces a box's text the way typing over it would.
    static void SetText(QPlainTextEdit* box, const QString& text) { box->setPlainText(text); }

    EditState::Flag Flag() const { return window_->Edit().GetFlag(); }

private:
    TestWorld world_;
    std::unique_ptr<MainWindow> window_;
};

// Twips read back from pixels are within half a pixel of what was set.
#define QCOMPARE_TWIPS(actual, expected)                                   \
    do {                                                                   \
        const int a_ = (actual);                                           \
        const int e_ = (expected);                                         \
        if (qAbs(a_ - e_) > 8)                                             \
            QFAIL(qPrintable(QStringLiteral("%1 is %2 twips, expected %3") \
                                 .arg(QLatin1String(#actual))              \
                                 .arg(a_)                                  \
                                 .arg(e_)));                               \
    } while (false)
