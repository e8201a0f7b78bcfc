#pragma once
// wexform8, the About box: the program's title and version.
#include <QDialog>

namespace wex {

struct Workspace;

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 108) must be loaded.
    AboutDialog(const Workspace& ws, QWidget* parent);

    static QString Version();
};

}  // namespace wex
