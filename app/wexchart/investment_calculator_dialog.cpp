/*
 * Lays out the investment calculator's ten boxes as label-over-box pairs in two columns and passes
 * their texts to an InvestmentCalculator. Compute copies the four input boxes into the model and
 * computes. Refresh then rewrites all ten boxes and the message from the model. Clear resets the
 * model and refreshes the same way. What the boxes show always comes from the model's texts, so
 * typed text is replaced by the model's own text on each Refresh.
 */
#include "app/wexchart/investment_calculator_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Box Text7(12 + k) and the label entry above it, in the form's order: inputs in the left
// column, results in the right.
struct BoxPlace {
    // One of the box constants; boxes_ holds ten and is indexed by box - kBuyPrice, and TakeTexts
    // and Refresh walk every value from kBuyPrice to kProfitRate, so the ten constants are taken
    // as consecutive.
    int box;
    int label;  // Label1 index = its dialog text entry, but 0 takes entry 10
    // A pair row: each one takes two grid rows, the label above its box.
    int row;
    int column;
};
// Each box appears once, so the constructor fills every slot of boxes_ before Refresh reads them.
constexpr BoxPlace kPlaces[] = {
    {kBuyPrice, 0, 0, 0},   {kQuantity, 1, 1, 0},  {kSellPrice, 2, 2, 0},  {kRate, 5, 3, 0},
    {kBreakEven, 3, 4, 0},  {kInvested, 6, 0, 1},  {kCommissions, 4, 1, 1}, {kAfterSale, 7, 2, 1},
    {kProfit, 8, 3, 1},     {kProfitRate, 9, 4, 1},
};

// The four boxes the user types into; the other six are results, made read-only and never passed
// to SetText.
bool IsInput(int box) {
    return box == kBuyPrice || box == kQuantity || box == kSellPrice || box == kRate;
}

}  // namespace

InvestmentCalculatorDialog::InvestmentCalculatorDialog(const Workspace& ws, QWidget* parent)
    : QDialog(parent), model_(ws) {
    setObjectName(QStringLiteral("gform14"));
    const TextTables& t = ws.texts;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(4);
    for (const BoxPlace& place : kPlaces) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text7(%1)").arg(place.box));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for ten digits, a point and two decimals, plus 16 pixels of padding.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000.00")) + 16);
        // Results can be copied but are not typed into.
        box->setReadOnly(!IsInput(place.box));
        auto* label = new QLabel(Q(t.Dialog(CalculatorLabelEntry(place.label))), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(place.label));
        // Through the buddy link, a mnemonic in the label's text moves focus to its box.
        label->setBuddy(box);
        // Each pair takes grid rows 2·row and 2·row + 1; kRate, at row 3, puts its label on grid
        // row 6 and its box on row 7.
        grid->addWidget(label, place.row * 2, place.column);
        grid->addWidget(box, place.row * 2 + 1, place.column);
        boxes_[static_cast<size_t>(place.box - kBuyPrice)] = box;
    }

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    // Shown in red and only when the model has a message, as Refresh hides it when the message is
    // empty.
    message_->setStyleSheet(QStringLiteral("color: #b00020"));

    auto* compute = new QPushButton(Q(t.Dialog(12)), this);
    compute->setObjectName(QStringLiteral("Command3"));
    connect(compute, &QPushButton::clicked, this, [this] {
        // The typed inputs are copied first, so Compute sees them and not the values from the last
        // run.
        TakeTexts();
        model_.Compute();
        Refresh();
    });
    auto* clear = new QPushButton(Q(t.Dialog(11)), this);
    clear->setObjectName(QStringLiteral("Command1"));
    connect(clear, &QPushButton::clicked, this, [this] {
        model_.Clear();
        Refresh();
    });
    auto* close = new QPushButton(Q(t.Dialog(13)), this);
    close->setObjectName(QStringLiteral("Command4"));
    // Close accepts the dialog; nothing is read from the boxes on the way out.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {compute, clear, close}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addLayout(grid);
    layout->addWidget(message_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    EnterMovesFocus(*this);
    Refresh();
}

void InvestmentCalculatorDialog::TakeTexts() {
    // Only the four input boxes are read; result boxes are skipped.
    for (int box = kBuyPrice; box <= kProfitRate; ++box) {
        if (IsInput(box)) model_.SetText(box, boxes_[static_cast<size_t>(box - kBuyPrice)]->text().toStdString());
    }
}

void InvestmentCalculatorDialog::Refresh() {
    for (int box = kBuyPrice; box <= kProfitRate; ++box)
        boxes_[static_cast<size_t>(box - kBuyPrice)]->setText(Q(model_.Text(box)));
    message_->setText(Q(model_.message()));
    // An empty message hides the label, so it takes no room under the grid.
    message_->setVisible(!model_.message().empty());
}

}  // namespace wex
