/*
 * Builds the two-list template dialog over a TemplateManagerModel, which holds every entry,
 * selection and enabled state. Each list gets a frame with a list widget and Show, Store and
 * Delete buttons; each user action goes to the model first, and the widgets are then brought up to
 * date from it. FillLists rebuilds both lists from the model with signals blocked, and Refresh
 * sets every button's enabled state. Show actions hand the ChartHost to the model and accept the
 * dialog only when the model reports success.
 */
#include "app/wexchart/template_manager_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"

namespace wex {

// chart_ is held by reference and used by the show handlers, so the ChartHost must outlive the
// dialog.
TemplateManagerDialog::TemplateManagerDialog(Workspace& ws, ChartHost& chart, QWidget* parent)
    : QDialog(parent), chart_(chart), model_(ws) {
    setObjectName(QStringLiteral("gform4"));
    const TextTables& t = ws.texts;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    // list indexes every per-list array and sets the frame title: list 0 takes dialog text 1, list
    // 1 takes text 2. The three buttons share texts 4 to 6 in both frames.
    for (int list = 0; list < 2; ++list) {
        const auto i = static_cast<size_t>(list);
        auto* frame = new QGroupBox(Q(t.Dialog(1 + list)), this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(list + 1));
        auto* rows = new QListWidget(frame);
        rows->setObjectName(list == 0 ? QStringLiteral("List11") : QStringLiteral("List12"));
        rows->setUniformItemSizes(true);
        // The minimum width fits 46 copies of one wide character in the list's own font.
        rows->setMinimumWidth(rows->fontMetrics().horizontalAdvance(QString(46, QChar(0x6A21))));
        // Ten rows: the user list whole, the condition-set list scrolled.
        rows->setFixedHeight(rows->fontMetrics().height() * 10 + 14);
        lists_[i] = rows;

        store_[i] = new QPushButton(Q(t.Dialog(4)), frame);
        store_[i]->setObjectName(QStringLiteral("Command19(%1)").arg(list));
        delete_[i] = new QPushButton(Q(t.Dialog(5)), frame);
        delete_[i]->setObjectName(QStringLiteral("Command20(%1)").arg(list));
        show_[i] = new QPushButton(Q(t.Dialog(6)), frame);
        show_[i]->setObjectName(QStringLiteral("Command21(%1)").arg(list));
        auto* buttons = new QVBoxLayout;
        // The buttons stack as Show, Store, Delete, whatever order they were created in.
        // autoDefault is off so that a focused button does not become the dialog's default for
        // Enter, which EnterMovesFocus handles.
        for (QPushButton* b : {show_[i], store_[i], delete_[i]}) {
            b->setAutoDefault(false);
            b->setMinimumWidth(104);
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        auto* row = new QHBoxLayout(frame);
        row->setSpacing(12);
        row->addWidget(rows, 1);
        row->addLayout(buttons);
        layout->addWidget(frame);

        // During a user click, r is the new row, or -1 when the list has no current row. The model
        // takes it as given and the buttons are refreshed.
        connect(rows, &QListWidget::currentRowChanged, this, [this, list](int r) {
            model_.ClickRow(list, r);
            Refresh();
        });
        // A double-click shows that row directly. The dialog closes only when ShowRow returns
        // true.
        connect(rows, &QListWidget::itemDoubleClicked, this,
                [this, list, rows](QListWidgetItem* item) {
                    if (model_.ShowRow(list, rows->row(item), chart_)) accept();
                });
        connect(show_[i], &QPushButton::clicked, this, [this, list] {
            if (model_.Show(list, chart_)) accept();
        });
        // Store and Delete handlers are connected only for the user list. After either one,
        // FillLists rebuilds both lists, because the entries and their existence marks may have
        // changed.
        if (list == TemplateManagerModel::kUserList) {
            connect(store_[i], &QPushButton::clicked, this, [this] {
                model_.Store();
                FillLists();
            });
            connect(delete_[i], &QPushButton::clicked, this, [this] {
                model_.Delete();
                FillLists();
            });
        }
    }

    auto* hint = new QLabel(Q(t.Dialog(8)), this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    // The placeholder-text role gives the hint the palette's muted colour.
    hint->setForegroundRole(QPalette::PlaceholderText);
    auto* close = new QPushButton(Q(t.Dialog(7)), this);
    close->setObjectName(QStringLiteral("Command18"));
    close->setAutoDefault(false);
    close->setMinimumWidth(104);
    // Closing accepts, the same result as a successful show.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(hint, 1);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    // This must run after every button exists, because Refresh enables or disables all six.
    FillLists();
    EnterMovesFocus(*this);
    // The lists have fixed heights and minimum widths, so the size hint taken after filling fixes
    // the dialog for good.
    setFixedSize(sizeHint());
}

// Rebuilds both lists from the model's entries and selected rows, then refreshes the buttons once.
void TemplateManagerDialog::FillLists() {
    for (int list = 0; list < 2; ++list) {
        QListWidget* rows = lists_[static_cast<size_t>(list)];
        // Without the blocker, clear and setCurrentRow would emit currentRowChanged. ClickRow
        // would then write -1 and the restored row back into the model while it is only being
        // displayed.
        const QSignalBlocker block(rows);
        rows->clear();
        const auto& entries = model_.Entries(list);
        for (size_t r = 0; r < entries.size(); ++r) {
            auto* item = new QListWidgetItem(Q(entries[r]), rows);
            // Undefined slots recede; the templates stand out.
            if (!model_.Exists(list, static_cast<int>(r)))
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
        // The row comes from the model. A value of -1 leaves the list with no current row.
        rows->setCurrentRow(model_.SelectedRow(list));
    }
    // Signals were blocked while filling, so the buttons are refreshed here explicitly.
    Refresh();
}

// Copies the model's Store, Delete and Show enabled flags onto both lists' buttons.
void TemplateManagerDialog::Refresh() {
    for (int list = 0; list < 2; ++list) {
        const auto i = static_cast<size_t>(list);
        store_[i]->setEnabled(model_.StoreEnabled(list));
        delete_[i]->setEnabled(model_.DeleteEnabled(list));
        show_[i]->setEnabled(model_.ShowEnabled(list));
    }
}

}  // namespace wex
