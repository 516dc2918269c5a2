#pragma once

#include <QString>

// Plays a WAV file without waiting for it: the call returns at once and the
// sound goes on. The sound itself runs in the small sibling program
// kanvo-sound, so the memo program does not load the audio libraries at
// start-up. Returns an empty text when playing started, else why not.
QString PlaySoundAsync(const QString& wavPath);

// True when the file starts like a RIFF WAVE file.
bool LooksLikeWav(const QString& path);
