/*
 * Puts up modal message boxes, forwards status text and progress to sinks, and runs background
 * work on QThreads. Work reaches the GUI side through context_: Post queues a call on it, and each
 * task's finish handler is connected to it. tasks_ holds the threads still running. WaitForTasks
 * blocks on all of them and replaces context_, so queued calls and finish handlers aimed at the
 * old context are dropped.
 */
#include "app/wexchart/qt_user_interface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace wex {

namespace {

// Information, and any kind not listed, falls through to the Information icon.
QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

void QtUserInterface::ShowMessage(const std::string& text, const std::string& title,
                                  MessageKind kind) {
    // A box during a wait cursor would show the hourglass over its button.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors stack, so this arrow covers the wait cursor and the restore after exec
    // brings the wait cursor back.
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(IconOf(kind), QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
    if (busy) QApplication::restoreOverrideCursor();
}

bool QtUserInterface::AskOkCancel(const std::string& text, const std::string& title,
                                  bool defaultCancel) {
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(defaultCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // Only Ok counts as yes, so Esc or closing the box returns false.
    const bool ok = box.exec() == QMessageBox::Ok;
    if (busy) QApplication::restoreOverrideCursor();
    return ok;
}

void QtUserInterface::SetStatus(const std::string& text) {
    // With no sink set, the text is dropped.
    if (statusSink_) statusSink_(text);
}

void QtUserInterface::Progress(int done, int total) {
    if (progressSink_) progressSink_(done, total);
}

QtUserInterface::QtUserInterface() = default;

QtUserInterface::~QtUserInterface() {
    // Waiting here keeps any task thread from outliving this object.
    WaitForTasks();
}

void QtUserInterface::StartTask(std::function<void()> work, std::function<void()> done) {
    QThread* thread = QThread::create(std::move(work));
    tasks_.insert(thread);
    // Emitted on the task's thread after everything it posted: `done` comes after its reports.
    QObject::connect(thread, &QThread::finished, context_.get(),
                     [this, thread, done = std::move(done)] {
                         // Runs in context_'s thread, where it removes the finished thread and
                         // deletes it later.
                         tasks_.erase(thread);
                         thread->deleteLater();
                         if (done) done();
                     });
    thread->start();
}

void QtUserInterface::Post(std::function<void()> f) {
    // Queued, so f never runs inside Post itself.
    QMetaObject::invokeMethod(context_.get(), std::move(f), Qt::QueuedConnection);
}

void QtUserInterface::WaitForTasks() {
    if (tasks_.empty()) return;
    for (QThread* thread : tasks_) {
        // The threads are deleted here, so their queued finish handlers must not run; replacing
        // context_ below discards them.
        thread->wait();
        delete thread;
    }
    tasks_.clear();
    // What the finished tasks queued goes with the old context.
    context_ = std::make_unique<QObject>();
}

// Calls must pair: each true pushes a wait cursor that one false pops.
void QtUserInterface::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace wex
