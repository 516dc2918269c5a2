#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "common/platform/launcher.h"
#include "memo/special/core/file_reference.h"

class MemoHost;

// OpenSelectedMemo: shows the memo of the index's current row and acts on it
// by the mark of its title — plays a sound memo, opens the file of an
// anything or handwritten memo with its associated program (or runs it),
// starts the schedule program on a deadline memo's date, or shows the main
// window. Failures are told in a message box and the routine goes on.
class MemoOpener : public QObject {
    Q_OBJECT
public:
    explicit MemoOpener(MemoHost* host);

    void OpenSelectedMemo();

    // Runs or opens what a text names, with the given association lookup.
    // False when the text names nothing that could be opened (no "." or no
    // program for its extension); a failed start is told here and is true.
    bool OpenFileReference(const QString& text, special::LookupKind kind);

    // Tests see what would be started or played instead.
    using Starter = std::function<LaunchResult(const QString& program, const QStringList& args)>;
    void SetStarterForTesting(Starter starter) { starter_ = std::move(starter); }
    using Player = std::function<void(const QString& path)>;
    void SetPlayerForTesting(Player player) { player_ = std::move(player); }
    using Lookup = std::function<QString(const QString& extension)>;
    void SetLookupForTesting(Lookup lookup) { lookup_ = std::move(lookup); }

private:
    void PlaySound(const QString& body);
    void StartSchedule(const QString& stamp);
    void ShowMainWindow();
    LaunchResult Start(const QString& program, const QStringList& arguments);
    void ReportLaunchFailure(const QString& program, const QString& commandLine,
                             const LaunchResult& result);
    void Report(int number, const QString& detail);

    MemoHost* host_;
    Starter starter_;
    Player player_;
    Lookup lookup_;
};
