#pragma once
// An install of WexNet's window on a thread of its own. Its reports reach the window as queued
// signals, so the window's thread only shows them and stays free to paint, move and resize.
#include <QThread>
#include <atomic>
#include <cstdint>
#include <exception>

#include "installer/wexnet_model.h"

namespace wex::app {

class InstallThread : public QThread {
    Q_OBJECT

  public:
    InstallThread(installer::InstallJob job, QObject* parent);

    // The latest progress (done, total); takes the pending progressChanged with it.
    std::pair<int, int> TakeProgress();
    // Once the thread has finished: what the install did. Rethrows what it threw.
    installer::InstallSummary Summary();

  signals:
    void statusChanged(const QString& text);
    // A newer progress waits in TakeProgress. Not sent again until it is taken: an install
    // reports every security, far more often than a window can repaint.
    void progressChanged();

  protected:
    void run() override;

  private:
    const installer::InstallJob job_;
    std::atomic<uint64_t> progress_{0};  // done in the high half, total in the low
    std::atomic<bool> progressPending_{false};
    installer::InstallSummary summary_;
    std::exception_ptr failure_;
};

}  // namespace wex::app
