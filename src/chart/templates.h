#pragma once
// Templates on the main window's series: saving the marked bars, showing a template, the marks
// the run dialogs start from, and the pattern the screening conditions compare with.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/template_file.h"

namespace wex {

struct TextTables;
struct Workspace;

// "Template n".
std::string TemplateLabel(const TextTables& texts, int n);

// TemplateExists: both files found.
bool TemplateExists(const Workspace& ws, int n);

// Reads template n's record into ws.templateInfo (cleared first: numbers 0, name 20 blanks).
// False when the template does not exist or its record is short.
bool ReadTemplateInfo(Workspace& ws, int n);

// How SaveTemplate treats an existing template and names the new one.
enum class TemplateSaveMode { Ask = 0, Overwrite = 2, Overlay = 99 };

// Saves the current series between the current marks (sorted first, written back sorted) as
// template n. Ask asks before overwriting; Overlay names it with the overlay text. False when
// the user cancelled, the marks do not make a pattern of loaded bars, or a file could not be
// written (a message says which).
bool SaveTemplate(Workspace& ws, int n, TemplateSaveMode mode);

// The name field of a template record: the text's first 20 characters, blank-padded.
std::string TemplateNameField(const std::string& text);

// What SaveTemplate stores, for a series of the caller's own: bars of `bars` (loaded as
// firstBar..lastBar) between the marks (sorted first, written back sorted) as template n, with
// the name field `name` and the period (1 day, 2 week, 3 month). Nothing is asked or said.
enum class TemplateWrite { Written, NoPattern, Failed };
TemplateWrite WriteMarkedTemplate(std::string_view templetDir, int n, const BarSeries& bars,
                                  int firstBar, int lastBar, std::array<int32_t, 4>& marks,
                                  const std::string& name, int32_t period);

// Loads template n into the current series, the marks and ws.currentTemplate; with `show` also
// makes it the chart's data (its period, actual prices, no reload pending). Changes nothing and
// gives Missing or Damaged when it cannot be used. The caller redraws.
TemplateLoad LoadTemplate(Workspace& ws, int n, bool show);

// The warning for a template that cannot be shown: label + "does not exist" or "is damaged".
void WarnTemplateUnusable(Workspace& ws, int n, TemplateLoad why);

// Places three marks on the current series (trend start, short-term start, end) unless the user
// has marked two or more bars; clears them on a series of fewer than minBars bars.
void DefaultMarks(Workspace& ws, int recentLength, int earlierLength, int minBars);

// The three marks DefaultMarks places on bars firstBar..lastBar of `bars` (trend start,
// short-term start, end); all 0 on fewer than minBars bars.
std::array<int32_t, 3> AutomaticMarks(const BarSeries& bars, int firstBar, int lastBar,
                                      int recentLength, int earlierLength, int minBars);

// Completes the marks and saves them as template 999. True when that pattern is usable (the
// option "use the current chart's pattern" may be offered); otherwise the marks are cleared.
bool CaptureCurrentPattern(Workspace& ws);

// The pattern a condition set compares with: the current chart's (template 999) or the one
// saved with condition set setRow + 1 (template 201 + setRow).
enum class PatternChoice { None, CurrentChart, SavedWithSet };
struct ConditionPattern {
    bool ok = false;
    int32_t trendLength = 2;  // parameter 120
    int32_t shortLength = 2;  // parameter 123
    std::string description;  // "(day data)<name>", blanks removed
    std::string span;         // "(span:<from> to <to>)", blanks removed
};
// The template a choice names: 999, or 201 + setRow (setRow >= 0); 0 when there is none.
int ConditionPatternTemplate(PatternChoice choice, int setRow);
// Loads the chosen pattern as LoadTemplate(n, false) does; not ok when none is chosen (the marks
// are then cleared) or the template cannot be used.
ConditionPattern LoadConditionPattern(Workspace& ws, PatternChoice choice, int setRow);
// The same read as a value, for a dialog that leaves the chart alone: the series, the marks and
// the template record of the workspace stay as they are. `loaded` (if given) receives the
// template.
ConditionPattern ReadConditionPattern(const Workspace& ws, PatternChoice choice, int setRow,
                                      LoadedTemplate* loaded = nullptr);

// The entry of the template manager's lists, and the caption of a search check box (the same
// without the dates). `exists` tells whether the template can be chosen.
std::string TemplateListEntry(const Workspace& ws, int n, bool* exists = nullptr);
std::string TemplateCheckCaption(const Workspace& ws, int n, bool* exists = nullptr);

}  // namespace wex
