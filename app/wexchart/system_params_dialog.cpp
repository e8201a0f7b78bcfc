/*
 * Builds the system-parameter dialog over its model: data-format options with their directories,
 * 27 parameter boxes split across two frames, and a code-line editor chosen by market and source.
 * User edits are written into the model's fields as they happen, so the model holds the dialog's
 * current values. RefreshFromModel and FillEditor copy the model back into the widgets, both after
 * construction and after Save. Save passes afterApply_ to the model's SaveAndApply under a wait
 * cursor. Editor buttons that report a change rebuild the source and line lists through
 * FillEditor.
 */
#include "app/wexchart/system_params_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"
#include "indicators/indicator_table.h"

namespace wex {

namespace {

// Boxes 0..17 go into the indicator frame and boxes 18..26 into the other frame; kBoxCount matches
// the length of BoxNames.
constexpr int kIndicatorRows = 18;  // Text9 .. Text5
constexpr int kBoxCount = 27;

// Parameter boxes are short: a few numbers each.
void SizeParameterBox(QLineEdit* box) {
    // Wide enough for three four-digit numbers, plus 12 pixels of margin.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral(" 9999 9999 9999")) +
                         12);
}

QGridLayout* RowsGrid(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    // Column 1 (the boxes) takes any extra width, while the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    return grid;
}

}  // namespace

// Entry k is the object name of box k, and k is also the index into model_.boxes. For example box
// 12 is "Text17" and box 17 is "Text5", the last indicator row.
const std::array<const char*, 27>& SystemParamsDialog::BoxNames() {
    static const std::array<const char*, 27> names = {
        "Text9",  "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text31",
        "Text35", "Text36", "Text37", "Text17", "Text34", "Text1",  "Text3",  "Text4",  "Text5",
        "Text18", "Text30", "Text19", "Text20", "Text21", "Text28", "Text29", "Text32", "Text33"};
    return names;
}

SystemParamsDialog::SystemParamsDialog(Workspace& ws, std::function<void()> afterApply,
                                       QWidget* parent)
    : QDialog(parent), ws_(ws), model_(ws), afterApply_(std::move(afterApply)) {
    setObjectName(QStringLiteral("wexForm4"));
    const TextTables& t = ws.texts;

    // Three columns whose frames end on one line.
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(BuildSources());
    left->addWidget(BuildOtherRows(), 1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addLayout(left, 4);
    columns->addWidget(BuildIndicatorRows(), 3);
    columns->addWidget(BuildCodeEditor(), 3);

    auto* save = new QPushButton(Q(t.Dialog(55)), this);
    save->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton(Q(t.Dialog(56)), this);
    back->setObjectName(QStringLiteral("Command2"));
    // With autoDefault off, no button becomes the default that Enter would press.
    for (QPushButton* b : {save, back}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }
    connect(save, &QPushButton::clicked, this, &SystemParamsDialog::Save);
    // Back accepts without saving; unsaved edits remain only in model_.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // Both calls need every widget built, so they run after the three Build calls.
    RefreshFromModel();
    FillEditor();
    EnterMovesFocus(*this);
    resize(sizeHint());
}

QWidget* SystemParamsDialog::BuildSources() {
    const TextTables& t = ws_.texts;
    auto* box = new QGroupBox(Q(t.Dialog(1)), this);
    box->setObjectName(QStringLiteral("Frame1"));
    auto* grid = RowsGrid(box);
    auto* header = new QLabel(Q(t.Dialog(2)), box);
    header->setEnabled(false);
    grid->addWidget(header, 0, 1);
    auto* group = new QButtonGroup(box);
    static_assert(std::tuple_size_v<decltype(formats_)> == kDataFormatCount);
    static_assert(std::tuple_size_v<decltype(directories_)> == kDataFormatCount);
    for (int i = 0; i < kDataFormatCount; ++i) {
        auto* option =
            new QRadioButton(Q(t.Dialog(kDataFormats[static_cast<size_t>(i)].nameEntry)), box);
        option->setObjectName(QStringLiteral("Option34(%1)").arg(i));
        // Each button's id is its format index.
        group->addButton(option, i);
        auto* dir = new QLineEdit(box);
        dir->setObjectName(QStringLiteral("Text38(%1)").arg(i));
        dir->setMinimumWidth(200);
        // Slot 0 is always the program's own directory.
        dir->setReadOnly(i == 0);
        grid->addWidget(option, i + 1, 0);
        grid->addWidget(dir, i + 1, 1);
        formats_[static_cast<size_t>(i)] = option;
        directories_[static_cast<size_t>(i)] = dir;
        // clicked fires only for the user, so the setChecked calls in RefreshFromModel never write
        // back into the model.
        connect(option, &QRadioButton::clicked, this, [this, i] { model_.dataFormat = i; });
        // textEdited fires only for typing, not for the setText calls in RefreshFromModel, so a
        // refresh never writes back into the model.
        connect(dir, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            model_.directories[static_cast<size_t>(i)] = text.toStdString();
        });
    }
    return box;
}

QLineEdit* SystemParamsDialog::ParameterBox(int k, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(BoxNames()[static_cast<size_t>(k)]));
    SizeParameterBox(edit);
    // Box k writes model_.boxes[k] on each keystroke. Only typing triggers it, so setText during a
    // refresh does not.
    connect(edit, &QLineEdit::textEdited, this, [this, k](const QString& text) {
        model_.boxes[static_cast<size_t>(k)] = text.toStdString();
    });
    boxes_[static_cast<size_t>(k)] = edit;
    return edit;
}

QWidget* SystemParamsDialog::BuildIndicatorRows() {
    const TextTables& t = ws_.texts;
    auto* box = new QGroupBox(Q(t.Dialog(15)), this);
    box->setObjectName(QStringLiteral("Frame2"));
    auto* grid = RowsGrid(box);
    for (int k = 0; k < kIndicatorRows; ++k) {
        // The indicator rows take the captions of their menu items; the spare row its own.
        std::string caption;
        // Rows 0..16 use indicators 1..17, and FindIndicator must return an entry for each of
        // them. Row 17 has no indicator.
        if (k < 17) {
            const IndicatorInfo* info = FindIndicator(k + 1);
            caption = t.Caption(info->menuCaption) + t.Caption(info->codeCaption);
        }
        QString text = PlainCaption(caption);
        // An empty caption falls back to the dialog text 22+k; for example row 17 takes
        // Dialog(39).
        if (text.isEmpty()) text = PlainCaption(t.Dialog(22 + k));
        auto* label = new QLabel(text, box);
        label->setObjectName(QStringLiteral("Label29(%1)").arg(k));
        QLineEdit* edit = ParameterBox(k, box);
        // The label's mnemonic moves focus to its box.
        label->setBuddy(edit);
        grid->addWidget(label, k, 0);
        grid->addWidget(edit, k, 1);
    }
    // The stretch row after the last row keeps the rows packed at the top.
    grid->setRowStretch(kIndicatorRows, 1);
    return box;
}

QWidget* SystemParamsDialog::BuildOtherRows() {
    const TextTables& t = ws_.texts;
    auto* box = new QGroupBox(Q(t.Dialog(16)), this);
    box->setObjectName(QStringLiteral("Frame3"));
    auto* grid = RowsGrid(box);
    // Boxes 18..26 fill grid rows 0..8 with captions Dialog(40)..Dialog(48).
    for (int k = kIndicatorRows; k < kBoxCount; ++k) {
        auto* label = new QLabel(PlainCaption(t.Dialog(22 + k)), box);
        label->setObjectName(QStringLiteral("Label29(%1)").arg(k));
        QLineEdit* edit = ParameterBox(k, box);
        label->setBuddy(edit);
        grid->addWidget(label, k - kIndicatorRows, 0);
        grid->addWidget(edit, k - kIndicatorRows, 1);
    }
    grid->setRowStretch(kBoxCount - kIndicatorRows, 1);
    return box;
}

QWidget* SystemParamsDialog::BuildCodeEditor() {
    const TextTables& t = ws_.texts;
    auto* box = new QGroupBox(Q(t.Dialog(3)), this);
    box->setObjectName(QStringLiteral("Frame4"));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(6);

    ownCodeFile_ = new QCheckBox(Q(t.Dialog(18)), box);
    ownCodeFile_->setObjectName(QStringLiteral("Check1"));
    ownCodeFile_->setChecked(model_.OwnCodeFile());
    connect(ownCodeFile_, &QCheckBox::clicked, this,
            [this](bool on) { model_.SetOwnCodeFile(on); });
    layout->addWidget(ownCodeFile_);

    auto* marketGrid = new QGridLayout;
    marketGrid->setHorizontalSpacing(10);
    auto* group = new QButtonGroup(box);
    // Markets are numbered 1..4 in the model and 0..3 in the widgets. The 2×2 grid puts m=2 at row
    // 1, column 0.
    for (int m = 0; m < 4; ++m) {
        auto* option = new QRadioButton(Q(model_.MarketCaption(m + 1)), box);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(m));
        option->setEnabled(model_.MarketEnabled(m + 1));
        option->setChecked(model_.Market() == m + 1);
        group->addButton(option, m);
        marketGrid->addWidget(option, m / 2, m % 2);
        markets_[static_cast<size_t>(m)] = option;
        // Choosing a market changes the sources and lines in the model, so the editor is rebuilt.
        connect(option, &QRadioButton::clicked, this, [this, m] {
            model_.ChooseMarket(m + 1);
            FillEditor();
        });
    }
    layout->addLayout(marketGrid);

    // The market's own code sources; more than one when "twex.ini" joins them with "+".
    sources_ = new QComboBox(box);
    sources_->setObjectName(QStringLiteral("Combo1"));
    sources_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sources_->setMinimumContentsLength(12);
    // activated fires only on a user choice, not on setCurrentIndex in FillEditor.
    connect(sources_, &QComboBox::activated, this, [this](int index) {
        model_.ChooseSource(index);
        FillEditor();
    });
    layout->addWidget(sources_);

    lines_ = new QListWidget(box);
    lines_->setObjectName(QStringLiteral("List1"));
    lines_->setUniformItemSizes(true);
    // The line list and the edit box share this font at the list's point size.
    QFont mono(QStringLiteral("WenQuanYi Micro Hei Mono"));
    mono.setPointSizeF(lines_->font().pointSizeF());
    lines_->setFont(mono);
    lines_->setMinimumHeight(160);
    // A row in range copies its line into text2 and the edit box. Any other row (such as -1) only
    // records selectedLine.
    connect(lines_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.selectedLine = row;
        if (row >= 0 && static_cast<size_t>(row) < model_.Lines().size()) {
            model_.text2 = model_.Lines()[static_cast<size_t>(row)];
            line_->setText(Q(model_.text2));
        }
    });
    layout->addWidget(lines_, 1);

    line_ = new QLineEdit(box);
    line_->setObjectName(QStringLiteral("Text2"));
    line_->setFont(mono);
    connect(line_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.text2 = text.toStdString(); });
    layout->addWidget(line_);
    auto* hint = new QLabel(Q(t.Dialog(21)), box);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    hint->setEnabled(false);
    layout->addWidget(hint);

    add_ = new QPushButton(Q(t.Dialog(51)), box);
    add_->setObjectName(QStringLiteral("Command4"));
    remove_ = new QPushButton(Q(t.Dialog(52)), box);
    remove_->setObjectName(QStringLiteral("Command5"));
    change_ = new QPushButton(Q(t.Dialog(53)), box);
    change_->setObjectName(QStringLiteral("Command6"));
    rebuild_ = new QPushButton(Q(t.Dialog(54)), box);
    rebuild_->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {add_, remove_, change_, rebuild_}) b->setAutoDefault(false);
    auto* edits = new QHBoxLayout;
    edits->addWidget(add_);
    edits->addWidget(change_);
    edits->addWidget(remove_);
    layout->addLayout(edits);
    layout->addWidget(rebuild_);

    // Only a call that reports a change reloads the editor; otherwise the list and its selection
    // stay as they are.
    const auto afterEdit = [this](bool changed) {
        if (changed) FillEditor();
    };
    connect(add_, &QPushButton::clicked, this, [this, afterEdit] { afterEdit(model_.AddLine()); });
    connect(change_, &QPushButton::clicked, this,
            [this, afterEdit] { afterEdit(model_.ChangeLine()); });
    connect(remove_, &QPushButton::clicked, this,
            [this, afterEdit] { afterEdit(model_.DeleteLine()); });
    connect(rebuild_, &QPushButton::clicked, this,
            [this, afterEdit] { afterEdit(model_.RebuildCodeFiles()); });
    return box;
}

void SystemParamsDialog::FillEditor() {
    {
        const QSignalBlocker blockSources(sources_);
        sources_->clear();
        // Paths inside the program directory are shown from there, so the file names show.
        const std::string& home = ws_.paths.programDir;
        for (const std::string& path : model_.Sources()) {
            const bool inside = !home.empty() && path.starts_with(home);
            sources_->addItem(Q(inside ? path.substr(home.size()) : path));
            sources_->setItemData(sources_->count() - 1, Q(path), Qt::ToolTipRole);
        }
        sources_->setCurrentIndex(model_.Source());
        // A single source leaves nothing to choose, so the box is enabled only with two or more.
        sources_->setEnabled(sources_->count() > 1);
    }
    // The checked market follows model_.Market(), since a rebuild may follow a market change.
    for (int m = 0; m < 4; ++m)
        markets_[static_cast<size_t>(m)]->setChecked(model_.Market() == m + 1);
    // Without this block, clear would emit currentRowChanged(-1) and set selectedLine to -1 before
    // it is checked below.
    const QSignalBlocker block(lines_);
    lines_->clear();
    QStringList rows;
    for (const std::string& line : model_.Lines()) rows << Q(line);
    lines_->addItems(rows);
    // Restored only while still in range: if selectedLine is 4 and 4 lines remain, no row is made
    // current.
    if (model_.selectedLine >= 0 && model_.selectedLine < lines_->count())
        lines_->setCurrentRow(model_.selectedLine);
    RefreshEditorButtons();
}

void SystemParamsDialog::RefreshEditorButtons() {
    // Change and Remove share EditingEnabled; Add and Rebuild have their own flags.
    const bool editing = model_.EditingEnabled();
    add_->setEnabled(model_.AddEnabled());
    change_->setEnabled(editing);
    remove_->setEnabled(editing);
    rebuild_->setEnabled(model_.RebuildEnabled());
}

void SystemParamsDialog::RefreshFromModel() {
    for (int i = 0; i < kDataFormatCount; ++i) {
        formats_[static_cast<size_t>(i)]->setChecked(model_.dataFormat == i);
        directories_[static_cast<size_t>(i)]->setText(
            Q(model_.directories[static_cast<size_t>(i)]));
        // The cursor goes back to the start so that a long directory shows its beginning.
        directories_[static_cast<size_t>(i)]->setCursorPosition(0);
    }
    for (int k = 0; k < kBoxCount; ++k)
        boxes_[static_cast<size_t>(k)]->setText(Q(model_.boxes[static_cast<size_t>(k)]));
    // The market captions and enabled states are re-read here; their checked state is set in
    // FillEditor.
    for (int m = 0; m < 4; ++m) {
        markets_[static_cast<size_t>(m)]->setText(Q(model_.MarketCaption(m + 1)));
        markets_[static_cast<size_t>(m)]->setEnabled(model_.MarketEnabled(m + 1));
    }
}

void SystemParamsDialog::Save() {
    // The wait cursor covers SaveAndApply and is restored straight after it, as a pair.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.SaveAndApply(afterApply_);
    QApplication::restoreOverrideCursor();
    // The widgets are reloaded so they show whatever SaveAndApply left in the model.
    RefreshFromModel();
    FillEditor();
}

}  // namespace wex
