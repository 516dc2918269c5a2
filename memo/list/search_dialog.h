#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// Form12 "検索": asks for the search text. It opens centred with the
// remembered texts in its list and the case box clear; it hands its choice
// back and leaves the remembering to the caller.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 5520;
    static constexpr int kHeightTwips = 1620;

    struct Result {
        enum class Outcome { Search, Cancel, Closed };
        Outcome outcome = Outcome::Closed;
        QString text;
        bool matchCase = false;
        QStringList items;  // Combo1's list with the searched text appended
    };

    explicit SearchDialog(const QStringList& offered, QWidget* parent = nullptr);
    Result GetResult() const { return result_; }

    // Shows the dialog modally.
    static Result Ask(const QStringList& offered, QWidget* parent);
    // Tests answer in its place; an empty function brings the dialog back.
    using Asker = std::function<Result(const QStringList& offered)>;
    static void SetAskerForTesting(Asker asker);

    QComboBox* Combo() const { return combo1_; }

private:
    void Start();
    void Cancel();

    QLabel* label1_;         // Label1 "検索："
    QComboBox* combo1_;      // Combo1: search text and remembered texts
    QCheckBox* check1_;      // Check1: tell upper from lower case
    QPushButton* command1_;  // Command1 "検索開始"
    QPushButton* command2_;  // Command2 "ｷｬﾝｾﾙ"
    Result result_;
};
