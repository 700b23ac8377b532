/*
 * Tells from the environment, the video driver's name and, on Linux, the device directory whether
 * OpenGL would run on the CPU, without creating a context. Explicit settings are checked before
 * the hardware, and the first match returns its reason.
 */
#include "app/desktop/renderer_choice.h"

#include <algorithm>
#include <cctype>

namespace pv::desktop {

namespace {
// A null string becomes empty, so an unset variable needs no check of its own. Taking unsigned
// char keeps tolower defined for bytes above 127.
std::string lowered(const char* s) {
  std::string out(s ? s : "");
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
}  // namespace

std::string softwareOpenGlReason(const std::function<const char*(const char*)>& env,
                                 const std::string& videoDriver, const std::filesystem::path& devices) {
  std::string always = lowered(env("LIBGL_ALWAYS_SOFTWARE"));
  if (!always.empty() && always != "0" && always != "false") return "LIBGL_ALWAYS_SOFTWARE is set";
  std::string gallium = lowered(env("GALLIUM_DRIVER"));
  if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr")
    return "GALLIUM_DRIVER is " + gallium;
  std::string video = lowered(videoDriver.c_str());
  if (video == "offscreen" || video == "dummy") return "the " + video + " video driver";
#ifdef __linux__
  // A GPU shows as a DRM device node, or as NVIDIA's own.
  std::error_code ec;
  // With `ec`, a missing directory gives an empty loop instead of an exception. rfind from
  // position 0 is a prefix test.
  for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return "";
  }
  if (std::filesystem::exists(devices / "nvidia0", ec)) return "";
  return "no GPU device";
#else
  (void)devices;
  return "";
#endif
}

}  // namespace pv::desktop
