#pragma once
// Whether the window should skip the accelerated renderers: where OpenGL could
// only be drawn by the CPU (Mesa's llvmpipe and friends), SDL's own software
// renderer is faster, and trying an OpenGL context only to drop it costs tens
// of milliseconds and tens of megabytes. Told beforehand where it can be.

#include <filesystem>
#include <functional>
#include <string>

namespace pv::desktop {

// Why OpenGL here would be drawn by the CPU, or "" when a GPU may be there:
// Mesa told to use its software rasteriser (LIBGL_ALWAYS_SOFTWARE, a software
// GALLIUM_DRIVER), a video driver without OpenGL ("offscreen", "dummy"), or on
// Linux no GPU device under `devices` (/dev/dri/renderD*, card*, nvidia0).
// `env` reads an environment variable (null when unset).
std::string softwareOpenGlReason(const std::function<const char*(const char*)>& env,
                                 const std::string& videoDriver,
                                 const std::filesystem::path& devices = "/dev");

}  // namespace pv::desktop
