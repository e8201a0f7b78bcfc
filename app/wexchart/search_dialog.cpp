/*
 * Builds and drives a Qt dialog over a SearchDialogModel, with two tabs of classification check
 * boxes (the first with a from/to date span), a tab of template boxes, a result browser, a notes
 * tab, buttons and a run footer. Widget signals only pass the user's action to model_ and then
 * call Refresh or RefreshPage. Those rewrite every widget from the model under QSignalBlocker, so
 * the writes do not come back as new actions. The model's change listener also calls Refresh and,
 * once a search started here has stopped running, FillListTitles reloads the result lists.
 */
#include "app/wexchart/search_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"

namespace wex {

namespace {

// The colour of the template box being searched.
const QString kSearchingStyle = QStringLiteral("QCheckBox { color: rgb(164, 0, 0); }");

// The result rows line up in columns: a fixed-pitch face that also has the Chinese names.
QFont RowFont(const QFont& base) {
    // The named face is asked for first with a monospace style hint. If the font Qt actually
    // resolves is not fixed-pitch, the system fixed font replaces it. Both get one point more than
    // the base font, or 10 points when the base has no point size, since pointSizeF is negative
    // for a pixel-sized font. A 9-point base gives 10 points.
    QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() + 1 : 10);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() + 1 : 10);
    }
    return font;
}

}  // namespace

// The five tabs are added in the order of the model's tab numbers 0 to 4, because the
// currentChanged handler hands the Qt index straight to model_.SetTab and Refresh compares the two
// directly.
SearchDialog::SearchDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                           QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      chart_(chart),
      openSelection_(std::move(openSelection)),
      model_(ws) {
    setObjectName(QStringLiteral("gform5"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(BuildClassTab(kFirstClassBox, 9, true), Q(model_.TabCaption(0)));
    tabs_->addTab(BuildClassTab(10, kLastClassBox, false), Q(model_.TabCaption(1)));
    tabs_->addTab(BuildTemplateTab(), Q(model_.TabCaption(2)));
    tabs_->addTab(BuildResultTab(), Q(model_.TabCaption(3)));
    tabs_->addTab(BuildNotesTab(), Q(model_.TabCaption(4)));

    search_ = DialogButton(model_.Text(6), "Command11", this, 132);
    stop_ = DialogButton(model_.Text(7), "Command3", this, 132);
    close_ = DialogButton(model_.Text(8), "Command9", this, 132);
    select_ = DialogButton(model_.Text(9), "Command7", this, 132);
    previous_ = DialogButton(model_.Text(10), "Command12", this, 132);
    next_ = DialogButton(model_.Text(11), "Command13", this, 132);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    // A gap as tall as the tab bar lines the first button up with the top of the tab pages.
    buttons->addSpacing(tabs_->tabBar()->sizeHint().height());
    buttons->addWidget(search_);
    buttons->addWidget(stop_);
    buttons->addSpacing(14);
    buttons->addWidget(select_);
    buttons->addSpacing(14);
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(tabs_, 1);
    top->addLayout(buttons);

    // Under the tabs: the data the run uses, its progress and what it is doing.
    const RunFooter run = MakeRunFooter(this, {QStringLiteral("Label2"), QStringLiteral("Label3")}, QStringLiteral("Label4"));
    run.frame->setObjectName(QStringLiteral("Frame3"));
    QFrame* footer = run.frame;
    periods_ = run.periods;
    status_ = run.status;
    progress_ = run.progress;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top, 1);
    layout->addWidget(footer);

    // Refresh sets the tab back with tabs_ signals blocked, so this handler is not re-entered when
    // the model keeps a different tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        model_.SetTab(tab);
        Refresh();
    });
    connect(search_, &QPushButton::clicked, this, &SearchDialog::Search);
    // Only the model is told; the buttons change state when a later Refresh runs, such as one from
    // the change listener.
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    // openSelection_ may be empty; either way Refresh picks up whatever the selection left in the
    // model.
    connect(select_, &QPushButton::clicked, this, [this] {
        if (openSelection_) openSelection_();
        Refresh();
    });
    connect(previous_, &QPushButton::clicked, this, [this] {
        model_.PreviousPage();
        RefreshPage();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        model_.NextPage();
        RefreshPage();
    });
    // searching_ makes the list titles reload once, on the first notification after a search
    // started here is no longer running, rather than on every notification.
    model_.SetChangeListener([this] {
        // The run refreshed the list titles; the browser shows the new rows.
        if (searching_ && !model_.running()) {
            searching_ = false;
            FillListTitles();
        }
        Refresh();
    });

    // Frame6: floats over the tab below the check box whose parameters it edits.
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Frame6"));
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setAutoFillBackground(true);
    auto* frameLayout = new QHBoxLayout(frame_);
    frameLayout->setContentsMargins(8, 6, 8, 6);
    auto* frameTitle = new QLabel(Q(model_.Text(48)), frame_);
    frameText_ = new QLineEdit(frame_);
    frameText_->setObjectName(QStringLiteral("Text7"));
    // The line edit is at least as wide as 22 digits in its own font.
    frameText_->setMinimumWidth(frameText_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000000000")));
    auto* confirm = new QPushButton(Q(model_.Text(49)), frame_);
    confirm->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(Q(model_.Text(50)), frame_);
    cancel->setObjectName(QStringLiteral("Command2"));
    for (QWidget* w : std::initializer_list<QWidget*>{frameTitle, frameText_, confirm, cancel})
        frameLayout->addWidget(w);
    // Confirming reloads the list titles before Refresh; cancelling only refreshes.
    connect(confirm, &QPushButton::clicked, this, [this] {
        model_.ConfirmClassParameters(frameText_->text().toStdString());
        frame_->hide();
        FillListTitles();
        Refresh();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        model_.CancelClassParameters();
        frame_->hide();
        Refresh();
    });
    frame_->hide();

    FillListTitles();
    Refresh();
    EnterMovesFocus(*this);
    resize(sizeHint().expandedTo(QSize(820, 500)));
}

// Adds one grid row per classification k from first to last inclusive. The check box goes in
// column 0, and column 1 holds a label that carries a link only when the classification has
// parameters. classes_ is indexed by k itself, so its slots below kFirstClassBox stay null. With
// withSpan the from/to date row follows, and a stretching row after the last keeps the rows at the
// top.
QWidget* SearchDialog::BuildClassTab(int first, int last, bool withSpan) {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (int k = first; k <= last; ++k, ++row) {
        auto* box = new QCheckBox(Q(model_.ClassCaption(k)), page);
        box->setObjectName(QStringLiteral("Check3(%1)").arg(k));
        classes_[static_cast<size_t>(k)] = box;
        // Refresh sets these boxes with their signals blocked, so toggled only arrives here from
        // the user.
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            model_.SetClassTicked(k, on);
            Refresh();
        });
        // Only classifications with parameters open the frame.
        const bool hasParams = ws_.resultLists.lists[static_cast<size_t>(k)].editedParams[0] > 0;
        auto* more = new QLabel(
            hasParams ? QStringLiteral("<a href=\"#\">%1</a>").arg(Q(model_.Text(18))) : QString(), page);
        more->setObjectName(QStringLiteral("Label16(%1)").arg(k));
        // The model enters its edit state for k first, because ShowParameterFrame reads
        // editedClass and parameterText from it.
        connect(more, &QLabel::linkActivated, this, [this, k] {
            model_.EditClassParameters(k);
            ShowParameterFrame();
        });
        grid->addWidget(box, row, 0);
        grid->addWidget(more, row, 1);
    }
    if (withSpan) {
        auto* span = new QHBoxLayout;
        span->setSpacing(8);
        from_ = new QLineEdit(Q(model_.FromText()), page);
        from_->setObjectName(QStringLiteral("Text2"));
        to_ = new QLineEdit(Q(model_.ToText()), page);
        to_->setObjectName(QStringLiteral("Text3"));
        auto* fromLabel = new QLabel(Q(model_.Text(12)), page);
        fromLabel->setBuddy(from_);
        auto* toLabel = new QLabel(Q(model_.Text(13)), page);
        toLabel->setBuddy(to_);
        span->addSpacing(22);
        span->addWidget(fromLabel);
        span->addWidget(from_);
        span->addWidget(toLabel);
        span->addWidget(to_);
        span->addStretch(1);
        for (QLineEdit* box : {from_, to_}) {
            box->setMaxLength(10);
            box->setAlignment(Qt::AlignCenter);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                               16);
        }
        // The model parses the typed text, and then the box is rewritten with the model's text, so
        // a value the model does not take is replaced on leaving.
        connect(from_, &QLineEdit::editingFinished, this, [this] {
            model_.LeaveFromText(from_->text().toStdString());
            from_->setText(Q(model_.FromText()));
        });
        connect(to_, &QLineEdit::editingFinished, this, [this] {
            model_.LeaveToText(to_->text().toStdString());
            to_->setText(Q(model_.ToText()));
        });
        grid->addLayout(span, row++, 0, 1, 2);
    }
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* SearchDialog::BuildTemplateTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    auto* frame = new QGroupBox(Q(model_.Text(19)), page);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    // Boxes fill columns of five: box n sits at row n % 5 and column n / 5, so box 7 is in row 2,
    // column 1. They are created without text, and Refresh sets each caption.
    for (int n = 0; n < kTemplateBoxCount; ++n) {
        auto* box = new QCheckBox(frame);
        box->setObjectName(QStringLiteral("Check2(%1)").arg(n));
        templates_[static_cast<size_t>(n)] = box;
        grid->addWidget(box, n % 5, n / 5);
        // Unlike toggled, clicked is emitted only for user clicks and never for the setChecked
        // calls in Refresh.
        connect(box, &QCheckBox::clicked, this, [this, n](bool on) {
            model_.SetTemplateTicked(n, on);
            Refresh();
        });
    }
    volume_ = new QCheckBox(Q(model_.Text(17)), page);
    volume_->setObjectName(QStringLiteral("Check4"));
    connect(volume_, &QCheckBox::clicked, this, [this](bool on) { model_.SetWithVolume(on); });
    layout->addWidget(frame);
    layout->addWidget(volume_);
    layout->addStretch(1);
    return page;
}

QWidget* SearchDialog::BuildResultTab() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(Q(model_.Text(20)), page);
    lists_ = new QListWidget(page);
    lists_->setObjectName(QStringLiteral("List2"));
    lists_->setUniformItemSizes(true);
    // The list is fixed at the width of fifteen copies of character 0x6A21 in its font.
    lists_->setFixedWidth(lists_->fontMetrics().horizontalAdvance(QString(15, QChar(0x6A21))));
    listLabel->setBuddy(lists_);
    left->addWidget(listLabel);
    left->addWidget(lists_, 1);
    layout->addLayout(left);

    // The page: the list's title, eight rows in columns, where the page lies in the list.
    auto* sheet = new QFrame(page);
    sheet->setObjectName(QStringLiteral("Frame5"));
    sheet->setFrameShape(QFrame::StyledPanel);
    sheet->setAutoFillBackground(true);
    sheet->setBackgroundRole(QPalette::Base);
    auto* rows = new QVBoxLayout(sheet);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(4);
    pageTitle_ = new QLabel(sheet);
    pageTitle_->setObjectName(QStringLiteral("Label6"));
    QFont bold = pageTitle_->font();
    bold.setBold(true);
    pageTitle_->setFont(bold);
    rows->addWidget(pageTitle_);
    auto* rule = new QFrame(sheet);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rows->addWidget(rule);
    const QFont rowFont = RowFont(font());
    for (int i = 0; i < kResultPageRows; ++i) {
        auto* label = new QLabel(sheet);
        // The row labels are named Label7 upwards, one per page row. Plain text keeps row content
        // from being read as rich text, and each label is at least one row-font line plus 6 pixels
        // tall.
        label->setObjectName(QStringLiteral("Label%1").arg(7 + i));
        label->setFont(rowFont);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumHeight(QFontMetrics(rowFont).height() + 6);
        rows_[static_cast<size_t>(i)] = label;
        rows->addWidget(label);
    }
    rows->addStretch(1);
    pageInfo_ = new QLabel(sheet);
    pageInfo_->setObjectName(QStringLiteral("Label15"));
    pageInfo_->setAlignment(Qt::AlignRight);
    pageInfo_->setForegroundRole(QPalette::PlaceholderText);
    rows->addWidget(pageInfo_);
    // The page is at least 60 digits of the row font wide, so the columns of a row fit.
    sheet->setMinimumWidth(QFontMetrics(rowFont).horizontalAdvance(QString(60, QLatin1Char('0'))));
    layout->addWidget(sheet, 1);

    // FillListTitles blocks lists_ signals, so only the user's choice of list reaches
    // ChooseResultList here.
    connect(lists_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.ChooseResultList(row);
        RefreshPage();
    });
    return page;
}

QWidget* SearchDialog::BuildNotesTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    for (int i = 0; i < 4; ++i) {
        auto* note = new QLabel(Q(model_.Text(21 + i)), page);
        note->setObjectName(QStringLiteral("Label39(%1)").arg(i));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addStretch(1);
    return page;
}

// searching_ is set before model_.Search because the model may call the change listener during
// that call, and the listener acts on the flag. If the search is no longer running when Search
// returns and the listener has not already shown the lists, they are filled here.
void SearchDialog::Search() {
    searching_ = true;
    model_.Search();
    if (searching_ && !model_.running()) {
        searching_ = false;
        FillListTitles();
    }
    Refresh();
}

void SearchDialog::FillListTitles() {
    // Blocking keeps clear, addItem and setCurrentRow from emitting currentRowChanged and calling
    // ChooseResultList.
    const QSignalBlocker block(lists_);
    const auto titles = model_.ListTitles();
    // A different count rebuilds the list; the same count only renames the items in place.
    if (lists_->count() != static_cast<int>(titles.size())) {
        lists_->clear();
        for (const std::string& title : titles) lists_->addItem(Q(title));
    } else {
        for (int row = 0; row < lists_->count(); ++row)
            lists_->item(row)->setText(Q(titles[static_cast<size_t>(row)]));
    }
    lists_->setCurrentRow(model_.browsedRow());
    RefreshPage();
}

// Frame6 "修改参数" just below check box k, its right edge at label k's.
void SearchDialog::ShowParameterFrame() {
    // A negative editedClass means no classification is being edited, so the frame is hidden
    // instead of placed.
    const int k = model_.editedClass();
    if (k < 0) {
        frame_->hide();
        return;
    }
    frameText_->setText(Q(model_.parameterText()));
    frame_->adjustSize();
    QWidget* box = classes_[static_cast<size_t>(k)];
    QWidget* more = findChild<QLabel*>(QStringLiteral("Label16(%1)").arg(k));
    const QPoint below = box->mapTo(this, QPoint(0, box->height() + 5));
    // The frame's right edge goes to the right edge of label k; without that label the frame
    // starts at the box's left edge. The left edge is clamped at 0: with the label ending at x
    // 600, a 250-pixel frame starts at 350 and a 700-pixel one at 0.
    const int right = more != nullptr ? more->mapTo(this, QPoint(more->width(), 0)).x() : below.x() + frame_->width();
    frame_->move(std::max(0, right - frame_->width()), below.y());
    frame_->show();
    frame_->raise();
    frameText_->setFocus();
    Refresh();
}

// Every widget is rewritten from the model on each call, with signals blocked wherever the write
// would otherwise report itself as a user action.
void SearchDialog::Refresh() {
    if (tabs_->currentIndex() != model_.tab()) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(model_.tab());
    }
    const bool idle = model_.controlsEnabled();
    tabs_->setEnabled(model_.tabsEnabled());
    // The frame closes here when the model has left its edit state by some other path.
    if (model_.editedClass() < 0 && frame_->isVisible()) frame_->hide();
    search_->setEnabled(model_.searchEnabled());
    stop_->setEnabled(model_.stopEnabled());
    select_->setEnabled(idle);
    close_->setEnabled(idle);
    for (int n = 0; n < kTemplateBoxCount; ++n) {
        QCheckBox* box = templates_[static_cast<size_t>(n)];
        const QSignalBlocker block(box);
        box->setText(Q(model_.TemplateCaption(n)));
        box->setEnabled(model_.TemplateEnabled(n));
        box->setChecked(model_.TemplateTicked(n));
        // A template being searched is drawn in kSearchingStyle's colour; the others get no style
        // sheet.
        box->setStyleSheet(model_.TemplateSearching(n) ? kSearchingStyle : QString());
    }
    for (int k = kFirstClassBox; k <= kLastClassBox; ++k) {
        QCheckBox* box = classes_[static_cast<size_t>(k)];
        const QSignalBlocker block(box);
        box->setText(Q(model_.ClassCaption(k)));
        box->setEnabled(model_.ClassEnabled(k));
        box->setChecked(model_.ClassTicked(k));
    }
    {
        const QSignalBlocker block(volume_);
        volume_->setChecked(model_.withVolume());
    }
    for (int i = 0; i < 2; ++i) periods_[static_cast<size_t>(i)]->setText(Q(model_.PeriodText(i)));
    status_->setText(Q(model_.status()));
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
    RefreshPage();
}

void SearchDialog::RefreshPage() {
    previous_->setVisible(model_.pageButtonsVisible());
    next_->setVisible(model_.pageButtonsVisible());
    previous_->setEnabled(model_.previousEnabled());
    next_->setEnabled(model_.nextEnabled());
    const auto& rows = model_.PageRows();
    for (int i = 0; i < kResultPageRows; ++i)
        rows_[static_cast<size_t>(i)]->setText(Q(rows[static_cast<size_t>(i)]));
    const int row = model_.browsedRow();
    const auto titles = model_.ListTitles();
    pageTitle_->setText(row < 0 ? QString() : Q(titles[static_cast<size_t>(row)]));
    // The model counts rows by slot, which lies kFirstBrowsedSlot above the list row. With no
    // browsed row the count is 0.
    const int count = row < 0 ? 0 : model_.RowCount(row + kFirstBrowsedSlot);
    // The footer reads first-last / count, one-based. With 20 rows, a page starting at 16 and
    // eight rows a page, it shows 17-20 / 20. An empty list shows nothing.
    pageInfo_->setText(count == 0 ? QString()
                                  : QStringLiteral("%1-%2 / %3")
                                        .arg(model_.pageStart() + 1)
                                        .arg(std::min(count, model_.pageStart() + kResultPageRows))
                                        .arg(count));
}

void SearchDialog::done(int result) {
    // Every way out comes here (the close box through reject). While a run is active the
    // window stays and the run stops.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
