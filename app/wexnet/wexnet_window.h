#pragma once
// WexNet1: the installer's one window. Binds a directory tree, the file list, the buttons, the
// status label and the progress bar to the engine's WexNetModel.
#include <QElapsedTimer>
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

class WexNet1 : public QWidget {
    Q_OBJECT

  public:
    // `installDir`: where the data goes; `startDir`: the directory shown first.
    WexNet1(const std::string& installDir, const QString& startDir, QWidget* parent = nullptr);

    const installer::WexNetModel& model() const { return model_; }

  private:
    void DirectoryChanged();  // Dir1
    void SelectionChanged();  // File1
    void InstallClicked();    // Command1
    // Shows the model's state in the controls; `processEvents` lets the window repaint during
    // an install (at most every 50 ms).
    void Refresh(bool processEvents);

    installer::WexNetModel model_;
    QFileSystemModel* directories_ = nullptr;
    QTreeView* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QElapsedTimer sinceEvents_;
};

}  // namespace wex::app
