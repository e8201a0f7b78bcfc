/*
 * Loads the chart colours and background picture from small text files in the program directory.
 * LoadColourScheme settles the scheme and picture: it either reads them from the choice file or
 * saves the caller's choice there, then calls ReadColourSchemeFile, which fills ws.colors line by
 * line through Component. BackgroundPictureFile can find a picture only after ReadBackgroundList
 * has filled display.backgroundFiles. DefaultColourScheme supplies built-in colours when even the
 * first scheme file cannot be read.
 */
#include "session/config_colors.h"

#include <algorithm>
#include <vector>

#include "core/file_util.h"
#include "core/number_token.h"
#include "core/numeric.h"
#include "core/text_file.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Takes the next number off the front of text, so three calls read R, G and B in turn. The value
// starts at 0, and anything above 255 is cut to 255.
uint8_t Component(std::string& text) {
    int32_t value = 0;
    NextNumberToken(text, value);
    return static_cast<uint8_t>(value > 255 ? 255 : value);
}

// The colours before any scheme file is read: those of the first scheme, so a missing or
// deleted choice or scheme file never leaves a black, invisible chart.
void UseDefaultColours(Workspace& ws) {
    if (ReadColourSchemeFile(ws, 0)) return;
    ws.colors = DefaultColourScheme();
}

}  // namespace

ColorScheme DefaultColourScheme() {
    // The colours of the shipped color1.ini.
    static constexpr Rgb kColours[ColorScheme::kCount] = {
        {0, 0, 0},       {192, 0, 0},     {192, 0, 0},     {255, 64, 64},   {0, 255, 255},
        {255, 64, 64},   {0, 255, 255},   {255, 255, 255}, {255, 255, 255}, {255, 192, 0},
        {0, 160, 255},   {0, 0, 168},     {40, 40, 140},   {255, 64, 64},   {0, 255, 0},
        {255, 128, 128}, {128, 255, 128}, {255, 255, 0},   {255, 64, 64},   {0, 255, 255},
        {255, 64, 64},   {0, 255, 255},   {255, 255, 255}, {255, 255, 0},   {255, 0, 255},
        {0, 255, 0},     {255, 255, 255}, {255, 255, 0},   {255, 0, 255},   {255, 255, 0},
        {192, 192, 192}, {255, 255, 0},   {168, 0, 0},     {255, 255, 255}, {255, 255, 0},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 0},   {0, 255, 0},     {255, 0, 255},
    };
    ColorScheme scheme;
    std::copy(std::begin(kColours), std::end(kColours), scheme.colors.begin());
    return scheme;
}

std::string BackgroundPictureFile(const Workspace& ws, int picture) {
    const DisplaySettings& d = ws.display;
    // Pictures 4..7 map to list slots 0..3; for example, picture 6 reads slot 2. Lower numbers,
    // including 0 for none, give no file.
    if (picture < 4 || picture - 4 >= static_cast<int>(d.backgroundFiles.size())) return {};
    const int slot = picture - 4;
    const std::string& file = d.backgroundFiles[static_cast<size_t>(slot)];
    if (file.empty() || !FileExists(file)) return {};
    // As the file is on disk, for readers that compare names exactly.
    return ResolvePath(file).value_or(file);
}

std::string ColorSchemeFileName(int scheme) {
    // Scheme 0 gives "color1.ini". Widening to 64 bits before adding 1 keeps the sum from
    // overflowing int.
    return "color" + std::to_string(static_cast<int64_t>(scheme) + 1) + ".ini";
}

void LoadColourScheme(Workspace& ws, int scheme, int picture) {
    const std::string& dir = ws.paths.programDir;
    const std::string choicePath = dir + std::string(kColorChoiceFile);
    if (scheme == kAskColorFile) {
        // Colours are set first so that they stay usable whatever the choice file turns out to
        // hold.
        UseDefaultColours(ws);
        if (const auto lines = ReadTextLines(choicePath)) {
            // Whatever the file holds, only a scheme 0..3 and a picture 0 or 4..7 are used.
            if (!lines->empty()) scheme = std::clamp(ValInt((*lines)[0]), 0, 3);
            picture = lines->size() > 1 ? std::clamp(ValInt((*lines)[1]), 0, 7) : 0;
            // Pictures 1..3 have no file, so they fold to 0: a file holding 9 and 2 gives scheme 3
            // and picture 0.
            if (picture < 4) picture = 0;
        }
    } else {
        // The choice is saved before it is used, so the next start-up with kAskColorFile restores
        // it.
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
    for (size_t i = 0; i < ws.colors.colors.size() && i < lines->size(); ++i) {
        // The line is copied because Component consumes the text. Line i is colour i, so "255 300"
        // gives 255, 255, 0.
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
    // Clearing first means a missing list leaves no pictures rather than stale names.
    d.backgroundFiles.fill("");
    d.backgroundCount = 0;
    const auto lines = ReadTextLines(ws.paths.programDir + std::string(kBackgroundListFile));
    if (!lines) return;
    for (size_t i = 0; i < d.backgroundFiles.size() && i < lines->size(); ++i) {
        d.backgroundFiles[i] = ws.paths.programDir + NativeSeparators((*lines)[i]);
        ++d.backgroundCount;
    }
}

}  // namespace wex
