#pragma once

class QAction;
class QMenu;

// The main window's menu commands, one typed member each, named for what they
// do; the objectName of each is its menu name (beside it), which tests use.
struct MainMenu {
    // ﾌｧｲﾙ
    QAction* newFile = nullptr;       // mnNew
    QAction* open = nullptr;          // mnOpen
    QAction* saveAs = nullptr;        // mnSave
    QAction* anythingFile = nullptr;  // mnToroku
    QAction* print = nullptr;         // mnPrint
    QAction* exit = nullptr;          // mnExit
    // 編集
    QMenu* editMenu = nullptr;           // mnEdit
    QAction* clearBoxes = nullptr;       // mnClear
    QAction* registerMemo = nullptr;     // mnAdd
    QAction* revert = nullptr;           // mnOrg
    QAction* externalEditor = nullptr;   // mnMemo
    QAction* cut = nullptr;              // EditCut
    QAction* copy = nullptr;             // EditCopy
    QAction* paste = nullptr;            // EditPaste
    QAction* deleteSelection = nullptr;  // EditDel
    QAction* deleteMemo = nullptr;       // mnDel
    QAction* soundMemo = nullptr;        // mnSound
    QAction* anythingMemo = nullptr;     // mnNandemo
    QAction* hyperMemo = nullptr;        // mnHyper
    QAction* drawingMemo = nullptr;      // mnDr
    QAction* dial = nullptr;             // mnTel
    QAction* scheduleMemo = nullptr;     // mnSetHZ
    // 表示
    QAction* titleWide = nullptr;     // mnNon0
    QAction* titleNormal = nullptr;   // mnNon1
    QAction* titleNarrow = nullptr;   // mnNon2
    QAction* withDate = nullptr;      // mnD
    QAction* withDateTime = nullptr;  // mnDT
    QAction* sortByTitle = nullptr;   // mnSort
    QMenu* dateSortMenu = nullptr;    // mnDSort
    QAction* oldestFirst = nullptr;   // mnOld
    QAction* newestFirst = nullptr;   // mnN
    QAction* schedule = nullptr;      // mnHozu
    QAction* redisplay = nullptr;     // mnReview
    // 検索
    QMenu* searchMenu = nullptr;  // mnSearch
    QAction* find = nullptr;      // mnFind
    QAction* findNext = nullptr;  // mnNext
    // ｵﾌﾟｼｮﾝ
    QAction* settings = nullptr;    // mnSet
    QAction* autoIndent = nullptr;  // mnIndent
    QAction* titleFont = nullptr;   // mnTFont
    QAction* memoFont = nullptr;    // mnMFont
    // ﾍﾙﾌﾟ
    QAction* help = nullptr;   // mnHELP
    QAction* about = nullptr;  // mnAbout
};
