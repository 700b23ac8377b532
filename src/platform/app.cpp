/*
 * Holds the process-wide state behind quitting, web links and focus: callers set flags and
 * handlers here, and a link passes the address check before it reaches the replaceable opener or
 * the system browser.
 */
#include "platform/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/input_log.h"
#include "platform/log.h"

extern char** environ;

namespace pv::Application {

namespace {
bool quitting = false;
std::function<void(const std::string&)> opener;
std::function<void(bool)> focusHandler;

void openWithSystem(const std::string& url) {
  // Started directly: the address is one argument, never shell text.
  pid_t pid;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  // posix_spawnp returns the error number itself, so a non-zero result means no child was started
  // and there is no pid to wait for.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Debug::logWarning("Couldn't start the web browser");
    return;
  }
  // Waited for on the side, so it leaves no zombie and the game does not wait.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
}  // namespace

void quit() { quitting = true; }
bool quitRequested() { return quitting; }
void clearQuit() { quitting = false; }

bool isWebAddress(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://"))) return false;
  // unsigned char keeps UTF-8 bytes such as 0xC3 above the limit; as a signed char they would be
  // negative and count as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool openURL(const std::string& url) {
  if (!isWebAddress(url)) {
    Debug::logWarning("Not opening '" + url + "': only http and https addresses are opened");
    return false;
  }
  if (opener)
    opener(url);
  else
    openWithSystem(url);
  // True means the address was accepted and handed on, even if the browser then failed to start.
  return true;
}

void setUrlOpener(std::function<void(const std::string&)> o) { opener = std::move(o); }

void setFocusHandler(std::function<void(bool)> handler) { focusHandler = std::move(handler); }
void notifyFocus(bool focused) {
  InputLog::Entry input("focus", {focused ? "on" : "off"});
  if (focusHandler) focusHandler(focused);
}

}  // namespace pv::Application
