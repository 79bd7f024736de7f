#include "config/config_app.h"

#include "config/config_dialog.h"

namespace lanivox {

ConfigApp::ConfigApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("config"));
}

int ConfigApp::run() {
  // No parent: the dialog is a window of its own, with its own task bar entry.
  ConfigDialog dialog;
  setWindowIcon(dialog.windowIcon());
  dialog.exec();
  // No event loop follows: the dialog was the whole program.
  return 0;
}

}  // namespace lanivox
