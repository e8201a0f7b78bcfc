#pragma once
// WexNet1: the installer's one window. Binds a directory tree, the file list, the buttons, the
// status label and the progress bar to the engine's WexNetModel. The install runs on a thread
// of its own; closing the window during it stops it, and the window closes once it has ended.
#include <QWidget>
#include <string>

#include "installer/wexnet_model.h"

class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace wex::app {

class InstallThread;

class WexNet1 : public QWidget {
    Q_OBJECT

  public:
    // `installDir`: where the data goes; `startDir`: the directory shown first.
    WexNet1(const std::string& installDir, const QString& startDir, QWidget* parent = nullptr);
    // Stops an install still under way and waits for it.
    ~WexNet1() override;

    const installer::WexNetModel& model() const { return model_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void DirectoryChanged();  // Dir1
    void SelectionChanged();  // File1
    void InstallClicked();    // Command1
    void InstallFinished();
    // Shows the model's state in the controls.
    void Refresh();

    installer::WexNetModel model_;
    QFileSystemModel* directories_ = nullptr;
    QTreeView* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    InstallThread* install_ = nullptr;  // while an install runs
};

}  // namespace wex::app
