/*
 * Builds the About box: a fixed-size dialog with a painted candle tile on the left and, beside it,
 * a column of labels for the program title, a description, the version, the toolkit version and
 * the directory holding the user's state. Under these sit a rule and one button that accepts. All
 * texts but the title come from the workspace's dialog text table by index. The version is
 * compiled in through the WEX_VERSION macro. The description's measured width decides both its
 * word wrap and a minimum width, and the dialog's fixed size is then taken from the layout's size
 * hint.
 */
#include "app/wexchart/about_dialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/wexchart/artwork.h"
#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"

namespace wex {

namespace {

// The candle motif on a dark tile, beside the texts.
class MotifTile : public QWidget {
  public:
    // The tile is a fixed 132-pixel square, so the layout never stretches it and the motif insets
    // in paintEvent always map to the same drawing area.
    explicit MotifTile(QWidget* parent) : QWidget(parent) { setFixedSize(132, 132); }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient tile(QPointF(0, 0), QPointF(0, height()));
        tile.setColorAt(0, QColor(0x1c, 0x2c, 0x4a));
        tile.setColorAt(1, QColor(0x0b, 0x13, 0x24));
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        // The half-pixel inset keeps the antialiased edge of the rounded tile inside the widget
        // instead of clipping it at the border.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // The motif area is inset 12 pixels at the sides, 16 at the top and 12 at the bottom. On
        // the 132 tile that is a 108 by 104 area holding 12 candles at full opacity.
        PaintCandleMotif(p, QRectF(rect()).adjusted(12, 16, -12, -12), 12, 1.0);
    }
};

}  // namespace

QString AboutDialog::Version() {
    // WEX_VERSION must expand to a string literal at build time, because QStringLiteral accepts
    // only a literal.
    return QStringLiteral(WEX_VERSION);
}

AboutDialog::AboutDialog(const Workspace& ws, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wexform8"));
    const TextTables& t = ws.texts;

    auto* title = new QLabel(Q(ws.programTitle), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    // This doubles whatever size the label's default font has, so a 9 pt default gives an 18 pt
    // bold title.
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    title->setFont(big);

    auto* description = new QLabel(Q(t.Dialog(2)), this);
    description->setObjectName(QStringLiteral("Label2"));
    // One line where it fits a reasonable box, wrapped otherwise.
    const int oneLine = description->fontMetrics().horizontalAdvance(description->text());
    // The text is measured once in the label's own font. A 600-pixel description wraps, and a
    // 400-pixel one stays on one line.
    description->setWordWrap(oneLine > 520);

    auto* version = new QLabel(Q(t.Dialog(1)) + QLatin1Char(' ') + Version(), this);
    version->setObjectName(QStringLiteral("Label3"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* toolkit =
        new QLabel(Q(t.Dialog(4)) + QLatin1Char(' ') + QString::fromLatin1(qVersion()), this);
    toolkit->setObjectName(QStringLiteral("Label4"));
    toolkit->setEnabled(false);

    // Which directory holds the user's state: the installed program keeps it per user.
    auto* home = new QLabel(Q(t.Dialog(5)) + QLatin1Char(' ') + Q(ws.paths.programDir), this);
    home->setObjectName(QStringLiteral("Label5"));
    // The path is selectable so the user can copy it, even though the label is greyed out by being
    // disabled.
    home->setTextInteractionFlags(Qt::TextSelectableByMouse);
    home->setEnabled(false);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(title);
    texts->addWidget(description);
    texts->addSpacing(10);
    texts->addWidget(version);
    texts->addWidget(toolkit);
    texts->addWidget(home);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(new MotifTile(this), 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(Q(t.Dialog(3)), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setMinimumWidth(96);
    // The only button accepts the dialog. It is also the default button, so Enter closes the box.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // This matches the wrap test above. A wrapping label would otherwise report a narrow size
    // hint, so it gets a 420-pixel floor before the dialog's size is fixed.
    if (oneLine > 520) description->setMinimumWidth(420);
    // The size is fixed, so the box cannot be resized, and it is at least 460 pixels wide. A 400
    // by 250 hint becomes 460 by 250, and a 500 by 250 hint is kept as it is.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

}  // namespace wex
