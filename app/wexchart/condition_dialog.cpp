/*
 * Builds the condition editor dialog: one tab per ConditionTab laid out from the condition and
 * parameter catalogues, a column of buttons and a status line with a progress bar. Each widget
 * writes its change straight into ConditionEditorModel. The model's change listener calls Refresh,
 * which rewrites every widget from the model under signal blockers, so the widgets hold no state
 * the model lacks. ParamSpinner edits one parameter: it commits typed text when the field is left
 * and clamps each arrow step to the parameter's range. Closing goes through the model's
 * RequestClose, which can keep the dialog open.
 */
#include "app/wexchart/condition_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/statistics_widget.h"
#include "screening/verification_stats.h"
#include "session/workspace.h"

namespace wex {

namespace {

QPushButton* Button(const std::string& caption, const QString& name, QWidget* parent) {
    // All buttons of the dialog get the same width of 150 from DialogButton.
    return DialogButton(caption, name, parent, 150);
}

// Text entries shown beside a parameter or under a tab's rows.
int ParamNote(int param) {
    // Only parameter 57 has a note. 0 means none, and ParamCell then adds no extra label.
    return param == 57 ? cond_text::kNoteThreeAbove : 0;
}
int TabNote(ConditionTab tab) {
    return tab == ConditionTab::BollBias ? cond_text::kNoteClose : 0;
}

// The MA triple a parameter belongs to (its frame: index, price, volume), or -1.
int TripleOf(int param) {
    const auto triples = MaTriples();
    // Triples are searched in order and the first one holding the parameter wins. Its index 0 to 2
    // picks the frame caption kFrameIndexMa + t in BuildTab.
    for (size_t t = 0; t < triples.size(); ++t) {
        if (std::find(triples[t].begin(), triples[t].end(), param) != triples[t].end())
            return static_cast<int>(t);
    }
    return -1;
}

// A list's rows replaced only when they changed, so the selection and scroll position stay.
void ShowRows(QListWidget* list, const std::vector<std::string>& rows) {
    // The rows count as unchanged only when the count and every text match. In that case the list
    // is left untouched.
    bool same = list->count() == static_cast<int>(rows.size());
    for (int r = 0; same && r < list->count(); ++r)
        same = list->item(r)->text() == Q(rows[static_cast<size_t>(r)]);
    if (same) return;
    // Clearing drops the selection and the scroll position, which is why this only happens when a
    // row differs.
    list->clear();
    for (const std::string& row : rows) list->addItem(Q(row));
}

// The summary's lines are separated by CR.
QString Lines(const std::string& text) {
    QString s = Q(text);
    // QLabel breaks lines only at LF, so each CR is turned into one.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::vector<int> ParamsOf(int id) {
    const ConditionEntry& c = ConditionAt(id);
    // Only the first paramCount entries of params belong to the condition.
    return {c.params.begin(), c.params.begin() + c.paramCount};
}

// One line of a tab: a condition, or an opposite pair (or two conditions sharing their
// parameters) side by side, with the parameters only this line uses.
struct Line {
    // One condition id, or two consecutive ids when the line holds a pair.
    std::vector<int> conditions;
    bool paramsPerCondition = false;       // a pair whose conditions have parameters of their own
    std::vector<std::vector<int>> params;  // per condition, or one list after the pair
};

}  // namespace

ParamSpinner::ParamSpinner(ConditionEditorModel& model, int param, QWidget* parent)
    : QAbstractSpinBox(parent), model_(model), param_(param) {
    // The object names carry the parameter index, so each spinner and its field can be found by
    // name.
    setObjectName(QStringLiteral("UpDown1(%1)").arg(param));
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("Text8(%1)").arg(param));
    setLineEdit(field);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccelerated(true);
    const ParamEntry& entry = ParamAt(param);
    // The width fits the longer of min and max as text, with at least 3 digits, plus 38 for the
    // arrows. A range of -1000..1000 fits "-1000", five characters wide.
    const int digits = static_cast<int>(
        std::max(QString::number(entry.min).size(), QString::number(entry.max).size()));
    setFixedWidth(fontMetrics().horizontalAdvance(QString(std::max(digits, 3), QLatin1Char('0'))) +
                  38);
    // textEdited fires only for the user's own edits, never for setText, so typed_ marks real
    // typing.
    connect(field, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        // When focus leaves without any typing, the model is not written.
        if (!typed_) return;
        // The model parses the text itself. Refresh then shows the value in the model's own form,
        // which may differ from what was typed.
        model_.LeaveField(param_, text().toStdString());
        Refresh();
    });
    Refresh();
}

void ParamSpinner::Refresh() {
    const QString shown = Q(model_.FieldText(param_));
    // The text is set only when it differs, so the cursor and selection stay put while the value
    // is unchanged.
    if (lineEdit()->text() != shown) lineEdit()->setText(shown);
    typed_ = false;
}

void ParamSpinner::stepBy(int steps) {
    // A typed value counts before the step.
    if (typed_) model_.LeaveField(param_, text().toStdString());
    const int64_t value =
        static_cast<int64_t>(model_.Param(param_)) + int64_t{steps} * ParamAt(param_).step;
    const ParamEntry& entry = ParamAt(param_);
    model_.SetParam(param_, static_cast<int32_t>(std::clamp<int64_t>(value, entry.min, entry.max)));
    Refresh();
    // The new value is selected, so typing next replaces it.
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled ParamSpinner::stepEnabled() const {
    const ParamEntry& entry = ParamAt(param_);
    StepEnabled on = StepNone;
    // Each arrow is disabled at its end of the range.
    if (model_.Param(param_) < entry.max) on |= StepUpEnabled;
    if (model_.Param(param_) > entry.min) on |= StepDownEnabled;
    return on;
}

ConditionDialog::ConditionDialog(Workspace& ws, ChartHost& chart,
                                 std::function<void()> openSelection, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      chart_(chart),
      openSelection_(std::move(openSelection)),
      model_(ws) {
    setObjectName(QStringLiteral("gform12"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setUsesScrollButtons(false);
    for (int t = 0; t < kConditionTabCount; ++t) {
        // Tabs are added in enum order, so a tab's index equals its ConditionTab value, and SetTab
        // and Refresh rely on that.
        tabs_->addTab(BuildTab(static_cast<ConditionTab>(t)), Q(model_.TabCaption(t)));
    }

    clear_ = Button(model_.Text(cond_text::kClear), QStringLiteral("clear"), this);
    save_ = Button(model_.Text(cond_text::kSave), QStringLiteral("save"), this);
    chooseData_ = Button(model_.Text(cond_text::kChooseData), QStringLiteral("chooseData"), this);
    // Store and overlay sit on the list tab, beside what they take.
    runButtons_[0] = Button(model_.Text(cond_text::kVerify), QStringLiteral("verify"), this);
    runButtons_[1] = Button(model_.Text(cond_text::kStop), QStringLiteral("stop"), this);
    back_ = Button(model_.Text(cond_text::kBack), QStringLiteral("back"), this);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    // A gap as tall as the tab bar lines up the first button with the top of the tab pages.
    buttons->addSpacing(tabs_->tabBar()->sizeHint().height());
    buttons->addWidget(clear_);
    buttons->addWidget(save_);
    buttons->addSpacing(14);
    buttons->addWidget(chooseData_);
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("period%1").arg(i));
        label->setWordWrap(true);
        // The placeholder role shows the period texts dimmed.
        label->setForegroundRole(QPalette::PlaceholderText);
        periods_[static_cast<size_t>(i)] = label;
        buttons->addWidget(label);
    }
    buttons->addSpacing(14);
    buttons->addWidget(runButtons_[0]);
    buttons->addWidget(runButtons_[1]);
    buttons->addStretch(1);
    buttons->addWidget(back_);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(tabs_, 1);
    top->addLayout(buttons);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setContentsMargins(6, 2, 6, 2);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(220);
    progress_->hide();
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->setSpacing(8);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { model_.SetTab(tab); });
    connect(clear_, &QPushButton::clicked, this, [this] { model_.ClearConditionSet(); });
    connect(save_, &QPushButton::clicked, this, [this] {
        // The name field is read first, so a name still being edited is saved along with the set.
        model_.SetName(name_->text().toStdString());
        model_.SaveConditionSet();
        Refresh();
    });
    connect(chooseData_, &QPushButton::clicked, this, [this] {
        if (openSelection_) openSelection_();
        // DataChosen runs after openSelection_ returns, and also when openSelection_ is empty.
        model_.DataChosen();
    });
    connect(runButtons_[0], &QPushButton::clicked, this, [this] { model_.VerifyConditionSet(); });
    connect(runButtons_[1], &QPushButton::clicked, this, [this] { model_.Stop(); });
    // close() passes through done(), where the model can refuse.
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    // Refresh dereferences widgets built only on the Basic, Pattern, ResultChart and ResultLists
    // tabs. The listener and the first Refresh therefore come after all the tabs are built.
    model_.SetChangeListener([this] { Refresh(); });

    Refresh();
    EnterMovesFocus(*this);
}

// The tab's lines from the catalogue: conditions in number order, an opposite pair on one line;
// a parameter used by one line sits on it, one shared by several lines (or by none: the MA
// periods, the settings) in the tab's common part.
QWidget* ConditionDialog::BuildTab(ConditionTab tab) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);

    std::vector<Line> lines;
    for (int id = 0; id < kConditionCount; ++id) {
        if (ConditionAt(id).tab != tab) continue;
        Line line;
        line.conditions.push_back(id);
        // A condition shares its line with the next id when that id is on the same tab and is
        // either its opposite or has the same non-empty parameter list. ++id below then consumes
        // both ids.
        const int next = id + 1;
        const bool opposite = OppositeCondition(id) == next;
        const bool sameParams = ConditionAt(next).paramCount > 0 && ParamsOf(id) == ParamsOf(next);
        if (next < kConditionCount && ConditionAt(next).tab == tab && (opposite || sameParams)) {
            line.conditions.push_back(next);
            // Only an opposite pair whose lists differ and whose first condition has parameters
            // gets a list per condition. A pair sharing {1, 2} gets one list placed after both
            // boxes.
            line.paramsPerCondition = !sameParams && ConditionAt(id).paramCount > 0;
            ++id;
        }
        lines.push_back(std::move(line));
    }
    // Counts lines, not conditions, per parameter: a parameter used twice within one line counts
    // once.
    std::map<int, int> linesUsing;
    for (const Line& line : lines) {
        std::vector<int> used;
        for (const int id : line.conditions) {
            for (const int p : ParamsOf(id)) {
                if (std::find(used.begin(), used.end(), p) == used.end()) used.push_back(p);
            }
        }
        for (const int p : used) ++linesUsing[p];
    }
    // A parameter is owned when exactly one line uses it. operator[] enters unused parameters as
    // 0, so they are never owned.
    const auto own = [&](int p) { return linesUsing[p] == 1; };
    for (Line& line : lines) {
        if (line.paramsPerCondition) {
            for (const int id : line.conditions) {
                std::vector<int> ps;
                for (const int p : ParamsOf(id))
                    if (own(p)) ps.push_back(p);
                line.params.push_back(ps);
            }
        } else {
            std::vector<int> ps;
            for (const int id : line.conditions) {
                for (const int p : ParamsOf(id)) {
                    if (own(p) && std::find(ps.begin(), ps.end(), p) == ps.end()) ps.push_back(p);
                }
            }
            line.params.push_back(ps);
        }
    }
    std::vector<int> common;
    std::array<std::vector<int>, 3> triples;
    // Parameters of this tab that no line owns go to an MA frame when they belong to a triple, and
    // to the common grid otherwise.
    for (int p = 0; p < kParamCount; ++p) {
        if (ParamAt(p).tab != tab || own(p)) continue;
        const int triple = TripleOf(p);
        if (triple >= 0) {
            triples[static_cast<size_t>(triple)].push_back(p);
        } else {
            common.push_back(p);
        }
    }

    // The MA periods first: the captions below follow them.
    for (size_t t = 0; t < triples.size(); ++t) {
        if (triples[t].empty()) continue;
        auto* frame =
            new QGroupBox(Q(model_.Text(cond_text::kFrameIndexMa + static_cast<int>(t))), page);
        auto* row = new QHBoxLayout(frame);
        row->setSpacing(18);
        for (const int p : triples[t]) row->addWidget(ParamCell(p, true, frame));
        row->addStretch(1);
        layout->addWidget(frame);
    }

    if (!lines.empty()) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(4);
        // A run of three or more lines with the same parameter labels gets one heading.
        std::vector<std::vector<std::string>> labels(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].paramsPerCondition) continue;
            for (const int p : lines[i].params[0]) labels[i].push_back(model_.ParamLabel(p));
        }
        std::vector<bool> headed(lines.size(), false);
        std::vector<bool> heading(lines.size(), false);
        // [i, j) is a run of equal label lists. Three lines in a row labelled {"N", "M"} get one
        // heading row over the first, and all three show their spinners without labels.
        for (size_t i = 0; i < lines.size();) {
            size_t j = i + 1;
            while (j < lines.size() && labels[j] == labels[i]) ++j;
            const bool named = std::any_of(labels[i].begin(), labels[i].end(),
                                           [](const std::string& s) { return !s.empty(); });
            if (named && j - i >= 3) {
                heading[i] = true;
                for (size_t k = i; k < j; ++k) headed[k] = true;
            }
            i = j;
        }
        int row = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const bool inRun = headed[i];
            if (heading[i]) {
                // A 6-pixel spacer row separates a heading from the lines above it, but not at the
                // top of the grid.
                if (row > 0) grid->setRowMinimumHeight(row++, 6);
                for (size_t k = 0; k < labels[i].size(); ++k) {
                    auto* head = new QLabel(Q(labels[i][k]), page);
                    head->setForegroundRole(QPalette::PlaceholderText);
                    head->setAlignment(Qt::AlignRight | Qt::AlignBottom);
                    // Headings start at column 2, where the parameter columns begin.
                    grid->addWidget(head, row, 2 + static_cast<int>(k));
                }
                ++row;
            }
            // Each half of such a pair is one cell, in column 0 and column 1, holding its box
            // followed by its own spinners.
            if (line.conditions.size() == 2 && line.paramsPerCondition) {
                for (size_t k = 0; k < 2; ++k) {
                    auto* cell = new QWidget(page);
                    auto* h = new QHBoxLayout(cell);
                    h->setContentsMargins(0, 0, 0, 0);
                    h->setSpacing(8);
                    h->addWidget(ConditionBox(line.conditions[k], cell));
                    for (const int p : line.params[k]) h->addWidget(ParamCell(p, true, cell));
                    h->addStretch(1);
                    grid->addWidget(cell, row, static_cast<int>(k));
                }
            } else {
                if (line.conditions.size() == 2) {
                    grid->addWidget(ConditionBox(line.conditions[0], page), row, 0);
                    grid->addWidget(ConditionBox(line.conditions[1], page), row, 1);
                } else {
                    // A single condition spans columns 0 and 1, so its parameters line up with
                    // those of the pairs.
                    grid->addWidget(ConditionBox(line.conditions[0], page), row, 0, 1, 2);
                }
                int column = 2;
                for (const int p : line.params[0])
                    grid->addWidget(ParamCell(p, !inRun, page), row, column++, Qt::AlignRight);
            }
            ++row;
        }
        // Stretching column 8 keeps the used columns packed to the left.
        grid->setColumnStretch(8, 1);
        layout->addLayout(grid);
    }

    if (!common.empty()) {
        auto* rule = new QFrame(page);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        // The divider appears only when there are condition lines above it.
        if (!lines.empty()) layout->addWidget(rule);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(6);
        constexpr int kPerRow = 4;
        for (size_t k = 0; k < common.size(); ++k) {
            // Four per row: the parameter at k = 5 goes to row 1, column 1.
            grid->addWidget(ParamCell(common[k], true, page), static_cast<int>(k) / kPerRow,
                            static_cast<int>(k) % kPerRow, Qt::AlignLeft);
        }
        grid->setColumnStretch(kPerRow, 1);
        layout->addLayout(grid);
    }
    if (const int note = TabNote(tab); note != 0) {
        auto* label = new QLabel(Q(model_.Text(note)), page);
        label->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(label);
    }
    AddTabExtras(tab, page, layout);
    layout->addStretch(1);
    return page;
}

void ConditionDialog::AddTabExtras(ConditionTab tab, QWidget* page, QVBoxLayout* layout) {
    if (tab == ConditionTab::Basic) {
        layout->addWidget(BuildSetList());
    } else if (tab == ConditionTab::Index) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // b is both the preset number passed to ApplyIndexPreset and the text offset. presets_ is
        // indexed by b.
        for (int b = 2; b <= 7; ++b) {
            auto* button = Button(model_.Text(cond_text::kIndexPresetBase + b),
                                  QStringLiteral("Command10(%1)").arg(b), page);
            button->setMinimumWidth(0);
            presets_[static_cast<size_t>(b)] = button;
            row->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, b] { model_.ApplyIndexPreset(b); });
        }
        row->addStretch(1);
        layout->addLayout(row);
    } else if (tab == ConditionTab::Pattern) {
        auto* frame = new QGroupBox(page);
        frame->setObjectName(QStringLiteral("Frame4"));
        auto* box = new QVBoxLayout(frame);
        // Option 0 is the current pattern and option 1 a saved one. k is passed on as the option
        // number.
        for (int k = 0; k < 2; ++k) {
            auto* option = new QRadioButton(
                Q(model_.Text(k == 0 ? cond_text::kPatternCurrent : cond_text::kPatternSaved)),
                frame);
            option->setObjectName(QStringLiteral("Option4(%1)").arg(k));
            patternOptions_[static_cast<size_t>(k)] = option;
            box->addWidget(option);
            connect(option, &QRadioButton::clicked, this,
                    [this, k] { model_.ChoosePatternOption(k); });
        }
        patternDescription_ = new QLabel(frame);
        patternDescription_->setObjectName(QStringLiteral("patternDescription"));
        patternSpan_ = new QLabel(frame);
        patternSpan_->setObjectName(QStringLiteral("patternSpan"));
        for (QLabel* l : {patternDescription_, patternSpan_}) {
            l->setForegroundRole(QPalette::PlaceholderText);
            l->setIndent(22);
            box->addWidget(l);
        }
        layout->addWidget(frame);
    } else if (tab == ConditionTab::ResultChart) {
        BuildResultChart(page, layout);
    } else if (tab == ConditionTab::ResultLists) {
        BuildResultLists(page, layout);
    }
}

void ConditionDialog::BuildResultChart(QWidget* page, QVBoxLayout* layout) {
    const ColorScheme& scheme = ws_.colors;
    // The picture takes its colours from the workspace's scheme when it is built.
    const StatisticsColors colors{
        scheme.colors[ColorScheme::backgroundColor], scheme.colors[ColorScheme::axisColor],
        scheme.colors[ColorScheme::upColor], scheme.colors[ColorScheme::labelColor]};
    picture_ = new StatisticsWidget(colors, model_.Text(stat_text::kAxisTitle), page);
    // Stretch 4 against the options row gives most of the page's height to the picture.
    layout->addWidget(picture_, 4);

    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    auto* options = new QGroupBox(page);
    options->setObjectName(QStringLiteral("Frame3"));
    auto* box = new QVBoxLayout(options);
    // Radio button k shows statistic k. Refresh converts the model's choice to StatOption with the
    // same number.
    for (int k = 0; k < 4; ++k) {
        auto* option = new QRadioButton(Q(model_.Text(cond_text::kStatOption + k)), options);
        option->setObjectName(QStringLiteral("Option3(%1)").arg(k));
        statOptions_[static_cast<size_t>(k)] = option;
        box->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, k] { model_.ShowStatistics(k); });
    }
    row->addWidget(options);
    summary_ = new QLabel(page);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The summary is at least as wide as sixteen copies of one wide character, the same measure
    // BuildSetList uses for its cells.
    summary_->setMinimumWidth(
        summary_->fontMetrics().horizontalAdvance(QString(16, QChar(0x6A21))));
    row->addWidget(summary_, 1);
    layout->addLayout(row);
}

void ConditionDialog::BuildResultLists(QWidget* page, QVBoxLayout* layout) {
    auto* lists = new QHBoxLayout;
    lists->setSpacing(12);
    // Each call adds a captioned frame to the lists row and returns its list.
    const auto listFrame = [&](int caption, const QString& name) {
        auto* frame = new QGroupBox(Q(model_.Text(caption)), page);
        auto* box = new QVBoxLayout(frame);
        auto* list = new QListWidget(frame);
        list->setObjectName(name);
        list->setUniformItemSizes(true);
        box->addWidget(list);
        lists->addWidget(frame, 1);
        return list;
    };
    occurrences_ = listFrame(cond_text::kOccurrenceFrame, QStringLiteral("List5"));
    listing_ = listFrame(cond_text::kConditionTextFrame, QStringLiteral("List6"));
    layout->addLayout(lists, 4);

    // Returns the frame's row layout, so the caller can place more widgets inside it.
    const auto actionFrame = [&](int text, QPushButton* button) {
        auto* frame = new QGroupBox(page);
        auto* box = new QHBoxLayout(frame);
        auto* label = new QLabel(Q(model_.Text(text)), frame);
        label->setWordWrap(true);
        box->addWidget(label, 1);
        box->addWidget(button);
        layout->addWidget(frame);
        return box;
    };
    runButtons_[2] = Button(model_.Text(cond_text::kStore), QStringLiteral("store"), page);
    runButtons_[3] = Button(model_.Text(cond_text::kOverlay), QStringLiteral("overlay"), page);
    actionFrame(cond_text::kStoreFrame, runButtons_[2]);
    QHBoxLayout* overlay = actionFrame(cond_text::kOverlayFrame, runButtons_[3]);
    redetermine_ = new QCheckBox(Q(model_.Text(cond_text::kOverlayRedetermine)), page);
    redetermine_->setObjectName(QStringLiteral("Check1"));
    // Inserted at index 1, between the text and the overlay button.
    overlay->insertWidget(1, redetermine_);
    connect(redetermine_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetOverlayRedetermines(on); });
    connect(runButtons_[2], &QPushButton::clicked, this, [this] { model_.StoreOccurrences(); });
    connect(runButtons_[3], &QPushButton::clicked, this, [this] { model_.OverlayOccurrences(); });
}

QWidget* ConditionDialog::BuildSetList() {
    auto* frame = new QGroupBox(Q(model_.Text(cond_text::kSetListFrame)), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(frame);
    box->setSpacing(8);
    sets_ = new QListWidget(frame);
    sets_->setObjectName(QStringLiteral("List7"));
    sets_->setUniformItemSizes(true);
    // All forty slots at a glance, in columns.
    sets_->setFlow(QListView::TopToBottom);
    sets_->setWrapping(true);
    sets_->setResizeMode(QListView::Adjust);
    // Ten rows by four columns.
    const QSize cell(sets_->fontMetrics().horizontalAdvance(QString(16, QChar(0x6A21))),
                     sets_->fontMetrics().height() + 8);
    sets_->setGridSize(cell);
    sets_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // At least four columns wide, and exactly ten rows tall, so the forty slots need no scrolling.
    sets_->setMinimumWidth(cell.width() * 4 + 2 * sets_->frameWidth() + 8);
    sets_->setFixedHeight(cell.height() * 10 + 2 * sets_->frameWidth() + 4);
    // One row is made per set name here. Refresh only renames these rows and never adds any.
    for (const std::string& name : model_.SetNames()) sets_->addItem(Q(name));
    box->addWidget(sets_, 1);

    auto* nameRow = new QHBoxLayout;
    name_ = new QLineEdit(frame);
    name_->setObjectName(QStringLiteral("Text9"));
    name_->setMaxLength(kSetNameCharacters);
    auto* nameLabel = new QLabel(Q(model_.Text(cond_text::kNameLabel)), frame);
    nameLabel->setBuddy(name_);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    box->addLayout(nameRow);

    connect(sets_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refresh calls setCurrentRow, which emits this signal again. refreshing_ stops that call
        // from reloading a set, and row -1 arrives when the selection is cleared.
        if (!refreshing_ && row >= 0) model_.LoadConditionSet(row);
    });
    connect(name_, &QLineEdit::editingFinished, this,
            [this] { model_.SetName(name_->text().toStdString()); });
    return frame;
}

QCheckBox* ConditionDialog::ConditionBox(int id, QWidget* parent) {
    auto* box = new QCheckBox(Q(model_.Caption(id)), parent);
    box->setObjectName(QStringLiteral("Check5(%1)").arg(id));
    // boxes_ is indexed by condition id. Conditions that no tab shows stay null, and Refresh skips
    // them.
    boxes_[static_cast<size_t>(id)] = box;
    connect(box, &QCheckBox::clicked, this, [this, id](bool on) { model_.SetEnabled(id, on); });
    return box;
}

QWidget* ConditionDialog::ParamCell(int param, bool withLabel, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* spinner = new ParamSpinner(model_, param, cell);
    // spinners_ is indexed by parameter. Parameters without a cell stay null.
    spinners_[static_cast<size_t>(param)] = spinner;
    if (const int note = ParamNote(param); note != 0) {
        row->addWidget(new QLabel(Q(model_.Text(note)), cell));
    }
    const std::string label = model_.ParamLabel(param);
    // Lines under a shared heading pass false and show the spinner alone.
    if (withLabel && !label.empty()) {
        auto* text = new QLabel(Q(label), cell);
        text->setBuddy(spinner);
        row->addWidget(text);
    }
    row->addWidget(spinner);
    return cell;
}

int ConditionDialog::Open() {
    // The model is prepared first, then the widgets are shown from it before the modal loop
    // starts.
    model_.Open();
    Refresh();
    name_->setFocus();
    return exec();
}

void ConditionDialog::Refresh() {
    // Marks the whole update, so slots that test refreshing_ ignore the signals it causes.
    refreshing_ = true;
    if (tabs_->currentIndex() != model_.tab()) {
        // Blocked so that syncing the tab does not call SetTab back into the model.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(model_.tab());
    }
    for (int id = 0; id < kConditionCount; ++id) {
        QCheckBox* box = boxes_[static_cast<size_t>(id)];
        if (box == nullptr) continue;
        const QSignalBlocker block(box);
        box->setText(Q(model_.Caption(id)));
        box->setEnabled(model_.Available(id));
        box->setChecked(model_.Enabled(id));
    }
    for (ParamSpinner* spinner : spinners_) {
        if (spinner != nullptr) spinner->Refresh();
    }
    for (int k = 0; k < 2; ++k) {
        QRadioButton* option = patternOptions_[static_cast<size_t>(k)];
        option->setEnabled(model_.PatternOptionEnabled(k));
    }
    {
        // Neither option set is a state of its own: exclusivity would forbid it.
        const QSignalBlocker a(patternOptions_[0]);
        const QSignalBlocker b(patternOptions_[1]);
        patternOptions_[0]->setAutoExclusive(false);
        patternOptions_[1]->setAutoExclusive(false);
        patternOptions_[0]->setChecked(model_.patternOption() == 0);
        patternOptions_[1]->setChecked(model_.patternOption() == 1);
        patternOptions_[0]->setAutoExclusive(true);
        patternOptions_[1]->setAutoExclusive(true);
    }
    patternDescription_->setText(Q(model_.patternDescription()));
    patternSpan_->setText(Q(model_.patternSpan()));

    const auto& names = model_.SetNames();
    for (int row = 0; row < sets_->count(); ++row)
        sets_->item(row)->setText(Q(names[static_cast<size_t>(row)]));
    if (sets_->currentRow() != model_.selectedRow()) sets_->setCurrentRow(model_.selectedRow());
    if (name_->text().toStdString() != model_.name()) name_->setText(Q(model_.name()));

    // During a run the tabs, Clear, Choose Data, Back and Save are disabled. The run buttons
    // follow their own flags.
    const bool idle = model_.controlsEnabled();
    tabs_->setEnabled(idle);
    for (QWidget* w : {static_cast<QWidget*>(clear_), static_cast<QWidget*>(chooseData_),
                       static_cast<QWidget*>(back_)})
        w->setEnabled(idle);
    save_->setEnabled(idle && model_.saveEnabled());
    runButtons_[0]->setEnabled(model_.verifyEnabled());
    runButtons_[1]->setEnabled(model_.stopEnabled());
    runButtons_[2]->setEnabled(model_.storeEnabled());
    runButtons_[3]->setEnabled(model_.overlayEnabled());
    for (int i = 0; i < 2; ++i) periods_[static_cast<size_t>(i)]->setText(Q(model_.PeriodText(i)));
    status_->setText(Q(model_.status()));
    progress_->setVisible(model_.running());
    // The range's maximum is at least 1, because a 0..0 range turns QProgressBar into a busy
    // indicator. The value is clamped to the maximum.
    progress_->setRange(0, std::max(model_.progressTotal(), 1));
    progress_->setValue(std::min(model_.progressDone(), progress_->maximum()));

    const VerificationStats& stats = model_.set().stats;
    const auto option = static_cast<StatOption>(model_.statOption());
    // The Range statistic is drawn differently, which the flag passes on to the picture.
    picture_->SetBins(StatArray(stats, option), option == StatOption::Range);
    for (int k = 0; k < 4; ++k) {
        const QSignalBlocker block(statOptions_[static_cast<size_t>(k)]);
        statOptions_[static_cast<size_t>(k)]->setChecked(k == model_.statOption());
    }
    summary_->setText(Lines(model_.StatisticsSummary()));
    // ShowRows keeps each list's selection and scroll position unless its rows actually changed.
    ShowRows(occurrences_, model_.set().occurrenceRows);
    ShowRows(listing_, model_.set().conditionText);
    {
        const QSignalBlocker block(redetermine_);
        redetermine_->setChecked(model_.overlayRedetermines());
    }
    refreshing_ = false;
}

void ConditionDialog::done(int result) {
    // A run stops instead; otherwise only hidden: the values stay for the next opening.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
