// Wexchart: the start routine. Engine first (paths, texts, configuration, securities), then the
// splash until a click or a key, then the main window filling the screen.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <exception>

#include "app/common/guarded_application.h"
#include "app/wexchart/about_dialog.h"
#include "app/wexchart/artwork.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/main_window.h"
#include "app/wexchart/qt_user_interface.h"
#include "app/wexchart/splash_window.h"
#include "core/app_paths.h"
#include "session/startup.h"
#include "session/workspace.h"

namespace {

// Builds the application, starts the engine and runs the event loop; it returns 1, before any
// window shows, when InitialiseEngine fails.
int StartProgram(int argc, char** argv) {
    wex::GuardedApplication app(argc, argv);
    // Style and font are set application-wide before any widget exists, so every window picks them
    // up.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(9);
    QApplication::setFont(font);
    QApplication::setWindowIcon(wex::ProgramIcon());

    wex::Workspace ws;
    wex::QtUserInterface ui;
    // The engine reports through this interface; ui lives in this frame, and window, declared
    // after it, is destroyed before it.
    ws.ui = &ui;
    const wex::ProgramDirChoice home = wex::LocateProgramDir(argv[0]);
    if (!wex::InitialiseEngine(ws, home.dir)) return 1;
    QApplication::setApplicationName(wex::Q(ws.programTitle));
    // The warning about the program folder waits until the engine has loaded the texts it uses.
    if (!home.error.empty()) {
        ui.ShowMessage(ws.texts.Message(80) + "\n" + home.error, ws.texts.Message(2),
                       wex::MessageKind::Warning);
    }

    wex::SplashWindow splash({wex::Q(ws.programTitle), wex::Q(ws.texts.Caption(158)),
                              wex::Q(ws.texts.Caption(160)) + wex::AboutDialog::Version(),
                              wex::Q(ws.texts.Caption(159))});
    splash.ShowAndWait();
    // The wait cursor is set only when no override cursor is active yet, and restored once the
    // main window is shown.
    if (QApplication::overrideCursor() == nullptr) QApplication::setOverrideCursor(Qt::WaitCursor);

    wex::MainWindow window(ws);
    ui.SetParent(&window);
    // Both sinks are set only after the window exists, as they call into it by reference.
    ui.SetStatusSink([&window](const std::string& text) { window.SetStatusText(wex::Q(text)); });
    ui.SetProgressSink([&window](int done, int total) { window.SetProgress(done, total); });
    window.showMaximized();
    splash.hide();
    QApplication::restoreOverrideCursor();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // StartProgram runs inside GuardedApplication::Run, and its result becomes the exit code.
    return wex::GuardedApplication::Run([&] { return StartProgram(argc, argv); });
}
