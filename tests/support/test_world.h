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

// One test's world, for every widget test of the memo program: its own
// program folder ($KANVO_HOME), a fixed "now" (10 May 1997), a 1024 x 768
// screen at 15 twips per pixel and scripted prompts. Everything it changes
// is put back when it goes, so tests do not depend on their order.
class TestWorld {
public:
    static inline const QDateTime kDefaultNow{QDate(1997, 5, 10), QTime(12, 30)};

    explicit TestWorld(const QDateTime& now = kDefaultNow) : previousDir_(QDir::currentPath()) {
        hadHome_ = qEnvironmentVariableIsSet("KANVO_HOME");
        previousHome_ = qgetenv("KANVO_HOME");
        qputenv("KANVO_HOME", QFile::encodeName(home_.path()));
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
        if (hadHome_) {
            qputenv("KANVO_HOME", previousHome_);
        } else {
            qunsetenv("KANVO_HOME");
        }
        ResetProgramDirForTesting();
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    QString Home() const { return home_.path(); }
    QString Path(const QString& name) const { return QDir(home_.path()).filePath(name); }
    ScriptedPrompts& Prompts() { return *prompts_; }

private:
    QString previousDir_;
    bool hadHome_ = false;
    QByteArray previousHome_;
    QTemporaryDir home_;
    std::unique_ptr<ScriptedPrompts> prompts_;
};
