/*
 * Turns node and material extras into JSON and reads them back. Writing leaves out a number of
 * values that match the defaults, and reading starts from a default object, so a missing key
 * simply keeps its default. Reading passes one fault recorder through the helpers: a wrong value
 * is noted and reading often carries on, but the first message is the one kept. The result of a
 * read is therefore known only at the end, and after a failure the output may be partly filled and
 * should not be used.
 */
#include "engine/assets/TemplateExtras.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace eng {
namespace {

using nlohmann::json;

// The order x, y, z is what Vec3At expects when the array is read back.
json Vec(const Vec3& v) {
  return json::array({v.x, v.y, v.z});
}
json Rgba(const Color& c) {
  return json::array({c.r, c.g, c.b, c.a});
}

// These names must stay the same as the ones ReadCollider compares against, or written colliders
// will not load. The return after the switch covers a value outside the enum.
const char* ShapeName(ColliderType s) {
  switch (s) {
    case ColliderType::Box:
      return "box";
    case ColliderType::Sphere:
      return "sphere";
    case ColliderType::Capsule:
      return "capsule";
    case ColliderType::Mesh:
      return "mesh";
  }
  return "box";
}

// Reads typed values out of an extras object, remembering the first fault with its path.
class Reader {
 public:
  explicit Reader(std::string* error) : m_error(error) {}
  bool ok() const { return m_ok; }
  // Returns false in every case, so a caller can report and leave in one statement. The message is
  // written only while m_ok is still true, so later faults cannot replace the first one; a null
  // error pointer just drops the text.
  bool Fail(const std::string& path, const std::string& what) {
    if (m_ok && m_error) *m_error = path + ": " + what;
    m_ok = false;
    return false;
  }
  // Every number is kept as a float, so one beyond the float range (it would become infinite) is refused
  // like any other value that is not a number.
  static bool Finite(const json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The comparison is made in double, before any narrowing: 1e39 is finite as a double but above
    // the float maximum of about 3.4e38, so it is refused here.
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
  }

  // As in the other keyed readers, a missing key is no fault and leaves `out` as the caller set
  // it. `path` is a prefix that already ends in a dot or is empty, so "text." and "font" are
  // reported as "text.font".
  void String(const json& o, const char* key, const std::string& path, std::string& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!it->is_string()) {
      Fail(path + key, "expected text");
      return;
    }
    out = it->get<std::string>();
  }
  void Bool(const json& o, const char* key, const std::string& path, bool& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!it->is_boolean()) {
      Fail(path + key, "expected true or false");
      return;
    }
    out = it->get<bool>();
  }
  void Float(const json& o, const char* key, const std::string& path, float& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!Finite(*it)) {
      Fail(path + key, "expected a number");
      return;
    }
    out = it->get<float>();
  }
  void Int(const json& o, const char* key, const std::string& path, int& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    // A number written with a fraction, even 3.0, does not count as an integer and is refused. The
    // range is tested on the 64-bit value, before it is narrowed to int.
    if (!it->is_number_integer() || it->get<int64_t>() < -1000000 || it->get<int64_t>() > 1000000) {
      Fail(path + key, "expected a whole number");
      return;
    }
    out = it->get<int>();
  }
  // Demands exactly `n` numbers. `out` may be partly written when a later element fails, so
  // callers read into a local array and copy it only on success.
  bool Floats(const json& v, const std::string& path, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return Fail(path, Str("expected ", n, " numbers"));
    for (size_t i = 0; i < n; ++i) {
      if (!Finite(v[i])) return Fail(path, Str("expected ", n, " numbers"));
      out[i] = v[i].get<float>();
    }
    return true;
  }
  void Vec3At(const json& o, const char* key, const std::string& path, Vec3& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    float f[3];
    if (Floats(*it, path + key, f, 3)) out = Vec3(f[0], f[1], f[2]);
  }
  bool ColorValue(const json& v, const std::string& path, Color& out) {
    float f[4];
    // Three numbers mean an opaque colour: [1, 0, 0] becomes {1, 0, 0, 1}. Any other length goes
    // to the four-number check, so a list of two is reported as "expected 4 numbers".
    if (v.is_array() && v.size() == 3) {
      if (!Floats(v, path, f, 3)) return false;
      f[3] = 1;
    } else if (!Floats(v, path, f, 4)) {
      return false;
    }
    out = Color{f[0], f[1], f[2], f[3]};
    return true;
  }
  void ColorAt(const json& o, const char* key, const std::string& path, Color& out) {
    auto it = o.find(key);
    if (it != o.end()) ColorValue(*it, path + key, out);
  }
  void Strings(const json& o, const char* key, const std::string& path, std::vector<std::string>& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!it->is_array()) {
      Fail(path + key, "expected a list of texts");
      return;
    }
    // A list that is present replaces the default entries instead of adding to them, and an empty
    // list clears them.
    out.clear();
    for (const auto& v : *it) {
      if (!v.is_string()) {
        Fail(path + key, "expected a list of texts");
        return;
      }
      out.push_back(v.get<std::string>());
    }
  }
  // Null means either a missing key or a wrong type; only the second records a fault, so callers
  // skip the block and rely on ok() later. The pointer refers into `o` and is valid only while
  // that JSON lives unchanged.
  const json* Object(const json& o, const char* key, const std::string& path) {
    auto it = o.find(key);
    if (it == o.end()) return nullptr;
    if (!it->is_object()) {
      Fail(path + key, "expected an object");
      return nullptr;
    }
    return &*it;
  }

 private:
  std::string* m_error;
  // Never set back to true, so one Reader serves one read.
  bool m_ok = true;
};

// Fills `out` field by field and reports faults only through `r`, so the caller must ask r.ok()
// before trusting the collider. Unlike the other keys, "type" is required: when missing it matches
// none of the names and is refused.
void ReadCollider(Reader& r, const json& c, const std::string& path, ColliderInfo& out) {
  if (!c.is_object()) {
    r.Fail(path, "expected an object");
    return;
  }
  std::string type;
  r.String(c, "type", path + ".", type);
  if (type == "box")
    out.shape = ColliderType::Box;
  else if (type == "sphere")
    out.shape = ColliderType::Sphere;
  else if (type == "capsule")
    out.shape = ColliderType::Capsule;
  else if (type == "mesh")
    out.shape = ColliderType::Mesh;
  else {
    r.Fail(path + ".type", "expected \"box\", \"sphere\", \"capsule\" or \"mesh\"");
    return;
  }
  const std::string p = path + ".";
  r.Bool(c, "trigger", p, out.isTrigger);
  r.Vec3At(c, "center", p, out.center);
  r.Vec3At(c, "size", p, out.size);
  r.Float(c, "radius", p, out.radius);
  r.Float(c, "height", p, out.height);
  r.Bool(c, "convex", p, out.convex);
  // Stands when the key is missing, giving axis 1.
  std::string direction = "y";
  r.String(c, "direction", p, direction);
  if (direction == "x")
    out.direction = 0;
  else if (direction == "y")
    out.direction = 1;
  else if (direction == "z")
    out.direction = 2;
  else
    r.Fail(p + "direction", "expected \"x\", \"y\" or \"z\"");
  // Tested for every shape, whichever fields it uses, so a sphere with a negative "size" is
  // refused too. Zero is allowed.
  if (out.radius < 0 || out.height < 0 || out.size.x < 0 || out.size.y < 0 || out.size.z < 0)
    r.Fail(path, "sizes must not be negative");
}

}  // namespace

// Leaves out what FromJson restores by itself. `active` is written only when false and `kinematic`
// only when true, so the round trip relies on NodeExtras starting active and not kinematic.
json TemplateExtras::ToJson(const NodeExtras& e) {
  json o = json::object();
  const NodeExtras defaults;
  if (e.layer != defaults.layer) o["layer"] = e.layer;
  if (e.tag != defaults.tag) o["tag"] = e.tag;
  if (!e.active) o["active"] = false;
  if (e.kinematic) o["kinematic"] = true;
  if (!e.colliders.empty()) {
    json list = json::array();
    for (const auto& c : e.colliders) {
      // The inner pair starts with a string, so the JSON library builds an object from these
      // braces, not an array.
      json j = {{"type", ShapeName(c.shape)}};
      if (c.isTrigger) j["trigger"] = true;
      j["center"] = Vec(c.center);
      // Only the measures that belong to the shape are written; the others come back as
      // ColliderInfo's defaults.
      switch (c.shape) {
        case ColliderType::Box:
          j["size"] = Vec(c.size);
          break;
        case ColliderType::Sphere:
          j["radius"] = c.radius;
          break;
        case ColliderType::Capsule:
          j["radius"] = c.radius;
          j["height"] = c.height;
          // Picks one letter by index: 2 gives "z", while an index outside 0 to 2, such as 7,
          // falls back to 1 and gives "y" instead of reading past the letters.
          j["direction"] = std::string(1, "xyz"[c.direction < 0 || c.direction > 2 ? 1 : c.direction]);
          break;
        case ColliderType::Mesh:
          j["convex"] = c.convex;
          break;
      }
      list.push_back(std::move(j));
    }
    o["colliders"] = std::move(list);
  }
  if (e.text) {
    o["text"] = {{"text", e.text->text},
                 {"font", e.text->font},
                 {"size", e.text->size},
                 {"color", Rgba(e.text->color)},
                 {"alignment", e.text->alignment}};
  }
  if (e.camera) {
    const CameraInfo& c = *e.camera;
    o["camera"] = {{"orthographic", c.orthographic},
                   {"fieldOfView", c.fieldOfView},
                   {"orthographicSize", c.orthographicSize},
                   {"near", c.nearClip},
                   {"far", c.farClip},
                   {"depth", c.depth},
                   {"clearFlags", c.clearFlags},
                   {"background", Rgba(c.background)},
                   {"cullingMask", c.cullingMask}};
  }
  // Written as held, without the check for a text "type" that FromJson makes.
  if (!e.components.empty()) o["components"] = e.components;
  return o;
}

// The shader is written even when empty, while empty collections and a negative render queue are
// left out. A queue of 0 is written.
json TemplateExtras::ToJson(const MaterialExtras& e) {
  json o = json::object();
  o["shader"] = e.shader;
  if (!e.colors.empty()) {
    json colors = json::object();
    for (const auto& [name, c] : e.colors) colors[name] = Rgba(c);
    o["colors"] = std::move(colors);
  }
  if (!e.floats.empty()) o["floats"] = e.floats;
  if (!e.textures.empty()) o["textures"] = e.textures;
  if (!e.keywords.empty()) o["keywords"] = e.keywords;
  if (e.renderQueue >= 0) o["renderQueue"] = e.renderQueue;
  return o;
}

// Resets `out` first, so nothing from an earlier read survives; null JSON counts as success with
// defaults.
bool TemplateExtras::FromJson(const json& j, NodeExtras& out, std::string* error) {
  out = NodeExtras{};
  if (j.is_null()) return true;
  Reader r(error);
  if (!j.is_object()) return r.Fail("extras", "expected an object");
  r.String(j, "layer", "", out.layer);
  r.String(j, "tag", "", out.tag);
  r.Bool(j, "active", "", out.active);
  r.Bool(j, "kinematic", "", out.kinematic);
  if (auto it = j.find("colliders"); it != j.end()) {
    if (!it->is_array()) return r.Fail("colliders", "expected a list");
    // Stops at the first fault, including one from an earlier key such as "layer". The faulty
    // collider is still appended.
    for (size_t i = 0; i < it->size() && r.ok(); ++i) {
      ColliderInfo c;
      ReadCollider(r, (*it)[i], Str("colliders[", i, "]"), c);
      out.colliders.push_back(c);
    }
  }
  if (const json* t = r.Object(j, "text", "")) {
    TextLabelInfo text;
    r.String(*t, "text", "text.", text.text);
    r.String(*t, "font", "text.", text.font);
    r.Float(*t, "size", "text.", text.size);
    r.ColorAt(*t, "color", "text.", text.color);
    r.String(*t, "alignment", "text.", text.alignment);
    // Runs also when the key is missing, so TextLabelInfo's default must be one of these three.
    if (text.alignment != "left" && text.alignment != "center" && text.alignment != "right")
      r.Fail("text.alignment", "expected \"left\", \"center\" or \"right\"");
    out.text = text;
  }
  if (const json* c = r.Object(j, "camera", "")) {
    CameraInfo cam;
    r.Bool(*c, "orthographic", "camera.", cam.orthographic);
    r.Float(*c, "fieldOfView", "camera.", cam.fieldOfView);
    r.Float(*c, "orthographicSize", "camera.", cam.orthographicSize);
    r.Float(*c, "near", "camera.", cam.nearClip);
    r.Float(*c, "far", "camera.", cam.farClip);
    r.Float(*c, "depth", "camera.", cam.depth);
    r.String(*c, "clearFlags", "camera.", cam.clearFlags);
    r.ColorAt(*c, "background", "camera.", cam.background);
    r.Strings(*c, "cullingMask", "camera.", cam.cullingMask);
    if (cam.clearFlags != "color" && cam.clearFlags != "depth" && cam.clearFlags != "skybox" &&
        cam.clearFlags != "nothing")
      r.Fail("camera.clearFlags", "expected \"color\", \"depth\", \"skybox\" or \"nothing\"");
    // Applies to both projections. If only one of the two is given, it is compared with the
    // other's default.
    if (!(cam.nearClip > 0 && cam.farClip > cam.nearClip)) r.Fail("camera", "needs 0 < near < far");
    // Both ends are excluded: 60 passes, 180 does not. An orthographic camera skips this check.
    if (!cam.orthographic && !(cam.fieldOfView > 0 && cam.fieldOfView < 180))
      r.Fail("camera.fieldOfView", "expected a number between 0 and 180");
    out.camera = cam;
  }
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) return r.Fail("components", "expected a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return r.Fail(Str("components[", i, "]"), "expected an object with a text \"type\"");
      // The whole object is kept, so keys other than "type" pass through unchecked.
      out.components.push_back(c);
    }
  }
  return r.ok();
}

// Works like the node version, but a bad entry in a map does not stop the loop: the good ones are
// still stored and the call returns false at the end.
bool TemplateExtras::FromJson(const json& j, MaterialExtras& out, std::string* error) {
  out = MaterialExtras{};
  if (j.is_null()) return true;
  Reader r(error);
  if (!j.is_object()) return r.Fail("extras", "expected an object");
  r.String(j, "shader", "", out.shader);
  if (const json* colors = r.Object(j, "colors", "")) {
    for (const auto& [name, v] : colors->items()) {
      Color c;
      if (r.ColorValue(v, "colors." + name, c)) out.colors[name] = c;
    }
  }
  if (const json* floats = r.Object(j, "floats", "")) {
    for (const auto& [name, v] : floats->items()) {
      if (!Reader::Finite(v))
        r.Fail("floats." + name, "expected a number");
      else
        out.floats[name] = v.get<float>();
    }
  }
  if (const json* textures = r.Object(j, "textures", "")) {
    for (const auto& [name, v] : textures->items()) {
      if (!v.is_string())
        r.Fail("textures." + name, "expected a resource path");
      else
        out.textures[name] = v.get<std::string>();
    }
  }
  r.Strings(j, "keywords", "", out.keywords);
  r.Int(j, "renderQueue", "", out.renderQueue);
  // Narrows the wider range that Int accepts: 5000 passes, 5001 is refused.
  if (out.renderQueue < -1 || out.renderQueue > 5000) r.Fail("renderQueue", "expected -1 or 0 to 5000");
  return r.ok();
}

}  // namespace eng
