/*
 * Loads display colours and background pictures from text files in the program directory.
 * LoadColourScheme either takes the scheme and picture from the choice file or records the given
 * ones there. It then sets the workspace display fields and reads the scheme's colour file.
 * BackgroundPictureFile maps picture numbers onto the slots that ReadBackgroundList fills, so the
 * list must be read first for a picture to resolve.
 */
#include "core/config_colors.h"

#include <vector>

#include "core/file_util.h"
#include "core/number_token.h"
#include "core/numeric.h"
#include "core/text_file.h"
#include "core/workspace.h"

namespace wex {

namespace {

uint8_t Component(std::string& text) {
    int32_t value = 0;
    NextNumberToken(text, value);
    return static_cast<uint8_t>(value > 255 ? 255 : value);
}

}  // namespace

std::string BackgroundPictureFile(const Workspace& ws, int picture) {
    const DisplaySettings& d = ws.display;
    // Background slots start at picture number 4: picture 4 uses slot 0, and pictures below 4 give
    // no file.
    const int slot = picture - 4;
    if (slot < 0 || slot >= static_cast<int>(d.backgroundFiles.size())) return {};
    const std::string& file = d.backgroundFiles[static_cast<size_t>(slot)];
    if (file.empty() || !FileExists(file)) return {};
    // As the file is on disk, for readers that compare names exactly.
    return ResolvePath(file).value_or(file);
}

std::string ColorSchemeFileName(int scheme) {
    // Scheme 0 reads color1.ini.
    return "color" + std::to_string(scheme + 1) + ".ini";
}

void LoadColourScheme(Workspace& ws, int scheme, int picture) {
    const std::string& dir = ws.paths.programDir;
    const std::string choicePath = dir + std::string(kColorChoiceFile);
    // The choice file's first line is the scheme and its second the picture, 0 when that line is
    // missing; without the file both keep the values passed in.
    if (scheme == kAskColorFile) {
        if (const auto lines = ReadTextLines(choicePath)) {
            if (lines->size() > 0) scheme = ValInt((*lines)[0]);
            picture = lines->size() > 1 ? ValInt((*lines)[1]) : 0;
        }
    } else {
        WriteTextLines(choicePath, {SignedNumberText(scheme), SignedNumberText(picture), "NNNN"});
    }
    ws.display.scheme = scheme;
    ws.display.picture = picture;
    ws.display.backgroundPicture = BackgroundPictureFile(ws, picture);
    ReadColourSchemeFile(ws, scheme);
}

bool ReadColourSchemeFile(Workspace& ws, int scheme) {
    const auto lines = ReadTextLines(ws.paths.programDir + ColorSchemeFileName(scheme));
    if (!lines) return false;
    // One colour per line as three numbers; extra lines are ignored, and colours without a line
    // keep their values.
    for (size_t i = 0; i < ws.colors.colors.size() && i < lines->size(); ++i) {
        std::string text = (*lines)[i];
        Rgb& c = ws.colors.colors[i];
        c.r = Component(text);
        c.g = Component(text);
        c.b = Component(text);
    }
    return true;
}

void ReadBackgroundList(Workspace& ws) {
    DisplaySettings& d = ws.display;
    d.backgroundFiles.fill("");
    d.backgroundCount = 0;
    const auto lines = ReadTextLines(ws.paths.programDir + std::string(kBackgroundListFile));
    if (!lines) return;
    for (size_t i = 0; i < d.backgroundFiles.size() && i < lines->size(); ++i) {
        // Each line is relative to the program directory; the count grows with every line kept,
        // empty ones included, up to the number of slots.
        d.backgroundFiles[i] = ws.paths.programDir + NativeSeparators((*lines)[i]);
        ++d.backgroundCount;
    }
}

}  // namespace wex
