#pragma once

#include <QDialog>
#include <QList>

#include "memo/special/core/settings_values.h"

class MemoHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// Form3 "設定": the editor, the sound recorder, the start-up schedule check
// and the modem's dial mode, port and speed. It takes the values to show and
// hands back what "設定" chose; the caller stores them.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(const special::SettingsDialogValues& start, const QString& memoFileDir,
                   QWidget* parent = nullptr);

    special::SettingsDialogValues Values() const;
    // Which program box "参照" fills: the one that had the focus last.
    int BrowseTarget() const { return browseTarget_; }
    // "参照": picks a program for the box BrowseTarget names.
    void Browse();
    // "設定": closes with the values, unless a text holds characters the
    // settings file cannot keep; those are named and the dialog stays.
    void Set();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString memoFileDir_;
    int browseTarget_ = 0;
    QList<QLineEdit*> programBoxes_;  // Text1(0) editor, Text1(1) recorder
    QCheckBox* scheduleCheck_;        // Check2
    QList<QRadioButton*> dialModes_;  // Option1(0) tone, Option1(1) pulse
    QComboBox* port_;                 // Combo1
    QComboBox* speed_;                // Combo2
};

// mnSet "環境設定(&S)": shows Form3 on the host's settings and stores what
// "設定" chose; "ｷｬﾝｾﾙ" changes nothing.
void EditSettings(MemoHost* host);
