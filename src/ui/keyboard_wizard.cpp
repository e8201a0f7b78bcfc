/*
 * Collects typed characters in a buffer of at most six. Run first matches the buffer against each
 * indicator short name followed by the marker caption, then searches for it as a substring of
 * every security entry joined with its initials. KeyPress only edits the buffer and reports when
 * Run is due, and Run always empties the buffer.
 */
#include "ui/keyboard_wizard.h"

#include "core/encoding.h"

namespace wex {

KeyboardWizard::Action KeyboardWizard::KeyPress(const Workspace& ws, char key) {
    switch (key) {
        case ' ':
            // Space marks an indicator short name, then acts as Enter.
            buffer_ += ws.texts.Caption(140);
            return Action::Run;
        case '\r':
        case '\n':
            return Action::Run;
        case '\b':
            if (!buffer_.empty()) buffer_.pop_back();
            return Action::None;
        case 27:
            return Action::Escape;
        default:
            break;
    }
    const bool accepted = key == '.' || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
                          (key >= '0' && key <= '9');
    // Other characters, including non-ASCII bytes, are dropped. A seventh character is pushed and
    // then cut off, so the buffer keeps its first six.
    if (accepted) {
        buffer_.push_back(key);
        if (buffer_.size() > kMaxLength) buffer_.resize(kMaxLength);
    }
    return Action::None;
}

KeyboardWizard::Result KeyboardWizard::Run(const Workspace& ws) {
    Result result;
    const std::string typed = UpperAscii(RemoveBlanks(buffer_));
    buffer_.clear();
    // An empty or one-character buffer gives Kind::Nothing.
    if (Utf8Length(typed) <= 1) return result;

    const std::string& marker = ws.texts.Caption(140);
    for (int k = 1; k <= 18; ++k) {
        // Indicators 1..12 take captions 211..222 and indicators 13..18 take 226..231, skipping
        // 223..225.
        const std::string& shortName = ws.texts.Caption(k <= 12 ? 210 + k : 213 + k);
        if (shortName.empty()) continue;
        if (typed == UpperAscii(shortName) + marker) {
            result.kind = Result::Kind::Indicator;
            result.indicatorIndex = k - 1;
            return result;
        }
    }

    // Once no indicator has matched, the kind is Securities even when no position is found. The
    // typed text is uppercased, but entries are searched in their own case.
    result.kind = Result::Kind::Securities;
    const SecurityList& list = ws.securities;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& entry = list.entries[static_cast<size_t>(i)];
        // Entries reading "<NONE>" are skipped.
        if (entry == "<NONE>") continue;
        const std::string haystack = entry + list.initials[static_cast<size_t>(i)];
        if (haystack.find(typed) != std::string::npos) result.positions.push_back(i);
    }
    return result;
}

}  // namespace wex
