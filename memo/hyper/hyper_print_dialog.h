#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "memo/hyper/core/hyper_print_layout.h"

class QCheckBox;
class QLabel;
class QPushButton;

// Form5 "Hyper Print": what to leave out of a printed hyper memo. Every box
// starts clear; "実行" hands the choice back, "ｷｬﾝｾﾙ" (or closing) prints
// nothing.
class HyperPrintDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 3840;
    static constexpr int kHeightTwips = 2820;

    explicit HyperPrintDialog(QWidget* parent = nullptr);

    // The choice once "実行" was pressed; empty otherwise.
    std::optional<hyper::HyperPrintOptions> Choice() const { return choice_; }

    // Shows the dialog modally.
    static std::optional<hyper::HyperPrintOptions> Ask(QWidget* parent);
    // Tests answer in its place; an empty function brings the dialog back.
    using Asker = std::function<std::optional<hyper::HyperPrintOptions>()>;
    static void SetAskerForTesting(Asker asker);

private:
    void Run();

    QLabel* label1_;         // Label1 "ハイパーメモを印刷します"
    QCheckBox* check3_;      // Check3 "外枠を印刷しない"
    QCheckBox* check1_;      // Check1 "画像を印刷しない"
    QCheckBox* check2_;      // Check2 "付加文字を印刷しない"
    QPushButton* command1_;  // Command1 "実行"
    QPushButton* command2_;  // Command2 "ｷｬﾝｾﾙ"
    std::optional<hyper::HyperPrintOptions> choice_;
};
