/*
 * Builds the installer window and binds its controls to a WexNetModel. The tree's current
 * directory is passed to the model, and the model's file list fills the list widget. The file
 * selection goes back to the model. Install starts an InstallThread built from BeginInstall, whose
 * status, progress and finished signals arrive queued on the window's thread. After each change,
 * Refresh copies the model's state into the controls. Close requests go through the model's
 * RequestClose.
 */
#include "wexnet/wexnet_window.h"

#include <QCloseEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "wexnet/install_thread.h"

namespace wex::app {

namespace {
// Converts UTF-8 text from the model into a QString.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
}  // namespace

WexNet1::WexNet1(const std::string& installDir, const QString& startDir, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      model_(installDir) {
    setObjectName("WexNet1");
    setWindowTitle(installer::texts::kCaption);

    // Dir1: directories only, as a tree from the root.
    directories_ = new QFileSystemModel(this);
    // Lists directories and drives, with no files and no "." or ".." entries.
    directories_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    directories_->setRootPath("/");
    dir1_ = new QTreeView(this);
    dir1_->setObjectName("Dir1");
    dir1_->setModel(directories_);
    // Column 0 holds the name. Every later column is hidden.
    for (int column = 1; column < directories_->columnCount(); ++column) dir1_->hideColumn(column);
    dir1_->header()->hide();
    dir1_->setMinimumSize(280, 320);

    file1_ = new QListWidget(this);
    file1_->setObjectName("File1");
    file1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    file1_->setMinimumSize(240, 320);

    command1_ = new QPushButton(installer::texts::kInstallButton, this);
    command1_->setObjectName("Command1");
    command3_ = new QPushButton(installer::texts::kExitButton, this);
    command3_->setObjectName("Command3");
    label1_ = new QLabel(installer::texts::kDataSource, this);
    label1_->setObjectName("Label1");
    label2_ = new QLabel(installer::texts::kStatusIdle, this);
    label2_->setObjectName("Label2");
    label2_->setWordWrap(true);
    label2_->setFrameShape(QFrame::StyledPanel);
    label2_->setMinimumHeight(40);
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName("ProgressBar1");

    auto* lists = new QHBoxLayout;
    lists->addWidget(dir1_, 3);
    lists->addWidget(file1_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(label1_, 1);
    buttons->addWidget(command1_);
    buttons->addWidget(command3_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(label2_);
    layout->addWidget(progressBar1_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DirectoryChanged(); });
    connect(file1_, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(command1_, &QPushButton::clicked, this, [this] { InstallClicked(); });
    connect(command3_, &QPushButton::clicked, this, [this] { close(); });

    // The connections above are already made, so setting the current index sends currentChanged
    // and DirectoryChanged fills the file list. An index that is not valid leaves the tree with no
    // current directory.
    const QModelIndex start = directories_->index(startDir);
    if (start.isValid()) {
        dir1_->setCurrentIndex(start);
        dir1_->scrollTo(start);
    }
    // The tree fills and sorts in the background: bring the current directory into view a
    // moment after the directories above it are listed.
    auto* scroll = new QTimer(this);
    scroll->setSingleShot(true);
    scroll->setInterval(100);
    connect(scroll, &QTimer::timeout, this, [this] {
        dir1_->scrollTo(dir1_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(directories_, &QFileSystemModel::directoryLoaded, this,
            [this, scroll](const QString& path) {
                // Only a loaded directory whose path prefixes the current one restarts the timer.
                // A burst of such loads therefore ends in one scroll, 100 ms after the last.
                if (directories_->filePath(dir1_->currentIndex()).startsWith(path)) scroll->start();
            });
    // Shows the model's initial state even when no start directory was found.
    Refresh();
}

void WexNet1::DirectoryChanged() {
    // An index that is not valid yields an empty path, which is passed on as is.
    model_.SetDirectory(directories_->filePath(dir1_->currentIndex()).toStdString());
    // Selection changes caused by refilling are not reported to SelectionChanged.
    const QSignalBlocker quiet(file1_);
    file1_->clear();
    for (const std::string& name : model_.files()) file1_->addItem(Text(name));
    Refresh();
}

void WexNet1::SelectionChanged() {
    std::vector<int> rows;
    // Rows are passed in the order the selection model gives them, which need not be sorted.
    for (const QModelIndex& index : file1_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    model_.SetSelection(std::move(rows));
    Refresh();
}

void WexNet1::InstallClicked() {
    // A second click while an install runs is ignored.
    if (install_ != nullptr) return;
    // The window is the thread's parent, so the thread is destroyed with the window unless
    // deleteLater releases it first.
    install_ = new InstallThread(model_.BeginInstall(), this);
    connect(
        install_, &InstallThread::statusChanged, this,
        [this](const QString& text) {
            model_.ShowStatus(text.toStdString());
            Refresh();
        },
        Qt::QueuedConnection);
    connect(
        install_, &InstallThread::progressChanged, this,
        [this] {
            // Returns when a progress signal is delivered after InstallFinished has already
            // released the thread.
            if (install_ == nullptr) return;
            const auto [done, total] = install_->TakeProgress();
            model_.ShowProgress(done, total);
            Refresh();
        },
        Qt::QueuedConnection);
    // Queued after the thread's last report.
    connect(
        install_, &QThread::finished, this, [this] { InstallFinished(); }, Qt::QueuedConnection);
    // The controls show the model's state after BeginInstall before the thread starts reporting.
    Refresh();
    install_->start();
}

void WexNet1::InstallFinished() {
    // install_ is cleared first, so the progress handler and the destructor no longer see a
    // running install.
    InstallThread* done = std::exchange(install_, nullptr);
    // deleteLater acts only once control is back in the event loop, so Summary can still be called
    // on the thread below. Summary rethrows any exception the install threw.
    done->deleteLater();
    model_.FinishInstall(done->Summary());
    Refresh();
    // A close that was requested during the install takes effect here, once the model reports it.
    if (model_.closeAfterInstall()) close();
}

// When the window is destroyed while an install runs, the model is asked to close and the thread
// is waited for, because the thread's run uses this object's connections.
WexNet1::~WexNet1() {
    if (install_ != nullptr) {
        model_.RequestClose();
        install_->wait();
    }
}

void WexNet1::closeEvent(QCloseEvent* event) {
    // The model decides. When it refuses, the event is ignored and the window stays open.
    if (model_.RequestClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void WexNet1::Refresh() {
    // Disabling the window disables every child control as well.
    setEnabled(model_.windowEnabled());
    command1_->setEnabled(model_.installEnabled());
    label2_->setText(Text(model_.status()));
    // The maximum is set before the value, so the old maximum cannot clamp the new value.
    progressBar1_->setMaximum(model_.progressMax());
    progressBar1_->setValue(model_.progress());
}

}  // namespace wex::app
