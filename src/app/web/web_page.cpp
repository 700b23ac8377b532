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
// The save file's folder is copied in from IndexedDB before the game starts,
// and out after every save. The page is told ("storage" events) when the
// browser does not keep the progress: it has no IndexedDB, opening it fails,
// it does not answer, or a copy out fails (no room, most often). The game
// starts all the same, and the player can still export the save. A visit that
// could not read the stored progress never writes over it; a copy out that
// failed is tried again until one succeeds.
EM_JS(void, pv_js_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  var s = Module.pvStorage = {
    ready: false, loaded: false, queued: false, busy: false, again: false, saved: 0, failing: false,
    attempt: 0, retry: 0, waiters: []
  };
  function tell(state, why) { if (Module.onGameEvent) Module.onGameEvent("storage", state + " " + why); }
  function start(ok, why) {
    if (s.ready) return;
    s.ready = true;
    s.loaded = ok;
    if (!ok) tell("lost", why);
  }
  function reason(err) {
    var name = err && err.name || "";
    if (name === "QuotaExceededError" || /quota/i.test(String(err && err.message || err)))
      return "it has no room left for this page's storage.";
    if (name === "timeout") return "its storage did not answer.";
    return "storing the last save failed (" + (name || String(err)) + ").";
  }
  // IDBFS does not pass on a failed write, and a transaction that the
  // browser aborts (no room left) never ends for it: watch them here.
  function watch(db) {
    if (!db || db.pvWatched) return;
    db.pvWatched = true;
    var transaction = db.transaction.bind(db);
    db.transaction = function() {
      var t = transaction.apply(null, arguments);
      var n = s.attempt;
      var failed = function(e) { finish(n, t.error || (e.target && e.target.error) || { name: "AbortError" }); };
      t.addEventListener("abort", failed);
      t.addEventListener("error", failed);
      return t;
    };
  }
  function finish(n, err) {
    if (n !== s.attempt || !s.busy) return;
    clearTimeout(s.watchdog);
    s.busy = false;
    if (err) {
      console.warn("pawvale: could not store the game:", err && err.name || err);
      s.failing = true;
      tell("failing", reason(err));
      clearTimeout(s.retry);
      s.retry = setTimeout(s.sync, 5000);
    } else {
      s.saved++;
      if (s.failing) { s.failing = false; tell("kept", ""); }
      if (Module.onStored) Module.onStored(s.saved);
    }
    if (s.again) { s.sync(); return; }
    var waiters = s.waiters;
    s.waiters = [];
    waiters.forEach(function(w) { w(); });
  }
  // One copy at a time; a change during a copy asks for one more after it.
  s.sync = function() {
    if (!s.loaded) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    s.again = false;
    var n = ++s.attempt;
    watch(IDBFS.dbs[path]);
    s.watchdog = setTimeout(function() { finish(n, { name: "timeout" }); }, 10000);
    try {
      FS.syncfs(false, function(err) { finish(n, err); });
    } catch (e) {
      finish(n, e);
    }
  };
  // Calls `done` once every save so far is stored (or could not be).
  s.flush = function(done) {
    if (!s.loaded) { done(); return; }
    s.waiters.push(done);
    s.sync();
  };

  FS.mkdir(path);
  var idb = null;
  try { idb = typeof indexedDB === "undefined" ? null : indexedDB; } catch (e) { idb = null; }
  if (!idb) { start(false, "it gives this page no storage (IndexedDB)."); return; }
  try {
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    start(false, "its storage could not be opened; reloading may help.");
    return;
  }
  var timer = setTimeout(function() {
    console.warn("pawvale: the browser's storage did not answer");
    start(false, "its storage did not answer; reloading may help.");
  }, 6000);
  try {
    FS.syncfs(true, function(err) {
      clearTimeout(timer);
      if (err) console.warn("pawvale: could not read the saved game:", err && err.name || err);
      start(!err, "its storage could not be opened; reloading may help.");
    });
  } catch (e) {
    clearTimeout(timer);
    start(false, "its storage could not be opened; reloading may help.");
  }
});

EM_JS(int, pv_js_storage_ready, (), { return Module.pvStorage && Module.pvStorage.ready ? 1 : 0; });

// The copy to IndexedDB starts once the game's current step has returned:
// a save that keeps the old file aside tells of that copy while its own
// temporary file still exists, and the copy lists the folder when it starts.
EM_JS(void, pv_js_persist, (), {
  var s = Module.pvStorage;
  if (!s || s.queued) return;
  s.queued = true;
  setTimeout(function() {
    s.queued = false;
    s.sync();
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
