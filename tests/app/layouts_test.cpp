// The half-window layouts, the chart copies and the custom-size dialog, driven like a user on a
// copy of the shipped program directory; pictures of the results go to the look directory.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/wexchart/chart_widget.h"
#include "app/wexchart/side_panel.h"
#include "app_fixture.h"
#include "ui/window_layout.h"

namespace wex::test {

namespace {

constexpr int kPx = ChartWidget::kTwipsPerPixel;

}  // namespace

class LayoutsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;

    MainWindow& Window() { return *app_->window; }
    const QImage& Image() { return Window().chart()->image(); }
    const ViewState& View() { return app_->ws.view; }
    QColor Background() {
        const Rgb c = app_->ws.colors[ColorScheme::backgroundColor];
        return QColor(c.r, c.g, c.b);
    }
    // Every pixel of the rectangle in one colour.
    bool AllOf(const QImage& image, const QRect& rect, QColor color) {
        const QRgb want = color.rgb();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (image.pixel(x, y) != want) return false;
            }
        }
        return true;
    }
    QString Out(const QString& name) const { return LookPicture(name); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Window().chart(), key, modifiers);
        QCoreApplication::processEvents();
    }

  private slots:
    void initTestCase() { UseProgramLook(); }

    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
    }

    void cleanup() { app_.reset(); }

    // Ctrl+L / Ctrl+U: the chart in one half, the other half cleared; Ctrl+R / Ctrl+D copies
    // the chart there pixel for pixel, and the copy stays while the next security is drawn.
    void halfLayoutsAndCopies() {
        const struct {
            Qt::Key layoutKey, copyKey;
            const char* item;
            const char* picture;
        } cases[] = {{Qt::Key_L, Qt::Key_R, "hfscreen", "layout_left_copy.png"},
                     {Qt::Key_U, Qt::Key_D, "hfscreen1", "layout_upper_copy.png"}};
        for (const auto& c : cases) {
            Key(Qt::Key_A, Qt::ControlModifier);
            Key(c.layoutKey, Qt::ControlModifier);
            QVERIFY2(Window().Action(c.item)->isChecked(), c.item);
            const bool right = c.layoutKey == Qt::Key_L;
            // Where the canvas drew the edges (a half need not end on a whole pixel).
            const int chartRight = TwipsToPixels(View().chartRight, kPx);
            const int chartBottom = TwipsToPixels(View().chartBottom, kPx);
            const int frameRight = TwipsToPixels(View().frameRight, kPx);
            const int frameBottom = TwipsToPixels(View().frameBottom, kPx);
            // The other half, inside the window frame's outline.
            const QRect other =
                right ? QRect(QPoint(chartRight + 1, 1), QPoint(frameRight - 1, frameBottom - 1))
                      : QRect(QPoint(1, chartBottom + 1), QPoint(frameRight - 1, frameBottom - 1));
            QVERIFY2(AllOf(Image(), other, Background()), c.item);

            const ChartCopy copy =
                right ? ChartCopyRight(View(), kPx, kPx) : ChartCopyDown(View(), kPx, kPx);
            const QRect source(copy.source.left, copy.source.top, copy.source.width,
                               copy.source.height);
            const QRect target =
                QRect(QPoint(copy.toX, copy.toY), source.size()).intersected(Image().rect());
            QVERIFY(!target.isEmpty());
            // The rectangles may share their edge row: the copy is of the chart as it was, as the
            // user saw it (titles and lines over it).
            const QImage chart =
                Window().chart()->grab(source).toImage().convertToFormat(Image().format());
            Key(c.copyKey, Qt::ControlModifier);
            const QImage copied = Image().copy(target);
            QCOMPARE(copied, chart.copy(0, 0, target.width(), target.height()));
            QVERIFY2(!AllOf(Image(), target, Background()), c.item);

            // Page Down: the next security in the first half; the copy stays as it was.
            const int position = app_->ws.securities.position;
            Key(Qt::Key_PageDown);
            QVERIFY2(app_->ws.securities.position != position, c.item);
            QVERIFY2(Image().copy(source) != chart, c.item);
            // The chart's own rectangle may reach into the copy's first row, and every draw
            // frames the window again; the rest stays.
            const QPoint insideFrame(frameRight - 1, frameBottom - 1);
            const QRect beyond = right ? QRect(QPoint(chartRight + 1, 0), insideFrame)
                                       : QRect(QPoint(0, chartBottom + 1), insideFrame);
            const QRect kept = target.intersected(beyond);
            QVERIFY(kept.height() >= target.height() - 2 && kept.width() >= target.width() - 2);
            QCOMPARE(Image().copy(kept), copied.copy(kept.translated(-target.topLeft())));
            QVERIFY(Window().grab().save(Out(QString::fromLatin1(c.picture))));
        }
    }

    // In the full window the copy lands beyond the chart's right edge: under the docked side
    // panel, or past the window's edge without it. Nothing visible changes.
    void fullWindowCopyChangesNothing() {
        QVERIFY(Window().Action("allscreen")->isChecked());
        QVERIFY(!Window().Action("zuoyi")->isEnabled());
        for (const bool docked : {true, false}) {
            if (!docked) Window().Action("jldk")->trigger();
            QCOMPARE(Window().sidePanel()->isVisible(), docked);
            const int visibleWidth = docked ? Window().sidePanel()->x() : Image().width();
            const QImage before = Image().copy(0, 0, visibleWidth, Image().height());
            Window().Apply(Window().model().CopyChartRight());
            QCOMPARE(Image().copy(0, 0, visibleWidth, Image().height()), before);
        }
    }

    // gform9: a typed width below the minimum is raised, Enter moves on, the arrows step,
    // Command3 goes back to the full size; closing gives the chart the chosen size.
    void customSizeDialog() {
        const int frameWidth = View().frameRight / kPx;
        const int frameHeight = View().frameBottom / kPx;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || dialog->objectName() != QLatin1String("gform9")) {
                if (dialog != nullptr) dialog->close();
                return;
            }
            seen = true;
            // Whatever fails below, the dialog closes and the item returns.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> closer(
                dialog, [](QWidget* d) { d->close(); });
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* width = dialog->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
            auto* height = dialog->findChild<QLineEdit*>(QStringLiteral("Text1(1)"));
            QVERIFY(width != nullptr && height != nullptr);
            QCOMPARE(width->text(), QString::number(frameWidth));
            QCOMPARE(height->text(), QString::number(frameHeight));
            width->setFocus();
            width->selectAll();
            QTest::keyClicks(width, QStringLiteral("1 00"));
            QTest::keyClick(width, Qt::Key_Return);
            QCOMPARE(width->text(), QString::number(std::min(400, frameWidth)));
            QVERIFY(height->hasFocus());

            auto* down = dialog->findChild<QWidget*>(QStringLiteral("UpDown1(1)"))
                             ->findChild<QToolButton*>(QStringLiteral("Down"));
            QTest::mouseClick(down, Qt::LeftButton);
            QCOMPARE(height->text(), QString::number(frameHeight - 10));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command3")),
                              Qt::LeftButton);
            QCOMPARE(width->text(), QString::number(frameWidth));
            QCOMPARE(height->text(), QString::number(frameHeight));

            width->setFocus();
            width->selectAll();
            QTest::keyClicks(width, QStringLiteral("800"));
            QTest::keyClick(width, Qt::Key_Return);
            height->selectAll();
            QTest::keyClicks(height, QStringLiteral("500"));
            QVERIFY(dialog->grab().save(Out(QStringLiteral("gform9_800.png"))));
            // Closing takes the box still being edited.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")),
                              Qt::LeftButton);
        });
        Window().Action("dx400")->trigger();
        QVERIFY(seen);
        QVERIFY(Window().Action("dx400")->isChecked());
        QVERIFY(!Window().Action("allscreen")->isChecked());
        QCOMPARE(View().chartRight, 800 * kPx);
        QCOMPARE(View().chartBottom, 500 * kPx);
        // Outside the chosen rectangle the window is cleared.
        QVERIFY(AllOf(Image(), QRect(QPoint(802, 1), QPoint(View().frameRight / kPx - 1, 498)),
                      Background()));
        QVERIFY(Window().grab().save(Out(QStringLiteral("layout_custom_800x500.png"))));
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::LayoutsTest)
#include "layouts_test.moc"
