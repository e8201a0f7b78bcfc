/*
 * Console version of the user interface: messages go to stderr as "title: text", every question is
 * printed and answered OK, and status and progress are dropped.
 */
#include "core/user_interface.h"

#include <iostream>

namespace wex {

void ConsoleUserInterface::ShowMessage(const std::string& text, const std::string& title,
                                       MessageKind /*kind*/) {
    std::cerr << title << ": " << text << '\n';
}

bool ConsoleUserInterface::AskOkCancel(const std::string& text, const std::string& /*title*/,
                                       bool /*defaultCancel*/) {
    std::cerr << text << " [OK]\n";
    return true;
}

void ConsoleUserInterface::SetStatus(const std::string& /*text*/) {}
void ConsoleUserInterface::Progress(int /*done*/, int /*total*/) {}

}  // namespace wex
