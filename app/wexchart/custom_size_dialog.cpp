/*
 * A dialog for the chart rectangle's width and height: two text boxes with arrow columns edit a
 * CustomSizeModel, and a preview paints the chosen rectangle inside a scaled copy of the frame.
 * Every edit path changes the model first and then calls Refresh. The paths are leaving a box,
 * clicking an arrow and pressing the full-size button. Refresh rewrites the boxes from the model's
 * text and repaints the preview. TakeTexts hands any unread box text to the model before a spin
 * and before the dialog closes, so the model's reading of typed text always wins. The preview
 * reads the dialog's own model by reference on every paint.
 */
#include "app/wexchart/custom_size_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"

namespace wex {

namespace {

constexpr int kPreviewSize = 240;  // pixels, the longer side

// UpDown1: an up and a down arrow beside a number box, repeating while held.
class SpinArrows : public QWidget {
  public:
    SpinArrows(std::function<void(int)> step, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Each column has an up arrow that calls step(1) and a down arrow that calls step(-1).
        // Auto-repeat keeps emitting clicked while an arrow is held. NoFocus leaves the keyboard
        // focus in the number box.
        for (const int direction : {1, -1}) {
            auto* arrow = new QToolButton(this);
            arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
            arrow->setObjectName(direction > 0 ? QStringLiteral("Up") : QStringLiteral("Down"));
            arrow->setAutoRepeat(true);
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setFixedSize(18, 12);
            column->addWidget(arrow);
            connect(arrow, &QToolButton::clicked, this, [step, direction] { step(direction); });
        }
    }
};

// ctdx: the frame in small, the chosen chart rectangle at its top-left corner.
class SizePreview : public QWidget {
  public:
    SizePreview(const CustomSizeModel& model, QWidget* parent) : QWidget(parent), model_(model) {
        // Clamping to 1 keeps the division below from dividing by zero when a maximum is zero or
        // negative.
        const int w = std::max(1, model.Maximum(CustomSizeModel::kWidth));
        const int h = std::max(1, model.Maximum(CustomSizeModel::kHeight));
        // The box keeps the frame's proportions within a square of kPreviewSize.
        const int longer = std::max(w, h);
        // For a 1600 × 900 frame: longer = 1600, boxWidth = 240 and boxHeight = 240·900/1600 =
        // 135, so the widget is 242 × 137 with its 1-pixel border. The quarter minimum keeps a
        // thin side visible: 2000 × 100 gives 12, raised to 60.
        const int boxWidth = std::max(kPreviewSize / 4, kPreviewSize * w / longer);
        const int boxHeight = std::max(kPreviewSize / 4, kPreviewSize * h / longer);
        setFixedSize(boxWidth + 2, boxHeight + 2);
    }

  protected:
    // The outer pixel ring is the border and the inner box stands for the whole frame. The model
    // scales the chosen size into the box's pixels, and the rectangle is anchored at the box's
    // top-left. The centred label shows the model's values, not the scaled pixel sizes.
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        const QRect box = rect().adjusted(1, 1, -1, -1);
        p.fillRect(rect(), QColor(0x60, 0x66, 0x70));
        p.fillRect(box, QColor(0x12, 0x18, 0x24));
        const PixelRect chosen = model_.Preview(box.width(), box.height());
        const QRect chart(box.left(), box.top(), chosen.width, chosen.height);
        p.fillRect(chart, QColor(0x2a, 0x4f, 0x86));
        p.setPen(QColor(0x9c, 0xc4, 0xff));
        // The outline is shrunk by one pixel so the pen's extra row and column stay inside the
        // filled rectangle.
        p.drawRect(chart.adjusted(0, 0, -1, -1));
        p.setPen(QColor(0xe8, 0xee, 0xf6));
        p.drawText(chart, Qt::AlignCenter,
                   QStringLiteral("%1 × %2")
                       .arg(model_.Value(CustomSizeModel::kWidth))
                       .arg(model_.Value(CustomSizeModel::kHeight)));
    }

  private:
    const CustomSizeModel& model_;
};

}  // namespace

CustomSizeDialog::CustomSizeDialog(const Workspace& ws, QWidget* parent)
    : QDialog(parent), model_(ws) {
    setObjectName(QStringLiteral("gform9"));
    const TextTables& t = ws.texts;

    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(8);
    sizes->setVerticalSpacing(10);
    // Index i is both the grid row and the index passed to the model's Minimum, Maximum, Text,
    // TextLeft and Spin.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for six digits plus 16 pixels of padding.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
        box->setToolTip(QStringLiteral("%1 - %2").arg(model_.Minimum(i)).arg(model_.Maximum(i)));
        // editingFinished fires on Enter or when the box loses focus. The model reads the text,
        // and Refresh then replaces it with the model's own text for that value.
        connect(box, &QLineEdit::editingFinished, this, [this, i] {
            model_.TextLeft(i, texts_[static_cast<size_t>(i)]->text().toStdString());
            Refresh();
        });
        texts_[static_cast<size_t>(i)] = box;
        auto* arrows = new SpinArrows(
            [this, i](int direction) {
                // A value typed but not yet left becomes the starting point of the step instead of
                // being lost.
                TakeTexts();
                model_.Spin(i, direction);
                Refresh();
            },
            this);
        arrows->setObjectName(QStringLiteral("UpDown1(%1)").arg(i));
        auto* label = new QLabel(Q(t.Dialog(1 + i)), this);
        label->setBuddy(box);
        sizes->addWidget(label, i, 0);
        sizes->addWidget(box, i, 1);
        sizes->addWidget(arrows, i, 2);
    }
    sizes->setRowStretch(2, 1);

    preview_ = new SizePreview(model_, this);
    preview_->setObjectName(QStringLiteral("ctdx"));
    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addLayout(sizes);
    top->addWidget(preview_, 0, Qt::AlignTop);

    auto* full = new QPushButton(Q(t.Dialog(3)), this);
    full->setObjectName(QStringLiteral("Command3"));
    connect(full, &QPushButton::clicked, this, [this] {
        model_.FullSize();
        Refresh();
    });
    auto* close = new QPushButton(Q(t.Dialog(4)), this);
    close->setObjectName(QStringLiteral("Command2"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {full, close}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setTabOrder(texts_[0], texts_[1]);
    setTabOrder(texts_[1], full);
    setTabOrder(full, close);
    // Refresh fills the boxes before the size hint is taken. EnterMovesFocus runs after every
    // child exists, because it only filters the widgets present when it is called.
    Refresh();
    EnterMovesFocus(*this);
    setFixedSize(sizeHint());
}

void CustomSizeDialog::Refresh() {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = texts_[static_cast<size_t>(i)];
        const QString text = Q(model_.Text(i));
        // Only a differing text is set, so an unchanged box keeps its cursor and selection.
        if (box->text() != text) box->setText(text);
    }
    preview_->update();
}

void CustomSizeDialog::TakeTexts() {
    // A box still being edited counts as left.
    for (int i = 0; i < 2; ++i) {
        const QString text = texts_[static_cast<size_t>(i)]->text();
        // Only a box whose text differs from the model's is handed over, so untouched boxes are
        // not read again.
        if (text != Q(model_.Text(i))) model_.TextLeft(i, text.toStdString());
    }
}

// accept, reject and the close box all end here, so a value still being typed reaches the model
// before the main window reads it.
void CustomSizeDialog::done(int result) {
    TakeTexts();
    QDialog::done(result);
}

}  // namespace wex
