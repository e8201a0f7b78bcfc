/*
 * Builds the main window's side panel, a three-page tab widget: the list chooser with the
 * securities list, the indicator labels, and the data options with an information grid. All state
 * lives in MainWindowModel; user actions call the model and pass the RedrawNeed it returns to
 * apply_, while Sync and its three parts copy the model back, touching a widget only when its
 * text, colour or current row differs. HoverLabel adds clicked and entered signals and draws a
 * one-character mark column before its caption. An event filter turns key presses in the
 * securities list into model key presses and reports lost focus and mouse movement.
 */
#include "app/wexchart/side_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"
#include "ui/main_window_model.h"

namespace wex {

namespace {

// Label7 item and the Label8 item beside it, top to bottom; -1 -1 leaves a gap.
struct InfoRow {
    // Passed to Label7Entry to find the caption text; below 0 marks a gap row.
    int caption;  // Label7 item
    // Index into values_ and into the overlay's label8 texts shown in that row.
    int value;    // Label8 item
};
// Thirty-two rows, four of them gaps; the first row puts caption item 16, text entry 162, beside
// value item 12.
constexpr std::array<InfoRow, 32> kInfoRows = {{
    {16, 12}, {0, 0},   {2, 2},   {3, 3},   {1, 1},   {17, 26}, {5, 5},   {4, 4},
    {18, 13}, {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {-1, -1},
    {12, 14}, {13, 15}, {14, 16}, {15, 17}, {-1, -1}, {26, 18}, {25, 19}, {24, 20},
    {23, 21}, {-1, -1}, {30, 22}, {29, 23}, {28, 24}, {27, 25}, {-1, -1}, {22, 27},
}};

// The caption entry of a Label7 item.
int Label7Entry(int item) {
    // Items 16, 17, 18 and 22 have their own entries; the rest follow the ranges below.
    switch (item) {
        case 16:
            return 162;
        case 17:
            return 169;
        case 18:
            return 176;
        case 22:
            return 177;
        default:
            break;
    }
    // Items 0 to 5 map in order, so item 3 gives 166; items 6 to 8 share 170 and 9 to 11 share
    // 171.
    if (item >= 0 && item <= 5) return 163 + item;
    if (item >= 6 && item <= 8) return 170;
    if (item >= 9 && item <= 11) return 171;
    // Items 12 to 15 run upward from 172, while 23 to 26 and 27 to 30 run downward, so 24 and 28
    // both give 174; any other item gives 0.
    if (item >= 12 && item <= 15) return 172 + item - 12;
    if (item >= 23 && item <= 26) return 172 + 26 - item;
    if (item >= 27 && item <= 30) return 172 + 30 - item;
    return 0;
}

QColor ToQColor(Rgb c) {
    return {c.r, c.g, c.b};
}

void SetTextColor(QLabel* label, Rgb color) {
    QPalette palette = label->palette();
    const QColor c = ToQColor(color);
    // The palette is set only when the colour really changes, since SyncLabels calls this for
    // every label on each sync.
    if (palette.color(QPalette::WindowText) == c) return;
    palette.setColor(QPalette::WindowText, c);
    label->setPalette(palette);
}

QLabel* GroupHeading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(2, 6, 2, 3);
    return label;
}

QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

void HoverLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the left button is released inside the label, so dragging off it
    // cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void HoverLabel::enterEvent(QEnterEvent* event) {
    emit entered();
    QLabel::enterEvent(event);
}

// The label's own painting is replaced: the first character goes in a fixed column and the rest,
// without leading spaces, after it, so captions line up whatever mark they carry.
void HoverLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QString all = text();
    // The column is as wide as the given character plus 4 pixels; with text "X  Name" the mark is
    // "X" and the caption "Name".
    const int column = fontMetrics().horizontalAdvance(QChar(0x221A)) + 4;
    QString caption = all.mid(1);
    while (caption.startsWith(QLatin1Char(' '))) caption.remove(0, 1);
    painter.drawText(QRect(area.left(), area.top(), column, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, all.left(1).trimmed());
    painter.drawText(area.adjusted(column, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
}

SidePanel::SidePanel(MainWindowModel& model, const Workspace& ws,
                     std::function<void(RedrawNeed)> apply, QWidget* parent)
    : QFrame(parent), model_(model), ws_(ws), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("Frame4"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setDocumentMode(false);
    tabs_->setUsesScrollButtons(false);
    tabs_->tabBar()->setExpanding(true);
    // The tabs hand the keyboard on to the chart, which keeps it.
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Mouse tracking makes MouseMove arrive without a button held, which the event filter needs to
    // notice the pointer moving.
    tabs_->setMouseTracking(true);
    tabs_->installEventFilter(this);
    // Tab index 0 is the lists page, 1 the indicators and 2 the data page; the event filter relies
    // on index 1.
    tabs_->addTab(BuildListsPage(), Q(ws_.texts.Caption(155)));
    tabs_->addTab(BuildIndicatorPage(), Q(ws_.texts.Caption(156)));
    tabs_->addTab(BuildDataPage(), Q(ws_.texts.Caption(157)));
    // Changing tab tells the model the tab and resets hover before the labels are synced.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        model_.SetSideTab(tab);
        model_.HoverTabs();
        SyncLabels();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(tabs_);
}

QWidget* SidePanel::BuildListsPage() {
    auto* page = new QWidget;
    chooser_ = new QListWidget(page);
    chooser_->setObjectName(QStringLiteral("List1"));
    chooser_->setFocusPolicy(Qt::NoFocus);
    chooser_->setUniformItemSizes(true);
    // Fixed to seven rows of text plus 10 pixels.
    chooser_->setFixedHeight(chooser_->fontMetrics().height() * 7 + 10);
    chooser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chooser_->setTextElideMode(Qt::ElideRight);
    // A double click acts as a click.
    connect(chooser_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { apply_(model_.ChooseList(chooser_->row(item))); });
    connect(chooser_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { apply_(model_.ChooseList(chooser_->row(item))); });

    securities_ = new QListWidget(page);
    securities_->setObjectName(QStringLiteral("List8"));
    securities_->setUniformItemSizes(true);
    securities_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    securities_->installEventFilter(this);
    // Fires on keyboard moves as well as clicks and only highlights the row; -1, given when the
    // list is cleared, is ignored.
    connect(securities_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) model_.HighlightSecurityRow(row);
    });
    // A double click selects the security for the chart and hands the keyboard back to it.
    connect(securities_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        apply_(model_.SelectSecurityRow(securities_->row(item)));
        emit chartFocusWanted();
    });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->setSpacing(6);
    layout->addWidget(chooser_);
    layout->addWidget(securities_, 1);
    return page;
}

QWidget* SidePanel::BuildIndicatorPage() {
    auto* page = new QWidget;
    page->setMouseTracking(true);
    page->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(0);
    // Group 0 holds indicators 0 to 11 and group 1 holds 12 to 17, eighteen labels in all, the
    // count SyncLabels walks.
    for (int group = 0; group < 2; ++group) {
        QLabel* heading = GroupHeading(Q(model_.GroupLabel(group)), page);
        heading->setObjectName(QStringLiteral("Label5(%1)").arg(group));
        groups_[static_cast<size_t>(group)] = heading;
        layout->addWidget(heading);
        layout->addWidget(Rule(page));
        const int first = group == 0 ? 0 : 12;
        const int last = group == 0 ? 11 : 17;
        for (int i = first; i <= last; ++i) {
            auto* label = new HoverLabel(page);
            label->setObjectName(QStringLiteral("Label3(%1)").arg(i));
            label->setCursor(Qt::PointingHandCursor);
            label->setContentsMargins(6, 2, 2, 2);
            indicators_[static_cast<size_t>(i)] = label;
            layout->addWidget(label);
            connect(label, &HoverLabel::clicked, this,
                    [this, i] { apply_(model_.ClickIndicator(i)); });
            connect(label, &HoverLabel::entered, this, [this, i] {
                model_.HoverIndicator(i);
                SyncLabels();
            });
        }
        layout->addSpacing(8);
    }
    layout->addStretch(1);
    return page;
}

QWidget* SidePanel::BuildDataPage() {
    auto* inner = new QWidget;
    inner->setMouseTracking(true);
    inner->installEventFilter(this);
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(0);

    QLabel* options = GroupHeading(Q(model_.GroupLabel(2)), inner);
    options->setObjectName(QStringLiteral("Label5(2)"));
    groups_[2] = options;
    layout->addWidget(options);
    layout->addWidget(Rule(inner));
    for (int i = 0; i < 4; ++i) {
        auto* label = new HoverLabel(inner);
        label->setObjectName(QStringLiteral("Label9(%1)").arg(i));
        label->setCursor(Qt::PointingHandCursor);
        label->setContentsMargins(6, 2, 2, 2);
        options_[static_cast<size_t>(i)] = label;
        layout->addWidget(label);
        connect(label, &HoverLabel::clicked, this, [this, i] { apply_(model_.ClickOption(i)); });
        connect(label, &HoverLabel::entered, this, [this, i] {
            model_.HoverOption(i);
            SyncLabels();
        });
    }
    layout->addSpacing(8);

    QLabel* info = GroupHeading(Q(model_.GroupLabel(3)), inner);
    info->setObjectName(QStringLiteral("Label5(3)"));
    groups_[3] = info;
    layout->addWidget(info);
    layout->addWidget(Rule(inner));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 4, 2, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(1, 1);
    // The values use the monospaced font named here at the panel's own size, so digits line up on
    // the right.
    QFont mono(QStringLiteral("WenQuanYi Micro Hei Mono"));
    mono.setPointSizeF(font().pointSizeF());
    int row = 0;
    for (const InfoRow& r : kInfoRows) {
        // A gap row becomes an empty row 6 pixels high.
        if (r.caption < 0) {
            grid->setRowMinimumHeight(row++, 6);
            continue;
        }
        auto* caption = new QLabel(Q(ws_.texts.Caption(Label7Entry(r.caption))), inner);
        caption->setObjectName(QStringLiteral("Label7(%1)").arg(r.caption));
        auto* value = new QLabel(inner);
        value->setObjectName(QStringLiteral("Label8(%1)").arg(r.value));
        value->setFont(mono);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Slots of values_ that no row names stay null and are skipped by SyncValues.
        values_[static_cast<size_t>(r.value)] = value;
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch(1);

    // The data page scrolls vertically when the panel is too short for the grid; horizontal
    // scrolling is off.
    auto* scroll = new QScrollArea;
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

void SidePanel::Sync() {
    SyncLists();
    SyncLabels();
    SyncValues();
}

void SidePanel::SyncValues() {
    const Overlay& overlay = model_.Overlays();
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] == nullptr) continue;
        // Overlay texts are trimmed and set only when they differ from what is shown.
        const QString text = Q(overlay.label8[i]).trimmed();
        if (values_[i]->text() != text) values_[i]->setText(text);
    }
}

void SidePanel::SyncLists() {
    // List1: the titles change only when lists are stored.
    const int slotCount = model_.ListSlotCount();
    std::vector<std::string> titles;
    titles.reserve(static_cast<size_t>(slotCount));
    for (int slot = 0; slot < slotCount; ++slot) titles.push_back(model_.ListTitle(slot));
    {
        const QSignalBlocker block(chooser_);
        if (titles != chooserTitles_) {
            chooser_->clear();
            for (const std::string& title : titles) {
                chooser_->addItem(Q(title));
                // Long titles are cut at the panel's edge; the tip shows them whole.
                chooser_->item(chooser_->count() - 1)->setToolTip(Q(title));
            }
            chooserTitles_ = titles;
        }
        const QColor disabled = palette().color(QPalette::Disabled, QPalette::Text);
        const QColor enabled = palette().color(QPalette::Active, QPalette::Text);
        for (int slot = 0; slot < chooser_->count(); ++slot) {
            QListWidgetItem* item = chooser_->item(slot);
            // An empty list stays clickable: choosing it explains why nothing changes.
            item->setForeground(model_.ListEnabled(slot) ? enabled : disabled);
        }
        // The chosen row is set under the blocker, so it does not count as a user click.
        const int chosen = model_.ChosenList();
        if (chooser_->currentRow() != chosen) chooser_->setCurrentRow(chosen);
    }

    const QSignalBlocker block(securities_);
    // The securities are refilled only when the model's revision counter moves; drawing is held
    // off while the list is cleared and refilled.
    if (model_.SideListRevision() != sideRevision_) {
        sideRevision_ = model_.SideListRevision();
        securities_->setUpdatesEnabled(false);
        securities_->clear();
        QStringList rows;
        rows.reserve(static_cast<qsizetype>(model_.SideRows().size()));
        for (const std::string& row : model_.SideRows()) rows << Q(row);
        securities_->addItems(rows);
        securities_->setUpdatesEnabled(true);
    }
    const int row = model_.SideRow();
    // A row outside the list is ignored; otherwise it becomes current and is scrolled to the
    // middle.
    if (row >= 0 && row < securities_->count() && securities_->currentRow() != row) {
        securities_->setCurrentRow(row);
        securities_->scrollToItem(securities_->item(row), QAbstractItemView::PositionAtCenter);
    }
}

void SidePanel::SyncLabels() {
    // Texts and colours come from the model on every call, so hover changes show at once.
    for (int i = 0; i < 18; ++i) {
        HoverLabel* label = indicators_[static_cast<size_t>(i)];
        const QString text = Q(model_.IndicatorLabel(i));
        if (label->text() != text) label->setText(text);
        SetTextColor(label, model_.IndicatorLabelColor(i));
    }
    for (int i = 0; i < 4; ++i) {
        HoverLabel* label = options_[static_cast<size_t>(i)];
        const QString text = Q(model_.OptionLabel(i));
        if (label->text() != text) label->setText(text);
        SetTextColor(label, model_.OptionLabelColor(i));
    }
}

// Maps the key to one character: Escape to 27, Return or Enter to a carriage return, Backspace to
// a backspace, and printable ASCII from 32 to 126 without Ctrl or Alt; "a" gives 'a', Ctrl+A gives
// 0 and is left to the list.
bool SidePanel::SecurityListKey(QKeyEvent* event) {
    char key = 0;
    switch (event->key()) {
        case Qt::Key_Escape:
            key = 27;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = '\r';
            break;
        case Qt::Key_Backspace:
            key = '\b';
            break;
        default: {
            const QString text = event->text();
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127 &&
                (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
                key = static_cast<char>(text[0].unicode());
            }
        }
    }
    if (key == 0) return false;  // arrows and pages move in the list
    // Whether the key leaves the list is decided before the key press reaches the model: Escape
    // always, Return only when the wizard status text is empty at that moment.
    const bool leaves = key == 27 || (key == '\r' && model_.StatusWizardText().empty());
    apply_(model_.SideListKeyPress(key));
    if (leaves) emit chartFocusWanted();
    return true;
}

// Key presses in the securities list are consumed only when SecurityListKey maps them; everything
// else passes on.
bool SidePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == securities_) {
        if (event->type() == QEvent::KeyPress)
            return SecurityListKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut) {
            // Switching to another program or opening a menu is not leaving the list.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // The model learns the list lost focus and apply_ is then called with
            // RedrawNeed::Nothing.
            model_.SideListFocusLost();
            apply_(RedrawNeed::Nothing);
        }
        return false;
    }
    // Mouse movement over the tabs or either page, while the indicator tab is current, resets
    // hover and resyncs the labels; it is never consumed.
    if (event->type() == QEvent::MouseMove && tabs_ != nullptr && tabs_->currentIndex() == 1) {
        model_.HoverTabs();
        SyncLabels();
    }
    return false;
}

}  // namespace wex
