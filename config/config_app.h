// The configuration tool's application object: runs the dialog once, then the program ends.
#pragma once

#include <QApplication>

namespace lanivox {

class ConfigApp : public QApplication {
  Q_OBJECT

 public:
  ConfigApp(int& argc, char** argv);

  // Runs the dialog modally to its end. The dialog's result does not matter to anyone (lanesim
  // only waits for the process to end), so the return value, the exit status, is always 0.
  int run();
};

}  // namespace lanivox
