// config: the display configuration dialog. Writes KTZ.cfg in the current folder on OK.
#include "config/config_app.h"

int main(int argc, char** argv) {
  lanivox::ConfigApp app(argc, argv);
  return app.run();
}
