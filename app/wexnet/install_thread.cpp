/*
 * Runs one install job on the worker thread and forwards its status text as a signal. Progress is
 * packed into one atomic word, and a pending flag queues at most one progressChanged until
 * TakeProgress is called. The job's summary, or the exception it threw, is kept for Summary.
 */
#include "wexnet/install_thread.h"

#include <utility>

namespace wex::app {

InstallThread::InstallThread(installer::InstallJob job, QObject* parent)
    : QThread(parent), job_(std::move(job)) {}

std::pair<int, int> InstallThread::TakeProgress() {
    // Cleared before the read: a report stored after it sends the signal again.
    progressPending_ = false;
    // The high 32 bits hold done and the low 32 bits hold total.
    const uint64_t packed = progress_.load();
    return {static_cast<int>(static_cast<uint32_t>(packed >> 32)),
            static_cast<int>(static_cast<uint32_t>(packed))};
}

installer::InstallSummary InstallThread::Summary() {
    // wait blocks until run has returned, so summary_ and failure_ are complete before they are
    // read.
    wait();
    if (failure_) std::rethrow_exception(failure_);
    return summary_;
}

void InstallThread::run() {
    installer::InstallListener listener;
    listener.status = [this](const std::string& text) {
        emit statusChanged(QString::fromStdString(text));
    };
    listener.waiting = listener.status;
    listener.progress = [this](int done, int total) {
        // Worked example: done 3 and total 4000 are stored as (3 << 32) | 4000.
        progress_ = (uint64_t{static_cast<uint32_t>(done)} << 32) | static_cast<uint32_t>(total);
        // exchange returns the old flag, so a signal is sent only when none was already pending.
        if (!progressPending_.exchange(true)) emit progressChanged();
    };
    try {
        summary_ = installer::RunInstallJob(job_, listener);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

}  // namespace wex::app
