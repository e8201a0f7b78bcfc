#pragma once
// "color.ini", the scheme files "color1.ini".."color4.ini" and "beijing.ini".
#include <string>
#include <string_view>

#include "core/settings.h"

namespace wex {

struct Workspace;

inline constexpr std::string_view kColorChoiceFile = "color.ini";
inline constexpr std::string_view kBackgroundListFile = "beijing.ini";
inline constexpr int kAskColorFile = -9999;  // LoadColourScheme: take the choice from the file

// The scheme file of scheme 0..3: "color1.ini".."color4.ini".
std::string ColorSchemeFileName(int scheme);

// The colours used when no scheme file has been read: those of the shipped first scheme.
ColorScheme DefaultColourScheme();

// With scheme kAskColorFile (start-up) the colours first take those of "color1.ini", or
// DefaultColourScheme when it is missing too, and the choice comes from "color.ini", its values
// clamped to scheme 0..3 and picture 0 or 4..7 (it stays kAskColorFile when the file is
// missing); any other scheme is a user's choice and is saved there first. Then the
// background picture is chosen and the scheme file read into ws.colors: 40 lines "R G B",
// missing numbers 0, components above 255 cut to 255. A missing scheme file, or lines it
// lacks, leave the colours as they were.
void LoadColourScheme(Workspace& ws, int scheme, int picture);

// Reads the scheme file of scheme 0..3 into ws.colors as LoadColourScheme does, without
// touching "color.ini" or the picture. False when the file is missing.
bool ReadColourSchemeFile(Workspace& ws, int scheme);

// The file of picture 4..7 as it lies on disk; empty when the list does not name it or the
// file is missing.
std::string BackgroundPictureFile(const Workspace& ws, int picture);

// Up to four picture files, relative to the program directory.
void ReadBackgroundList(Workspace& ws);

}  // namespace wex
