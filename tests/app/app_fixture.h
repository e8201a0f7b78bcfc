#pragma once
// The shipped program directory copied into a temporary directory (the market data linked, not
// copied), an initialised engine on it and the main window over it.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wexchart/chart_widget.h"
#include "app/wexchart/main_window.h"
#include "app/wexchart/qt_user_interface.h"
#include "session/startup.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex::test {

// The shipped program directory, laid out by the build.
inline const char* ShippedProgramDir() {
    return WEX_SHIPPED_HOME;
}

// Copies the runtime files; the market data stays where it is, linked. The working directories
// (result lists, favourites ...) are copied: a test that writes them must not change what the
// next test starts from.
inline void CopyProgramDir(const std::string& to) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(ShippedProgramDir())) {
        const fs::path target = fs::path(to) / entry.path().filename();
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name == "data" || name == "stk")) {
            fs::create_directory_symlink(entry.path(), target);
        } else if (entry.is_directory()) {
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        } else if (entry.is_regular_file() &&
                   (entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none) {
            fs::copy_file(entry.path(), target);
        }
    }
}

// Where the tests leave their pictures for people to look at.
// Pictures taken on a scaled screen go to a folder of their own, e.g. look/scale2.
inline QString LookPicture(const QString& name) {
    QString dir = QStringLiteral(WEX_LOOK_DIR);
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    if (!scale.isEmpty()) dir += QStringLiteral("/scale") + scale;
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// The look of the real program: its style and font.
inline void UseProgramLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(9);
    QApplication::setFont(font);
}

// Types a date range into Text3 and Text4 as a user leaving the boxes would, then reloads the
// chart through the day-data item.
inline void LoadRange(MainWindow& window, const QString& from, const QString& to) {
    for (const auto& [name, text] : {std::pair{"Text3", from}, std::pair{"Text4", to}}) {
        auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(name));
        box->setText(text);
        emit box->editingFinished();
    }
    window.Action("toption3")->trigger();
}

struct AppFixture {
    TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
    std::unique_ptr<MainWindow> window;

    // False when the engine could not start on the copy.
    bool Start() {
        CopyProgramDir(dir.path());
        ws.ui = &ui;
        if (!InitialiseEngine(ws, dir.path())) return false;
        window = std::make_unique<MainWindow>(ws);
        return true;
    }

    // Started, shown at a common screen size, the keyboard on the chart.
    bool StartShown(int width = 1366, int height = 768) {
        if (!Start()) return false;
        window->resize(width, height);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return false;
        window->chart()->setFocus();
        return true;
    }
};

// Runs go on their own thread as in the program, while the window's events run (a stop button
// acts during a run); messages and questions are recorded, and questions answered with `answer`.
// Reports from the run's thread come a few milliseconds apart, so that a run of the small demo
// market lasts long enough for a test to act while it goes on, even on a busy machine.
class EventsUi : public QtUserInterface {
  public:
    void Post(std::function<void()> f) override {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) QThread::msleep(3);
        QtUserInterface::Post(std::move(f));
    }
    std::vector<std::string> texts;
    std::vector<std::string> questions;
    bool answer = true;
    void ShowMessage(const std::string& text, const std::string& /*title*/,
                     MessageKind /*kind*/) override {
        texts.push_back(text);
    }
    bool AskOkCancel(const std::string& text, const std::string& /*title*/,
                     bool /*defaultCancel*/) override {
        questions.push_back(text);
        return answer;
    }
};

// Triggers menu item `item`; when it opens a modal T named `name`, runs `work` on it, then closes
// whatever is modal. False when no such dialog opened.
template <typename T>
bool WithMenuDialog(QObject* context, MainWindow& window, const char* item, const char* name,
                    const std::function<void(T&)>& work) {
    bool seen = false;
    QTimer::singleShot(0, context, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->objectName() == QLatin1String(name)) {
            seen = true;
            work(*dialog);
        }
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    window.Action(item)->trigger();
    return seen;
}

}  // namespace wex::test
