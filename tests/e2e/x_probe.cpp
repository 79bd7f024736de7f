// Asks the X server what the end-to-end tests check: the current screen mode, the colours in a
// part of the screen, whether a window of a given title exists.
//
//   x_probe mode                       prints WIDTHxHEIGHT@RATE of the first active CRTC
//   x_probe colours X0 Y0 X1 Y1        counts the pixels of the region by colour class
//   x_probe window TITLE               prints the id of a window titled TITLE (status 1: none)
//   x_probe close TITLE                asks the window titled TITLE to close, as a window
//                                      manager's close button does (WM_DELETE_WINDOW)
//   x_probe ppm FILE                   writes the visible screen as a binary PPM
//   x_probe cursor                     prints "shown" or "hidden": whether the cursor the
//                                      pointer shows now has any pixel that is not transparent
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Mode {
  int width = 0;
  int height = 0;
  int rate = 0;
};

Mode currentMode(Display* display) {
  Mode result;
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (!res) return result;
  for (int c = 0; c < res->ncrtc && result.width == 0; ++c) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, res, res->crtcs[c]);
    if (!crtc) continue;
    for (int m = 0; crtc->mode != None && m < res->nmode; ++m) {
      const XRRModeInfo& info = res->modes[m];
      if (info.id != crtc->mode) continue;
      result.width = static_cast<int>(info.width);
      result.height = static_cast<int>(info.height);
      const double frame = static_cast<double>(info.hTotal) * static_cast<double>(info.vTotal);
      result.rate = frame > 0 ? static_cast<int>(std::lround(static_cast<double>(info.dotClock) / frame)) : 0;
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(res);
  return result;
}

XImage* grab(Display* display, int x0, int y0, int x1, int y1) {
  return XGetImage(display, DefaultRootWindow(display), x0, y0, static_cast<unsigned>(x1 - x0),
                   static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
}

void rgbAt(XImage* image, int x, int y, int& r, int& g, int& b) {
  const unsigned long p = XGetPixel(image, x, y);
  r = static_cast<int>((p >> 16) & 0xff);
  g = static_cast<int>((p >> 8) & 0xff);
  b = static_cast<int>(p & 0xff);
}

int colours(Display* display, int x0, int y0, int x1, int y1) {
  XImage* image = grab(display, x0, y0, x1, y1);
  if (!image) return 1;
  long black = 0, dark = 0, white = 0, red = 0, green = 0, blue = 0, yellow = 0, other = 0;
  for (int y = 0; y < y1 - y0; ++y) {
    for (int x = 0; x < x1 - x0; ++x) {
      int r, g, b;
      rgbAt(image, x, y, r, g, b);
      if (r < 10 && g < 10 && b < 10) ++black;
      else if (r < 60 && g < 60 && b < 60) ++dark;
      else if (r > 190 && g > 190 && b > 190) ++white;
      else if (r > 150 && g > 150 && b < 80) ++yellow;
      else if (r > 150 && g < 80 && b < 80) ++red;
      else if (g > 100 && r < 80 && b < 80) ++green;
      else if (b > 150 && r < 80 && g < 80) ++blue;
      else ++other;
    }
  }
  XDestroyImage(image);
  std::printf("black=%ld dark=%ld white=%ld red=%ld green=%ld blue=%ld yellow=%ld other=%ld\n", black, dark, white,
              red, green, blue, yellow, other);
  return 0;
}

// WM_NAME's bytes as they are: SDL stores UTF-8 there, which XFetchName refuses.
bool titled(Display* display, Window window, const char* title) {
  XTextProperty name{};
  if (!XGetTextProperty(display, window, &name, XA_WM_NAME) || !name.value) return false;
  const bool match = name.nitems == std::strlen(title) &&
                     std::memcmp(name.value, title, name.nitems) == 0;
  XFree(name.value);
  return match;
}

bool findWindow(Display* display, Window window, const char* title, Window& found) {
  if (titled(display, window, title)) {
    found = window;
    return true;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  bool hit = false;
  for (unsigned i = 0; i < count && !hit; ++i) hit = findWindow(display, children[i], title, found);
  if (children) XFree(children);
  return hit;
}

int askToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

int writePpm(Display* display, const char* path) {
  const Mode mode = currentMode(display);
  XImage* image = grab(display, 0, 0, mode.width, mode.height);
  if (!image) return 1;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", mode.width, mode.height);
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      int r, g, b;
      rgbAt(image, x, y, r, g, b);
      const unsigned char px[3] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                   static_cast<unsigned char>(b)};
      std::fwrite(px, 1, 3, f);
    }
  }
  std::fclose(f);
  XDestroyImage(image);
  return 0;
}

// A program hides its cursor by giving its windows an empty one; XFixes shows what is in use.
int cursorState(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 2;
  bool shown = false;
  for (unsigned long i = 0; i < static_cast<unsigned long>(image->width) * image->height && !shown; ++i) {
    shown = (image->pixels[i] >> 24) != 0;
  }
  XFree(image);
  std::printf("%s\n", shown ? "shown" : "hidden");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_probe: cannot open display\n");
    return 2;
  }
  const std::string command = argc > 1 ? argv[1] : "";
  int status = 2;
  if (command == "mode") {
    const Mode m = currentMode(display);
    std::printf("%dx%d@%d\n", m.width, m.height, m.rate);
    status = 0;
  } else if (command == "colours" && argc == 6) {
    status = colours(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  } else if (command == "window" && argc == 3) {
    Window found = 0;
    status = findWindow(display, DefaultRootWindow(display), argv[2], found) ? 0 : 1;
    if (status == 0) std::printf("%lu\n", found);
  } else if (command == "close" && argc == 3) {
    Window found = 0;
    status = findWindow(display, DefaultRootWindow(display), argv[2], found) ? askToClose(display, found) : 1;
  } else if (command == "ppm" && argc == 3) {
    status = writePpm(display, argv[2]);
  } else if (command == "cursor" && argc == 2) {
    status = cursorState(display);
  } else {
    std::fprintf(stderr, "usage: x_probe mode | colours X0 Y0 X1 Y1 | window TITLE | close TITLE | ppm FILE | cursor\n");
  }
  XCloseDisplay(display);
  return status;
}
