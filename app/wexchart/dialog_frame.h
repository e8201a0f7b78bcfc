#pragma once
// What every dialog of the main window shares: the caption, the icon, Enter moving to the next
// control, and the footer of the dialogs that run over the market. The main window places them
// (the model knows where).
#include <QDialog>
#include <QString>
#include <array>
#include <string>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace wex {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The caption (programTitle + two blanks + the caption of the item that opens the dialog) without
// mnemonic markers, and the program icon.
void PrepareDialog(QDialog& dialog, const std::string& caption);

// Enter in a box moves the focus to the next control instead of pressing the default button.
void EnterMovesFocus(QDialog& dialog);

// The footer of a dialog that runs over the market: the two period texts of the selection, the
// status line and the run's progress bar, under the given object names.
struct RunFooter {
    QFrame* frame = nullptr;
    std::array<QLabel*, 2> periods{};
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
};
RunFooter MakeRunFooter(QWidget* parent, const std::array<QString, 2>& periodNames,
                        const QString& statusName);
// A run's progress bar: "done / total".
QProgressBar* MakeRunProgress(QWidget* parent);
// Shows done of total while a run counts, an empty bar otherwise.
void ShowRunProgress(QProgressBar& bar, int done, int total);

// A dialog's button: its caption, its control name, no default-button behaviour (Enter moves
// the focus instead) and, when given, the dialog's common button width.
QPushButton* DialogButton(const std::string& caption, const QString& name, QWidget* parent,
                          int minimumWidth = 0);
inline QPushButton* DialogButton(const std::string& caption, const char* name, QWidget* parent,
                                 int minimumWidth = 0) {
    return DialogButton(caption, QString::fromLatin1(name), parent, minimumWidth);
}

// A menu caption without its mnemonic marker, for titles and tool tips.
QString PlainCaption(const std::string& caption);

}  // namespace wex
