// WexNet: installs downloaded ".STK" after-hours files into the day files of the program
// directory ($WEXCHART_HOME, the executable's directory, or the per-user copy of an installed one).
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <exception>

#include "common/guarded_application.h"
#include "core/app_paths.h"
#include "wexnet/wexnet_window.h"

namespace {

int StartProgram(int argc, char** argv) {
    wex::GuardedApplication app(argc, argv);
    std::string home = wex::FindProgramDir(argc > 0 ? argv[0] : nullptr);
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    wex::app::WexNet1 window(home, QDir::currentPath());
    window.show();
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    return wex::GuardedApplication::Run([&] { return StartProgram(argc, argv); });
}
