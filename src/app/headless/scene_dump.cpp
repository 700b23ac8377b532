/*
 * Turns the engine's current objects into one JSON tree, for use in memory, as text or as a file.
 * The three public functions are layers: the file writer asks for the text, the text for the tree,
 * and the tree visits the objects in the engine's own order and describes each from its
 * components. The JSON type keeps keys in the order they are inserted, so the order of the
 * assignments below is the order of the output. Floats in vectors, colours and control values are
 * tidied first, so that widening to double adds no stray digits.
 */
#include "app/headless/scene_dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/float_text.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv::headless {

using Json = nlohmann::ordered_json;

double tidy(float v) {
  // Both zeros and NaN become plain 0, while an infinity passes through unchanged and the JSON
  // library prints it as null. The digit search below therefore meets finite, non-zero values
  // only.
  if (v == 0 || !std::isfinite(v)) return v == 0 || std::isnan(v) ? 0.0 : static_cast<double>(v);
  // As std::to_chars writes it: plain or with an exponent, whichever is shorter
  // (plain on a tie); a plain whole number is the float's exact value.
  FloatDigits d = shortestDigits(v);
  std::string sci = scientificText(d);
  std::string plain = plainText(d);
  // The exponent is that of the first digit, so from digits - 1 upwards nothing falls after the
  // point. For 2^30 the shortest digits are 10737418 with exponent 9, and the exact text
  // 1073741824 (10 characters) then beats 1.0737418e+09 (13). For 1e20f the exact text has 21
  // digits, so 1e+20 wins. The largest float has 39 digits, which with a sign still fits the
  // buffer.
  if (d.exponent >= static_cast<int>(d.digits.size()) - 1) {
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(v));
    plain = exact;
  }
  return std::strtod((plain.size() <= sci.size() ? plain : sci).c_str(), nullptr);
}

namespace {
Json vec(Vec2 v) { return Json::array({tidy(v.x), tidy(v.y)}); }
Json vec(Vec3 v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
Json color(Color c) { return Json::array({tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)}); }

void selectable(Json& j, const Selectable& s) {
  j["enabled"] = s.enabled;
  j["interactable"] = s.interactable;
}

Json object(const GameObject& go) {
  Json j;
  j["path"] = go.path();
  j["tag"] = go.tag;
  j["activeSelf"] = go.activeSelf();
  j["activeInHierarchy"] = go.activeInHierarchy();
  // The flag is read from the topmost parent, so a child of a kept-alive root is marked as well;
  // otherwise the key is left out.
  const GameObject* root = &go;
  while (root->parent()) root = root->parent();
  if (root->keepAlive()) j["keptAlive"] = true;
  j["position"] = vec(go.position());
  j["scale"] = vec(go.localScale);

  // An object can carry several behaviours, so these gather in an array, while each other
  // component kind has one fixed key.
  Json behaviours = Json::array();
  for (auto& comp : go.components()) {
    const Component* c = comp.get();
    if (c->destroyed()) continue;
    if (auto* rt = dynamic_cast<const RectTransform*>(c)) {
      j["rect"] = {{"anchoredPosition", vec(rt->anchoredPosition)}, {"size", vec(rt->sizeDelta)}};
    } else if (auto* t = dynamic_cast<const Text*>(c)) {
      j["text"] = {
          {"text", t->text}, {"fontSize", t->fontSize}, {"color", color(t->color)}, {"enabled", t->enabled}};
    } else if (auto* im = dynamic_cast<const Image*>(c)) {
      j["image"] = {{"sprite", im->sprite.name}, {"color", color(im->color)}, {"enabled", im->enabled}};
    } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(c)) {
      j["sprite"] = {{"sprite", sr->sprite.name},
                     {"size", vec(sr->sprite.size)},
                     {"color", color(sr->color)},
                     {"order", sr->order},
                     {"enabled", sr->enabled}};
    } else if (auto* b = dynamic_cast<const Button*>(c)) {
      Json k;
      selectable(k, *b);
      j["button"] = k;
    } else if (auto* tg = dynamic_cast<const Toggle*>(c)) {
      Json k;
      selectable(k, *tg);
      k["isOn"] = tg->isOn();
      j["toggle"] = k;
    } else if (auto* sl = dynamic_cast<const Slider*>(c)) {
      Json k;
      selectable(k, *sl);
      k["value"] = tidy(sl->value());
      k["min"] = tidy(sl->minValue);
      k["max"] = tidy(sl->maxValue);
      j["slider"] = k;
    } else if (auto* dd = dynamic_cast<const Dropdown*>(c)) {
      Json k;
      selectable(k, *dd);
      k["value"] = dd->value();
      k["options"] = dd->options;
      j["dropdown"] = k;
    } else if (auto* sb = dynamic_cast<const Scrollbar*>(c)) {
      Json k;
      selectable(k, *sb);
      k["value"] = tidy(sb->value);
      k["size"] = tidy(sb->size());
      j["scrollbar"] = k;
    } else if (auto* body = dynamic_cast<const Rigidbody2D*>(c)) {
      j["body"] = {{"velocity", vec(body->velocity)}, {"enabled", body->enabled}};
    } else if (auto* col = dynamic_cast<const Collider2D*>(c)) {
      j["collider"] = {{"size", vec(col->size)}, {"offset", vec(col->offset)}, {"enabled", col->enabled}};
    } else if (auto* an = dynamic_cast<const Animator*>(c)) {
      j["animator"] = {{"state", an->currentState()}, {"frame", an->currentFrame().name}};
    } else if (auto* au = dynamic_cast<const AudioSource*>(c)) {
      j["audio"] = {{"clip", au->clip ? au->clip->name : ""},
                    {"volume", tidy(au->volume())},
                    {"pitch", tidy(au->pitch())},
                    {"loop", au->loop()},
                    {"playing", au->isPlaying()}};
    } else if (auto* be = dynamic_cast<const Behaviour*>(c)) {
      // This branch has to stay last: a type tested above that also derives from Behaviour would
      // otherwise match here first and lose its own entry.
      Json k;
      k["class"] = be->className();
      k["enabled"] = be->enabled;
      Json fields = Json::object();
      for (auto& [name, value] : be->debugFields()) fields[name] = value;
      if (!fields.empty()) k["fields"] = fields;
      behaviours.push_back(k);
    }
  }
  if (!behaviours.empty()) j["behaviours"] = behaviours;
  return j;
}
}  // namespace

Json sceneDump(const Engine& engine) {
  Json j;
  j["scene"] = engine.activeScene();
  j["time"] = engine.time();
  j["frame"] = engine.frameCount();
  j["timeScale"] = tidy(engine.timeScale());
  GameObject* selected = engine.selected();
  // Both branches are made Json so that they share one type and a missing selection becomes null.
  j["selected"] = selected ? Json(selected->path()) : Json(nullptr);
  GameObject* focused = Navigation::focused();
  j["focused"] = focused ? Json(focused->path()) : Json(nullptr);
  Json objects = Json::array();
  for (auto* go : engine.objects()) objects.push_back(object(*go));
  j["objects"] = objects;
  return j;
}

std::string sceneDumpText(const Engine& engine) {
  // Invalid UTF-8 in a text must not end the run: replace it.
  return sceneDump(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<> writeSceneDump(const Engine& engine, const std::filesystem::path& file) {
  if (auto written = fileio::writeWholeFile(file, sceneDumpText(engine)); !written)
    return fail("the scene dump: " + written.why());
  return {};
}

}  // namespace pv::headless
