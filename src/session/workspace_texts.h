#pragma once
// The workspace's text tables read from Echines.txt, and the file message box.
#include <string>

namespace wex {

struct Workspace;

// Fills the table of the section from Echines.txt; entries not in the file stay unchanged.
// Section 1000 also sets the language column. Returns false when Echines.txt is missing.
bool LoadTextSection(Workspace& ws, int section);

// The file message box: message 3 + " " + text + " " + message 4, error (1) or warning (2).
void ShowFileMessage(Workspace& ws, const std::string& text, int kind);

}  // namespace wex
