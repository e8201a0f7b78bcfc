#pragma once
// The read-only text viewer gform7: the fundamentals of the current security, and any text file
// a later results button shows. The Qt window binds to what these give.
#include <array>
#include <string>

namespace wex {

struct Workspace;

inline constexpr int kTextViewerSection = 207;
inline constexpr int kTextViewerButtons = 4;  // Command1..Command4; Command4 closes

// Where the viewer's controls go, in twips, for a main window of the given size.
struct TextViewerLayout {
    int buttonLeft = 0;  // every button's left edge
    int boxWidth = 0;    // RichTextBox1 at (0, 0)
    int boxHeight = 0;
};
TextViewerLayout LayOutTextViewer(int mainWidth, int mainHeight, int chartTop, int buttonWidth,
                                  int twipsPerPixelX, int twipsPerPixelY);

struct TextViewerContent {
    std::string caption;
    std::array<std::string, kTextViewerButtons> buttons;  // DialogTexts 1..4
    std::string text;                                     // RichTextBox1, UTF-8
};

// PrepareTextViewer: the viewer's texts (section 207) and an empty text box.
TextViewerContent PrepareTextViewer(Workspace& ws);
// ShowFundamentals: the viewer with the current security's fundamentals file, captioned as the
// menu item jbzl.
TextViewerContent ShowFundamentals(Workspace& ws);

}  // namespace wex
