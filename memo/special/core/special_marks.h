#pragma once

#include <QStringView>

// The first character of a memo's title says what kind of special memo it
// is; the schedule mark counts anywhere in the title when a memo is opened.
namespace special {

inline constexpr char16_t kSoundMark = u'\u266A';     // ♪ body names a .WAV file
inline constexpr char16_t kAnythingMark = u'\u2606';  // ☆ body names a file or a command
inline constexpr char16_t kHyperMark = u'\u2605';     // ★ body carries a link block
inline constexpr char16_t kDrawingMark = u'\u2261';   // ≡ body names a .BMP file
inline constexpr char16_t kScheduleMark = u'\u3006';  // 〆 stamp holds the deadline
inline constexpr char16_t kPhoneMark = u'\u2121';     // ℡ inside a body: a number to dial

// What opening a memo does, decided by its title.
enum class OpenKind {
    PlaySound,  // ♪ first
    OpenFile,   // ☆ or ≡ first
    Hyper,      // ★ first
    Schedule,   // 〆 anywhere
    ShowOnly,   // anything else
};

// The tests run in this order and the first that applies decides, so a
// title "★…〆" is a hyper memo and "メモ♪" is an ordinary one.
OpenKind OpenKindOf(QStringView title);

bool StartsWithMark(QStringView title, char16_t mark);

}  // namespace special
