#pragma once
// The programs' QApplication: no exception ever leaves an event handler or main. An unexpected
// one is reported on stderr and in a box, and the program ends without saving anything, so
// state left half-changed never reaches the user's files.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <iostream>

namespace wex {

class GuardedApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            Fail(e.what());
        } catch (...) {
            Fail(nullptr);
        }
        return false;
    }

    // A program's main: runs start, and reports an exception that reaches it.
    template <class Start>
    static int Run(Start&& start) {
        try {
            return start();
        } catch (const std::exception& e) {
            return Report(e.what());
        } catch (...) {
            return Report(nullptr);
        }
    }

    // What a program's main does with an exception that reached it.
    static int Report(const char* what) {
        const QString text = what != nullptr ? QString::fromLocal8Bit(what) : QStringLiteral("?");
        std::cerr << QCoreApplication::applicationName().toStdString() << ": " << text.toStdString()
                  << '\n';
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
            QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
        return 1;
    }

  private:
    void Fail(const char* what) {
        if (failed_) return;  // one report, even when the box's own events fail again
        failed_ = true;
        Report(what);
        QCoreApplication::exit(1);
    }

    bool failed_ = false;
};

}  // namespace wex
