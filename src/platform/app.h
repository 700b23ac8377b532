#pragma once
// The app: quitting, opening a web page, the time scale.

#include <functional>
#include <string>
#include <vector>

namespace pv::Application {

void quit();
bool quitRequested();
void clearQuit();

// Opens an http or https address in the system browser, started directly
// (no shell). Returns false, and logs a warning, for any other address.
bool openURL(const std::string& url);
// Replaces how addresses are opened (headless runs and tests record them instead).
void setUrlOpener(std::function<void(const std::string&)> opener);
bool isWebAddress(const std::string& url);

// Called when the window loses or gains focus (false, true).
void setFocusHandler(std::function<void(bool)> handler);
void notifyFocus(bool focused);

}  // namespace pv::Application
