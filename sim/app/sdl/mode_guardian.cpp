#include "sim/app/sdl/mode_guardian.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace lanivox {
namespace {

struct SavedCrtc {
  RRCrtc crtc = 0;
  int x = 0;
  int y = 0;
  RRMode mode = 0;
  Rotation rotation = RR_Rotate_0;
  std::vector<RROutput> outputs;
};

struct SavedScreen {
  int width = 0;
  int height = 0;
  int widthMm = 0;
  int heightMm = 0;
  std::vector<SavedCrtc> crtcs;
};

SavedScreen saveScreen(Display* display, Window root) {
  SavedScreen saved;
  const int screen = DefaultScreen(display);
  saved.width = DisplayWidth(display, screen);
  saved.height = DisplayHeight(display, screen);
  saved.widthMm = DisplayWidthMM(display, screen);
  saved.heightMm = DisplayHeightMM(display, screen);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (!resources) return saved;
  for (int i = 0; i < resources->ncrtc; ++i) {
    XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
    if (!info) continue;
    saved.crtcs.push_back({resources->crtcs[i], info->x, info->y, info->mode, info->rotation,
                           std::vector<RROutput>(info->outputs, info->outputs + info->noutput)});
    XRRFreeCrtcInfo(info);
  }
  XRRFreeScreenResources(resources);
  return saved;
}

// The root window's size now; the connection's own figures date from when it was opened.
void currentScreenSize(Display* display, Window root, int& width, int& height) {
  Window unusedRoot = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  XGetGeometry(display, root, &unusedRoot, &x, &y, &w, &h, &border, &depth);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

// Errors are reported on stderr and otherwise ignored: restore whatever can be restored.
int reportXError(Display* display, XErrorEvent* error) {
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "lanesim mode guardian: %s\n", text);
  return 0;
}

void restoreScreen(Display* display, Window root, SavedScreen& saved) {
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (!resources) return;
  // A CRTC may only be set within the screen, so grow the screen first if it was shrunk.
  int width = 0, height = 0;
  currentScreenSize(display, root, width, height);
  if (width < saved.width || height < saved.height) {
    XRRSetScreenSize(display, root, saved.width > width ? saved.width : width,
                     saved.height > height ? saved.height : height, saved.widthMm, saved.heightMm);
  }
  for (SavedCrtc& crtc : saved.crtcs) {
    XRRCrtcInfo* now = XRRGetCrtcInfo(display, resources, crtc.crtc);
    const bool same = now && now->mode == crtc.mode && now->x == crtc.x && now->y == crtc.y &&
                      now->rotation == crtc.rotation;
    if (now) XRRFreeCrtcInfo(now);
    if (same) continue;
    XRRSetCrtcConfig(display, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode, crtc.rotation,
                     crtc.outputs.data(), static_cast<int>(crtc.outputs.size()));
  }
  currentScreenSize(display, root, width, height);
  if (width != saved.width || height != saved.height) {
    XRRSetScreenSize(display, root, saved.width, saved.height, saved.widthMm, saved.heightMm);
  }
  XRRFreeScreenResources(resources);
  XSync(display, False);
}

[[noreturn]] void guard(int readEnd) {
  // Ctrl+C or a kill of the whole process group must not take the guardian before lanesim.
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
  }

  XSetErrorHandler(reportXError);
  Display* display = XOpenDisplay(nullptr);
  int eventBase = 0;
  int errorBase = 0;
  const bool randr = display && XRRQueryExtension(display, &eventBase, &errorBase);
  SavedScreen saved;
  if (randr) saved = saveScreen(display, DefaultRootWindow(display));

  // Nothing is ever written: the read returns when the last write end closes.
  char byte = 0;
  for (;;) {
    const ssize_t n = read(readEnd, &byte, 1);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;
  }
  if (randr) restoreScreen(display, DefaultRootWindow(display), saved);
  _exit(0);
}

// Moves `fd` to a descriptor above 2 when it is one of them (kept close-on-exec); false when no
// descriptor is free.
bool aboveStandardStreams(int& fd) {
  if (fd > STDERR_FILENO) return true;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) return false;
  close(fd);
  fd = moved;
  return true;
}

}  // namespace

void startModeGuardian() {
  int ends[2];
  // Close-on-exec keeps the write end out of the config tool, which must not hold it open.
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  // Above the standard streams, which the guardian points at /dev/null.
  if (!aboveStandardStreams(ends[0]) || !aboveStandardStreams(ends[1])) {
    close(ends[0]);
    close(ends[1]);
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[1]);
    guard(ends[0]);
  }
  close(ends[0]);
  if (pid < 0) close(ends[1]);
  // The write end stays open, unused, until this process ends.
}

}  // namespace lanivox
