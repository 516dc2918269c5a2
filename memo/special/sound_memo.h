#pragma once

#include <QObject>
#include <QString>

class MemoHost;

// Toolbar action 0 and mnSound: a new sound memo. The title box gets "♪",
// the template KANVO.WAV is copied to a new name of the day, the recorder
// is started on that file without waiting for it, and the body box gets the
// file's path. The user records, saves and registers the memo.
class SoundMemo : public QObject {
    Q_OBJECT
public:
    explicit SoundMemo(MemoHost* host);

    void NewSoundMemo();

    // kanvo-record beside the running programs.
    static QString OwnRecorderPath();

private:
    bool CopyTemplate(const QString& target);
    void StartRecorder(const QString& wavPath);

    MemoHost* host_;
};
