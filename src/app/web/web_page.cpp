#include "app/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/save_file.h"
#include "menu/progress_transfer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"

// clang-format off
EM_JS(void, pv_js_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  Module.pvStorage = { ready: false, queued: false, busy: false, again: false, saved: 0 };
  FS.syncfs(true, function(err) {
    if (err) console.warn("pawvale: could not read the saved game:", err);
    Module.pvStorage.ready = true;
  });
});

EM_JS(int, pv_js_storage_ready, (), { return Module.pvStorage && Module.pvStorage.ready ? 1 : 0; });

// The copy to IndexedDB starts once the game's current step has returned:
// a save that keeps the old file aside tells of that copy while its own
// temporary file still exists, and the copy lists the folder when it starts.
// One copy at a time; a change during a copy asks for one more after it.
EM_JS(void, pv_js_persist, (), {
  var s = Module.pvStorage;
  if (s.queued) return;
  s.queued = true;
  setTimeout(function() {
    s.queued = false;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function done(err) {
      if (err) console.warn("pawvale: could not store the game:", err);
      else s.saved++;
      if (s.again) { s.again = false; FS.syncfs(false, done); return; }
      s.busy = false;
      if (Module.onStored) Module.onStored(s.saved);
    });
  }, 0);
});

EM_JS(void, pv_js_download, (const char* file, const char* name), {
  var bytes = FS.readFile(UTF8ToString(file));
  var url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  var a = document.createElement("a");
  a.href = url;
  a.download = UTF8ToString(name);
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
});

EM_JS(void, pv_js_pick_file, (), {
  var input = document.createElement("input");
  input.type = "file";
  input.style.display = "none";
  input.addEventListener("change", function() {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    file.arrayBuffer().then(function(buffer) {
      FS.writeFile("/tmp/import", new Uint8Array(buffer));
      var taken = Module.ccall("pv_import_progress", "number", ["string"], ["/tmp/import"]);
      if (taken && Module.onImported) Module.onImported();
    });
  });
  document.body.appendChild(input);
  input.click();
});

EM_JS(char*, pv_js_option, (const char* name), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

EM_JS(void, pv_js_event, (const char* what, const char* detail), {
  if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(what), UTF8ToString(detail));
});
// clang-format on

namespace pv::web::page {

void mountStorage() { pv_js_mount(kDataDir); }
bool storageReady() { return pv_js_storage_ready() != 0; }
void persist() { pv_js_persist(); }

void exportSave(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    progress::setStatus("There is no progress to export yet.");
    return;
  }
  pv_js_download(file.c_str(), "data");
  progress::setStatus("Progress exported as the file \"data\".");
}

void pickSaveToImport() { pv_js_pick_file(); }

std::string option(const char* name) {
  char* raw = pv_js_option(name);
  std::string v = raw ? raw : "";
  std::free(raw);
  return v;
}

void started() { pv_js_event("started", ""); }
void sceneChanged(const std::string& scene) { pv_js_event("scene", scene.c_str()); }
void firstMenuFrame() { pv_js_event("menu-frame", ""); }
void closed() { pv_js_event("closed", ""); }
void failed(const std::string& why) { pv_js_event("failed", why.c_str()); }

}  // namespace pv::web::page

extern "C" {

// The file the player picked: 1 when it was taken (the page then reloads so
// the game starts on it), 0 when it was refused (why is shown in the settings).
EMSCRIPTEN_KEEPALIVE int pv_import_progress(const char* path) {
  auto bytes = pv::savefile::readAll(path);
  std::filesystem::remove(path);
  if (!bytes) {
    pv::progress::setStatus("Could not read that file; nothing was changed.");
    return 0;
  }
  auto result = pv::progress::importSave(*bytes, pv::Files::dataPath("data"), pv::Clock::now());
  pv::progress::setStatus(result.message);
  // Nothing may save the old progress over the new one before the reload.
  if (result.ok) emscripten_pause_main_loop();
  return result.ok ? 1 : 0;
}

}  // extern "C"
