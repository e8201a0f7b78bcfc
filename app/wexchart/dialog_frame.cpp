#include "app/wexchart/dialog_frame.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QRegularExpression>

#include "app/wexchart/artwork.h"

namespace wex {

namespace {

class EnterFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Buttons keep Enter: it presses them.
        if (widget == nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr) return false;
        QWidget* next = widget->nextInFocusChain();
        while (next != nullptr && next != widget && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        // Leaving the box first lets it finish its editing (date normalising and the like).
        if (next != nullptr && next != widget) next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

}  // namespace

void PrepareDialog(QDialog& dialog, const std::string& caption) {
    dialog.setWindowTitle(PlainCaption(caption));
    dialog.setWindowIcon(ProgramIcon());
}

void EnterMovesFocus(QDialog& dialog) {
    auto* filter = new EnterFilter(&dialog);
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(filter);
    }
}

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

}  // namespace wex
