#pragma once
// Screenshots without a display: the current frame drawn by the software
// renderer into a surface (no video initialisation needed).

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace pv {
class Engine;
}

namespace pv::render {

// The current frame of `engine` (Engine::current()) at width×height, ARGB8888.
// The caller frees the surface; null (and an error line) on failure.
SDL_Surface* renderToSurface(Engine& engine, int width = 1280, int height = 720);

// Draws the current frame of the current engine at width×height and writes a
// PNG (parent folders are created). False, with an error line, on failure.
bool saveScreenshot(const std::filesystem::path& file, int width = 1280, int height = 720);
bool saveScreenshot(Engine& engine, const std::filesystem::path& file, int width = 1280, int height = 720);
// The same, with no log line: written, or why not.
Result<> writeScreenshot(Engine& engine, const std::filesystem::path& file, int width = 1280,
                         int height = 720);

}  // namespace pv::render
