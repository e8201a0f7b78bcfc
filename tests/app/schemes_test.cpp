// Colour schemes and background pictures in the main window, on a copy of the shipped program
// directory with its four pictures.
#include <QAction>
#include <QPainter>
#include <QTest>
#include <filesystem>

#include "app/wexchart/chart_widget.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "qtcanvas/qt_canvas.h"
#include "session/config_colors.h"

namespace wex::test {

namespace {

// Builds an opaque Qt colour from a scheme colour. The helpers below compare only the low 24 bits,
// so alpha never decides a match.
QRgb ToQRgb(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

// Share of the image's pixels in this colour.
double ShareOf(const QImage& image, QRgb colour) {
    // Each scan line is read as 32-bit pixels, so the image must be in a 32-bit format. Example:
    // 100 matching pixels in a 200 by 100 image give 0.005.
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return static_cast<double>(count) / (static_cast<double>(image.width()) * image.height());
}

// Of the pixels the chart drew on the plain background, the share that `other` shows alike.
double DrawnAlike(const QImage& plain, const QImage& other, QRgb background) {
    // Only pixels that differ from the background in `plain` are counted. Example: 1000 drawn
    // pixels, 850 of them the same in `other`, give 0.85. If `plain` is all background, the result
    // is 0 rather than a division by zero.
    qint64 drawn = 0;
    qint64 alike = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb p = plain.pixel(x, y) & 0xFFFFFF;
            if (p == (background & 0xFFFFFF)) continue;
            ++drawn;
            alike += (other.pixel(x, y) & 0xFFFFFF) == p;
        }
    }
    return drawn == 0 ? 0.0 : static_cast<double>(alike) / static_cast<double>(drawn);
}

}  // namespace

// Each test gets a fresh fixture and starts from menu item 0, so scheme choices never carry over
// from one test to the next.
class SchemesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;

    MainWindow& Window() { return *app_->window; }
    // The copy detaches the snapshot, so later redraws of the chart cannot change an image already
    // taken.
    QImage ChartImage() { return Window().chart()->image().copy(); }
    // Triggers scheme item `item` from the menu. Processing events afterwards lets the repaint
    // land before the next ChartImage call reads the chart.
    void Choose(int item) {
        QAction* action = Window().Action("ps001(" + std::to_string(item) + ")");
        QVERIFY(action != nullptr);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCoreApplication::processEvents();
    }

  private slots:
    void initTestCase() { UseProgramLook(); }

    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
        Choose(0);  // the black scheme, no picture
    }

    void cleanup() { app_.reset(); }

    void pictureOneShowsBehindTheChartAndGoesAgain() {
        // The plain chart is mostly background: more than half of its pixels have the scheme's
        // background colour.
        const QRgb background = ToQRgb(app_->ws.colors[ColorScheme::backgroundColor]);
        const QImage plain = ChartImage();
        QVERIFY(ShareOf(plain, background) > 0.5);

        // With picture 4, under 2% of pixels may keep the background colour. More than 80% of the
        // pixels drawn on the plain chart must still match, so the chart is still drawn on top of
        // the picture.
        Choose(4);
        QVERIFY(Window().Action("ps001(4)")->isChecked());
        const QImage pictured = ChartImage();
        QCOMPARE(pictured.size(), plain.size());
        // The picture fills the background; the chart stays drawn over it.
        QVERIFY(ShareOf(pictured, background) < 0.02);
        QVERIFY(DrawnAlike(plain, pictured, background) > 0.8);

        // The choice is kept: the next start shows the picture at once.
        {
            // A second workspace and window are built on the same program directory, so the
            // checked item can only come from the stored choice. The scope destroys them before
            // the first window is used again.
            Workspace ws;
            RecordingUserInterface ui;
            ws.ui = &ui;
            QVERIFY(InitialiseEngine(ws, app_->dir.path()));
            const MainWindow again(ws);
            QVERIFY(again.Action("ps001(4)")->isChecked());
            QVERIFY(ShareOf(again.chart()->image(), background) < 0.02);
        }

        // Choosing the checked item again switches it off and falls back to item 0. The image must
        // then equal the plain one pixel for pixel.
        Choose(4);
        QVERIFY(!Window().Action("ps001(4)")->isChecked());
        QVERIFY(Window().Action("ps001(0)")->isChecked());
        QCOMPARE(ChartImage(), plain);
    }

    void aPictureThatCannotBeReadLeavesThePlainBackground_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("not a picture") << false;
        QTest::newRow("missing") << true;
    }

    void aPictureThatCannotBeReadLeavesThePlainBackground() {
        QFETCH(bool, missing);
        const QImage plain = ChartImage();
        // Item 4's picture is either deleted or overwritten with 5000 copies of one byte, which is
        // not an image. In both cases choosing it must leave the chart unchanged.
        const std::string file = BackgroundPictureFile(app_->ws, 4);
        QVERIFY(!file.empty());
        if (missing) {
            QVERIFY(std::filesystem::remove(file));
        } else {
            WriteFileAtomic(file, std::string(5000, '\x5A'));
        }
        Choose(4);
        QCOMPARE(ChartImage(), plain);
    }

    // A cleared rectangle shows its part of the picture and leaves everything around it.
    void clearRectangleShowsThePicturePart_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture") << QStringLiteral("bg_paper.jpg") << true;
        QTest::newRow("none") << QString() << false;
        QTest::newRow("not a file") << QStringLiteral("no_such.jpg") << false;
    }

    void clearRectangleShowsThePicturePart() {
        QFETCH(QString, picture);
        QFETCH(bool, shown);
        // An empty name gives an empty path, which means no picture at all.
        const std::string file =
            picture.isEmpty() ? std::string() : app_->dir.path() + picture.toStdString();
        const QRgb outside = qRgb(255, 0, 255);
        const Rgb plain{255, 255, 255};
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(outside);
        {
            QPainter painter(&image);
            // Canvas coordinates here are 15 units per pixel. The cleared span 20*15 to 59*15 by
            // 10*15 to 39*15 lands on pixels 20 to 59 and 10 to 39, which is the 40 by 30 box
            // below.
            QtCanvas canvas(painter, 15, 15);
            canvas.SetBackgroundPicture(file);
            canvas.ClearRectangle(20 * 15, 10 * 15, 59 * 15, 39 * 15, plain);
        }
        const QRect box(20, 10, 40, 30);
        const QImage inside = image.copy(box);
        // If the picture loads, less than 1% of the box stays white. If it does not load (no name,
        // or a missing file), the box is filled entirely with the plain colour.
        QCOMPARE(ShareOf(inside, ToQRgb(plain)) < 0.01, shown);
        QCOMPARE(ShareOf(inside, ToQRgb(plain)) == 1.0, !shown);
        // Around the box, nothing changed.
        QImage around = image;
        // Painting the box magenta on a copy hides the cleared area. Any pixel outside the box
        // that the canvas touched then shows up as not magenta.
        QPainter(&around).fillRect(box, QColor(outside));
        QCOMPARE(ShareOf(around, outside), 1.0);
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::SchemesTest)
#include "schemes_test.moc"
