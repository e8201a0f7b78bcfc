/*
 * Builds the text viewer from the workspace: LayOutTextViewer places its box and buttons from the
 * main window's size, and PrepareTextViewer loads text section kTextViewerSection before taking
 * the four button texts, so ShowFundamentals and other callers start from that content and set
 * their own caption and text.
 */
#include "analysis/text_viewer.h"

#include <algorithm>

#include "analysis/fundamentals.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

constexpr int kFundamentalsCaption = 107;
constexpr int kButtonMarginPixels = 13;
constexpr int kBoxGapPixels = 10;
constexpr int kBoxBottomPixels = 3;

}  // namespace

TextViewerLayout LayOutTextViewer(int mainWidth, int mainHeight, int chartTop, int buttonWidth,
                                  int twipsPerPixelX, int twipsPerPixelY) {
    TextViewerLayout layout;
    // Pixel margins become twips through the per-pixel factors; for example, width 12000, button
    // 1200 and 15 twips per pixel give buttonLeft 12000 - 1200 - 195 = 10605 and boxWidth 10605 -
    // 150 = 10455.
    layout.buttonLeft = mainWidth - buttonWidth - kButtonMarginPixels * twipsPerPixelX;
    // Width and height never go below 0 on a small window.
    layout.boxWidth = std::max(0, layout.buttonLeft - kBoxGapPixels * twipsPerPixelX);
    layout.boxHeight = std::max(0, mainHeight - chartTop - kBoxBottomPixels * twipsPerPixelY);
    return layout;
}

TextViewerContent PrepareTextViewer(Workspace& ws) {
    LoadTextSection(ws, kTextViewerSection);
    TextViewerContent content;
    for (int i = 0; i < kTextViewerButtons; ++i)
        content.buttons[static_cast<size_t>(i)] = ws.texts.Dialog(i + 1);
    content.caption = ws.programTitle;
    return content;
}

TextViewerContent ShowFundamentals(Workspace& ws) {
    TextViewerContent content = PrepareTextViewer(ws);
    content.caption = ws.programTitle + "  " + ws.texts.Caption(kFundamentalsCaption);
    std::string unused;
    content.text =
        ReadFundamentalsText(ws, FindMarketOfSelection(ws), FundamentalsMode::Show, unused);
    return content;
}

}  // namespace wex
