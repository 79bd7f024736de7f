// config: the display configuration dialog. Writes KTZ.cfg in the current folder on OK.
#include <QtGlobal>

#include <cstring>

#include "config/command_line.h"
#include "config/config_app.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Without XDG_RUNTIME_DIR (a root shell, a session without a login manager) Qt falls back to a
// folder of its own in /tmp and says so on every start; nothing here uses that folder.
void quietAboutRuntimeDir(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = lanivox::checkConfigCommandLine(argc, argv)) return *status;
  qtHandler = qInstallMessageHandler(quietAboutRuntimeDir);
  lanivox::ConfigApp app(argc, argv);
  return app.run();
}
