#pragma once

#include <QDateTime>
#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <memory>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_frame.h"

// One test's world, for every widget test of the memo program: its own
// program folder ($KANVO_HOME) and per-user configuration folder
// ($XDG_CONFIG_HOME), a fixed "now" (10 May 1997), a 1024 x 768
// screen at 15 twips per pixel and scripted prompts. Everything it changes
// is put back when it goes, so tests do not depend on their order.
class TestWorld {
public:
    static inline const QDateTime kDefaultNow{QDate(1997, 5, 10), QTime(12, 30)};

    explicit TestWorld(const QDateTime& now = kDefaultNow) : previousDir_(QDir::currentPath()) {
        hadHome_ = qEnvironmentVariableIsSet("KANVO_HOME");
        previousHome_ = qgetenv("KANVO_HOME");
        hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        previousConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("KANVO_HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        ResetProgramDirForTesting();
        clock_source::SetNowForTesting(now);
        screen_source::SetScreenSizeForTesting(QSize(1024, 768));
        twips::SetTwipsPerPixelForTesting(15);
        prompts_ = std::make_unique<ScriptedPrompts>();
    }
    ~TestWorld() {
        prompts_.reset();
        QDir::setCurrent(previousDir_);
        clock_source::SetNowForTesting(std::nullopt);
        screen_source::SetScreenSizeForTesting(QSize());
        twips::SetTwipsPerPixelForTesting(0);
        window_frame::SetMarginsForTesting(std::nullopt);
        Restore("KANVO_HOME", hadHome_, previousHome_);
        Restore("XDG_CONFIG_HOME", hadConfigHome_, previousConfigHome_);
        ResetProgramDirForTesting();
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    QString Home() const { return home_.path(); }
    QString Path(const QString& name) const { return QDir(home_.path()).filePath(name); }
    ScriptedPrompts& Prompts() { return *prompts_; }
    // The per-user settings file ($XDG_CONFIG_HOME/kanvo/Kanvo.ini).
    QString UserSettingsPath() const {
        return QDir(config_.path()).filePath(QStringLiteral("kanvo/Kanvo.ini"));
    }

private:
    static void Restore(const char* name, bool had, const QByteArray& value) {
        if (had) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }

    QString previousDir_;
    bool hadHome_ = false;
    QByteArray previousHome_;
    bool hadConfigHome_ = false;
    QByteArray previousConfigHome_;
    QTemporaryDir home_;
    QTemporaryDir config_;
    std::unique_ptr<ScriptedPrompts> prompts_;
};
