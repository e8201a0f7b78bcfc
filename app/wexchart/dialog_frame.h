#pragma once
// What every dialog of the main window shares: the caption, the icon, and Enter moving to the
// next control. The main window places them (the model knows where).
#include <QDialog>
#include <QString>
#include <string>

namespace wex {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The caption (programTitle + two blanks + the caption of the item that opens the dialog) without
// mnemonic markers, and the program icon.
void PrepareDialog(QDialog& dialog, const std::string& caption);

// Enter in a box moves the focus to the next control instead of pressing the default button.
void EnterMovesFocus(QDialog& dialog);

// A menu caption without its mnemonic marker, for titles and tool tips.
QString PlainCaption(const std::string& caption);

}  // namespace wex
