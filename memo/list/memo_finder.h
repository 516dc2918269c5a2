#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "memo/list/core/search_rules.h"

class MemoHost;

// The memo search of the Search menu: mnFind asks for the text in Form12 and
// finds the first memo from the top whose title or body holds it; mnNext
// (F3) goes on in the body on screen, then in the memos after it.
class MemoFinder : public QObject {
    Q_OBJECT
public:
    explicit MemoFinder(MemoHost* host);

    void Find();      // mnFind
    void FindNext();  // mnNext

    QString SearchText() const { return searchText_; }
    bool MatchCase() const { return matchCase_; }
    int NextSearchStart() const { return nextSearchStart_; }
    const memo_list::SearchHistory& History() const { return history_; }

    // The beep of a search without a match; tests count it.
    std::function<void()> beep;

private:
    // FindMemo: the first row from the current one on whose title or body
    // holds SearchText; without one, the last row and the message (false).
    bool FindMemo();
    // Shows the memo of the found row, through the main window's gate;
    // false when the user kept the memo being edited.
    bool ShowFoundMemo();
    // The register button goes grey, unless the boxes hold edits.
    void NothingToSave();
    // Selects the first occurrence in the title box, else in the body box.
    bool SelectFirstOccurrence();
    void Tell(const QString& text);

    MemoHost* host_;
    QString searchText_;                // SearchText
    bool matchCase_ = false;            // MatchCase
    memo_list::SearchHistory history_;  // SearchHistory
    int nextSearchStart_ = 1;           // NextSearchStart, 1-based
};
