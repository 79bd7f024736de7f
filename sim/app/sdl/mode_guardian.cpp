#include "sim/app/sdl/mode_guardian.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sim/app/process/stop_signals.h"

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

// What the guardian tells lanesim once it has looked at the display: a tag, then the pid of the
// lanesim that holds the display (kTaken only). Nothing at all: no display, no guardian.
constexpr char kGuarding = 'g';
constexpr char kTaken = 't';
struct Report {
  char tag = 0;
  long holder = -1;
};

// Reads the pid stored on `window`; -1 when there is none.
long pidOn(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

// One lanesim per display: the guardian owns a selection of ours with an unmapped window of its
// own, which carries lanesim's pid. The server lets go of it when the guardian's connection
// closes, that is once the mode is back (or the guardian died). 0 when the display is ours, else
// the holder's pid (-1 when not known).
long takeDisplay(Display* display, pid_t lanesim) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Atom selection = XInternAtom(display, "_LANIVOX_LANESIM", False);
  long pid = lanesim;
  XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid),
                  1);
  // Looking and taking in one step: two lanesim starting together cannot both find it free.
  XGrabServer(display);
  const Window holder = XGetSelectionOwner(display, selection);
  if (holder == None) XSetSelectionOwner(display, selection, window, CurrentTime);
  const long holderPid = holder == None ? 0 : pidOn(display, holder, pidAtom);
  XUngrabServer(display);
  XSync(display, False);
  return holderPid;
}

// A display that goes away leaves nothing to restore.
int leaveQuietly(Display*) { _exit(0); }

void send(int reportEnd, const Report& report) {
  [[maybe_unused]] const ssize_t written = write(reportEnd, &report, sizeof report);
  close(reportEnd);
}

[[noreturn]] void guard(pid_t lanesim, int readEnd, int reportEnd) {
  // Until the mode is saved the guardian has nothing to restore: it ends with a lanesim that
  // stops (or is killed) meanwhile, even while the display keeps it waiting.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != lanesim) _exit(0);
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
  XSetIOErrorHandler(leaveQuietly);
  Display* display = XOpenDisplay(nullptr);
  if (!display) _exit(0);
  const long holder = takeDisplay(display, lanesim);
  if (holder != 0) {
    send(reportEnd, {kTaken, holder});
    _exit(0);
  }
  int eventBase = 0;
  int errorBase = 0;
  const bool randr = XRRQueryExtension(display, &eventBase, &errorBase);
  SavedScreen saved;
  if (randr) saved = saveScreen(display, DefaultRootWindow(display));
  // From here on it outlives lanesim, to put the mode back.
  prctl(PR_SET_PDEATHSIG, 0);
  // lanesim goes on only now: what is saved is the desktop's mode, not one it switched to.
  send(reportEnd, {kGuarding, 0});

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

// Waits for the guardian's report on `fd`, or for a stop; false on a stop.
bool readReport(int fd, Report& answer, ssize_t& n) {
  for (;;) {
    if (stopRequested()) return false;
    pollfd watched[2] = {{fd, POLLIN, 0}, {stopWakeDescriptor(), POLLIN, 0}};
    if (poll(watched, 2, -1) < 0 && errno != EINTR) break;
    if (watched[0].revents != 0) break;
  }
  do {
    n = read(fd, &answer, sizeof answer);
  } while (n < 0 && errno == EINTR);
  return true;
}

}  // namespace

GuardianStart startModeGuardian() {
  int lifeline[2];
  int report[2];
  // Close-on-exec keeps the write end out of the config tool, which must not hold it open.
  if (pipe2(lifeline, O_CLOEXEC) != 0) return GuardianStart::kGuarding;
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(lifeline[0]);
    close(lifeline[1]);
    return GuardianStart::kGuarding;
  }
  // Above the standard streams, which the guardian points at /dev/null.
  for (int* fd : {&lifeline[0], &lifeline[1], &report[0], &report[1]}) {
    if (aboveStandardStreams(*fd)) continue;
    for (int end : {lifeline[0], lifeline[1], report[0], report[1]}) close(end);
    return GuardianStart::kGuarding;
  }
  const pid_t lanesim = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(lifeline[1]);
    close(report[0]);
    guard(lanesim, lifeline[0], report[1]);
  }
  close(lifeline[0]);
  close(report[1]);
  if (pid < 0) {
    close(lifeline[1]);
    close(report[0]);
    return GuardianStart::kGuarding;
  }
  // The lifeline's write end stays open, unused, until this process ends.
  Report answer{};
  ssize_t n = 0;
  const bool reported = readReport(report[0], answer, n);
  close(report[0]);
  if (!reported) return GuardianStart::kStopped;
  if (n != static_cast<ssize_t>(sizeof answer) || answer.tag != kTaken) return GuardianStart::kGuarding;
  const char* name = std::getenv("DISPLAY");
  char holder[32] = "";
  if (answer.holder > 0) std::snprintf(holder, sizeof holder, " (process %ld)", answer.holder);
  std::fprintf(stderr,
               "lanesim: lanesim%s is already running on display %s in a mode of its own; only one may switch "
               "the mode at a time\n",
               holder, name ? name : "");
  return GuardianStart::kTaken;
}

}  // namespace lanivox
