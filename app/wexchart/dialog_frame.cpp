/*
 * Helpers shared by the main window's dialogs: window caption and icon, buttons, progress bars,
 * the run footer, and Enter moving the focus. EnterMovesFocus installs one EnterFilter on every
 * focusable child. The filter turns Return and Enter into a move to the next focusable widget in
 * the focus chain. PlainCaption strips mnemonic markers from menu captions for use as titles.
 */
#include "app/wexchart/dialog_frame.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QRegularExpression>

#include "app/wexchart/artwork.h"

namespace wex {

namespace {

class EnterFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true consumes the key, so neither the widget nor the dialog's default-button
    // handling sees it. Other events pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Buttons keep Enter: it presses them.
        if (widget == nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr) return false;
        // The walk skips NoFocus widgets and stops if it wraps back to the starting widget. With
        // only one focusable widget, Enter is swallowed and the focus stays put.
        QWidget* next = widget->nextInFocusChain();
        while (next != nullptr && next != widget && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        // Leaving the box first lets it finish its editing (date normalising and the like).
        if (next != nullptr && next != widget) next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

}  // namespace

QProgressBar* MakeRunProgress(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setFormat(QStringLiteral("%v / %m"));
    return bar;
}

// With done = 3 and total = 10, the bar shows "3 / 10" through the "%v / %m" format. A total of
// zero or less gives the range 0..1 at 0 with the text hidden.
void ShowRunProgress(QProgressBar& bar, int done, int total) {
    const bool counting = total > 0;
    bar.setRange(0, counting ? total : 1);
    bar.setValue(counting ? done : 0);
    bar.setTextVisible(counting);
}

// The two period labels sit in rows 0 and 1 of the left column. The status label and progress bar
// sit in the right column, which takes all extra width.
RunFooter MakeRunFooter(QWidget* parent, const std::array<QString, 2>& periodNames,
                        const QString& statusName) {
    RunFooter f;
    f.frame = new QFrame(parent);
    f.frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(f.frame);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(16);
    for (size_t i = 0; i < 2; ++i) {
        f.periods[i] = new QLabel(f.frame);
        f.periods[i]->setObjectName(periodNames[i]);
        grid->addWidget(f.periods[i], static_cast<int>(i), 0);
    }
    f.status = new QLabel(f.frame);
    f.status->setObjectName(statusName);
    f.status->setMinimumWidth(260);
    f.progress = MakeRunProgress(f.frame);
    grid->addWidget(f.status, 0, 1);
    grid->addWidget(f.progress, 1, 1);
    grid->setColumnStretch(1, 1);
    return f;
}

void PrepareDialog(QDialog& dialog, const std::string& caption) {
    dialog.setWindowTitle(PlainCaption(caption));
    dialog.setWindowIcon(ProgramIcon());
}

// The filter is parented to the dialog and deleted with it. Widgets created after this call get no
// filter.
void EnterMovesFocus(QDialog& dialog) {
    auto* filter = new EnterFilter(&dialog);
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(filter);
    }
}

// "系统(&Y)" loses "(&Y)" and becomes "系统". "&SAR" becomes "SAR". "A&&B" has its "&&" held as \x01
// while single ampersands are removed, then restored, giving "A&B".
QString PlainCaption(const std::string& caption) {
    QString text = Q(caption);
    // "系统(&Y)" loses "(&Y)", "&SAR" its marker; "&&" is a real ampersand.
    static const QRegularExpression accelerator(QStringLiteral("\\(&[^)]\\)"));
    text.remove(accelerator);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

QPushButton* DialogButton(const std::string& caption, const QString& name, QWidget* parent,
                          int minimumWidth) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // Zero or a negative width leaves Qt's own minimum in place.
    if (minimumWidth > 0) b->setMinimumWidth(minimumWidth);
    return b;
}

}  // namespace wex
