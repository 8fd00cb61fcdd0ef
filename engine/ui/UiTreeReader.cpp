/*
 * Turns a JSON description into a detached tree of game objects with their UI components. Parse
 * reads the text and hands it to Build, which makes the root and lets ReadElement fill it and
 * recurse through the children. The JSON objects are read through Fields, which notes the keys
 * asked for and warns about the others when it is destroyed. References between elements are
 * queued as links and applied after the recursion, once their targets exist. Faults are logged and
 * counted in one shared counter, and reading then goes on, so one bad field does not cost the
 * caller the tree.
 */
#include "engine/ui/UiTreeReader.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

namespace eng::ui {
namespace {
using json = nlohmann::json;

// Words for enumerations, as the JSON spells them.
template <class E>
struct Word {
  const char* word;
  E value;
};

const Word<Image::Type> kImageTypes[] = {
    {"simple", Image::Type::Simple}, {"sliced", Image::Type::Sliced}, {"filled", Image::Type::Filled}};
const Word<Image::FillMethod> kFillMethods[] = {{"horizontal", Image::FillMethod::Horizontal},
                                                {"vertical", Image::FillMethod::Vertical},
                                                {"radial360", Image::FillMethod::Radial360}};
const Word<MaskRole> kMaskRoles[] = {
    {"none", MaskRole::None}, {"hole", MaskRole::Hole}, {"masked", MaskRole::Masked}};
const Word<TextAnchor> kAnchors[] = {
    {"upper-left", TextAnchor::UpperLeft},       {"upper-center", TextAnchor::UpperCenter},
    {"upper-right", TextAnchor::UpperRight},     {"middle-left", TextAnchor::MiddleLeft},
    {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
    {"lower-left", TextAnchor::LowerLeft},       {"lower-center", TextAnchor::LowerCenter},
    {"lower-right", TextAnchor::LowerRight}};
const Word<Transition> kTransitions[] = {{"none", Transition::None},
                                         {"color-tint", Transition::ColorTint},
                                         {"sprite-swap", Transition::SpriteSwap}};
const Word<Slider::Direction> kDirections[] = {{"left-to-right", Slider::Direction::LeftToRight},
                                               {"right-to-left", Slider::Direction::RightToLeft},
                                               {"bottom-to-top", Slider::Direction::BottomToTop},
                                               {"top-to-bottom", Slider::Direction::TopToBottom}};
// A named pair of anchors. Where min and max are equal on an axis the element has a fixed size
// there; where they differ it stretches with its parent.
struct Preset {
  const char* word;
  Vec2 min, max;
};
// Example: "stretch-top" runs from (0, 1) to (1, 1), so x stretches and y is fixed at the top
// edge. ReadRect then takes (0, 100) as the size when none is given.
const Preset kRectPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"stretch-top", {0, 1}, {1, 1}},
    {"stretch-bottom", {0, 0}, {1, 0}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}},
    {"stretch-left", {0, 0}, {0, 1}},
    {"stretch-right", {1, 0}, {1, 1}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}},
};

// Reads one JSON object's fields for one element, reporting every fault with the element's path.
class Fields {
 public:
  // Keeps references to the JSON object, the options and the counter, so all three must outlive
  // it. Only the path is its own.
  Fields(const json& obj, std::string where, const UiTreeOptions& opt, int& problems)
      : m_obj(obj), m_where(std::move(where)), m_opt(opt), m_problems(problems) {}
  // Reporting the unknown fields can only throw on running out of memory, which ends the program anyway.
  ~Fields() {  // NOLINT(bugprone-exception-escape)
    if (!m_obj.is_object()) return;
    // A key has to be asked for even when its value is of no use to the reader, or it is reported
    // here. These are warnings, yet they count as problems too.
    for (auto it = m_obj.begin(); it != m_obj.end(); ++it)
      if (std::find(m_seen.begin(), m_seen.end(), it.key()) == m_seen.end())
        Problem(Str("unknown field \"", it.key(), "\""), false);
  }

  // Marks the key as known whether or not it is present. The typed readers below all come through
  // here, directly or by way of String or Number. The pointer leads into the JSON itself and is
  // valid only as long as that is.
  const json* Get(const char* key) {
    m_seen.emplace_back(key);
    // For a value that is not an object, every field reads as absent.
    if (!m_obj.is_object()) return nullptr;
    auto it = m_obj.find(key);
    return it == m_obj.end() ? nullptr : &*it;
  }
  // Warnings and errors raise the same counter; `error` only chooses the log level.
  void Problem(const std::string& what, bool error = true) {
    ++m_problems;
    const std::string line = Str(m_opt.label, ": ", m_where, ": ", what);
    if (error) {
      LogError(line);
    } else {
      LogWarning(line);
    }
  }

  // An absent field and a faulty one both come back empty, but only the faulty one is reported.
  // Callers can therefore write `if (auto v = ...)` and keep their default in both cases. The
  // other optional readers follow the same rule.
  std::optional<float> Number(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      Problem(Str("\"", key, "\" must be a number"));
      return std::nullopt;
    }
    return v->get<float>();
  }
  // Reads through Number, so a fraction is accepted and rounded, halves away from zero: 2.5 gives
  // 3 and -2.5 gives -3.
  std::optional<int> Int(const char* key) {
    auto n = Number(key);
    if (!n) return std::nullopt;
    // The bound keeps the rounded value well inside an int. A float also holds whole numbers of
    // this size exactly, so none is altered on the way.
    if (std::fabs(*n) > 1e6f) {
      Problem(Str("\"", key, "\" is out of range"));
      return std::nullopt;
    }
    return static_cast<int>(std::lround(*n));
  }
  std::optional<bool> Bool(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
      Problem(Str("\"", key, "\" must be true or false"));
      return std::nullopt;
    }
    return v->get<bool>();
  }
  std::optional<std::string> String(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
      Problem(Str("\"", key, "\" must be a text"));
      return std::nullopt;
    }
    return v->get<std::string>();
  }
  /// [x, y]; a single number gives both.
  std::optional<Vec2> Vec2Of(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (v->is_number()) return Vec2(v->get<float>());
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
      return Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
    Problem(Str("\"", key, "\" must be [x, y]"));
    return std::nullopt;
  }
  /// [x, y, z]; [x, y] gives z = `z`; a single number gives (n, n, z) for scales or (0, 0, n) for angles.
  std::optional<Vec3> Vec3Of(const char* key, bool numberIsZ, float z) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    // ReadRect uses both forms: "rotation": 30 gives (0, 0, 30), a turn in the canvas plane, while
    // "scale": 2 gives (2, 2, 1) because it passes 1 as `z`.
    if (v->is_number())
      return numberIsZ ? Vec3(0, 0, v->get<float>()) : Vec3(v->get<float>(), v->get<float>(), z);
    if (v->is_array() && (v->size() == 2 || v->size() == 3)) {
      // An entry that is not a number falls through to the same report as a list of the wrong
      // length.
      bool ok = true;
      for (auto& e : *v) ok = ok && e.is_number();
      if (ok)
        return Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : z);
    }
    Problem(Str("\"", key, "\" must be [x, y, z]"));
    return std::nullopt;
  }
  /// "RRGGBB", "RRGGBBAA" (a leading "#" allowed) or [r, g, b(, a)] from 0 to 1.
  std::optional<Color> ColorOf(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (v->is_string()) {
      std::string s = v->get<std::string>();
      if (!s.empty() && s[0] == '#') s.erase(0, 1);
      // Reads the two digits at `i` and `i + 1` as a fraction of 255: "80" is 8 * 16 + 0 = 128,
      // which gives about 0.502. Any other character makes it return false.
      auto hex = [&](size_t i, float& out) {
        unsigned value = 0;
        for (size_t k = i; k < i + 2; ++k) {
          const char c = s[k];
          const int d = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
          if (d < 0) return false;
          value = value * 16 + static_cast<unsigned>(d);
        }
        out = value / 255.0f;
        return true;
      };
      // The length is tested before the digits, so `hex` never reads past the end of the text. Six
      // digits leave the alpha as Color's default has it. A text that fails here goes on to the
      // report at the end.
      Color c;
      if ((s.size() == 6 || s.size() == 8) && hex(0, c.r) && hex(2, c.g) && hex(4, c.b) &&
          (s.size() == 6 || hex(6, c.a)))
        return c;
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
      bool ok = true;
      for (auto& e : *v) ok = ok && e.is_number();
      if (ok)
        return Color{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                     v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
    }
    Problem(Str("\"", key, "\" must be \"RRGGBB\", \"RRGGBBAA\" or [r, g, b, a]"));
    return std::nullopt;
  }
  // Taking the table by reference keeps its length as N, so the loops cover exactly its entries.
  // Words must match in full, upper and lower case included.
  template <class E, size_t N>
  std::optional<E> Enum(const char* key, const Word<E> (&words)[N]) {
    auto s = String(key);
    if (!s) return std::nullopt;
    for (auto& w : words)
      if (*s == w.word) return w.value;
    // Nothing matched: the message spells out the allowed words, so the data can be corrected from
    // the log alone.
    std::string list;
    for (auto& w : words) list += std::string(list.empty() ? "" : ", ") + w.word;
    Problem(Str("\"", key, "\" must be one of ", list, " (not \"", *s, "\")"));
    return std::nullopt;
  }
  // Null stands for several cases: the field is absent or not a text, the name is empty, the
  // options bring no sprite lookup, or the lookup does not know the name. The last is only a
  // warning, and an empty name or a missing lookup is not reported at all.
  std::shared_ptr<Sprite> SpriteOf(const char* key) {
    auto name = String(key);
    if (!name || name->empty() || !m_opt.sprites) return nullptr;
    auto s = m_opt.sprites(*name);
    if (!s) Problem(Str("no sprite \"", *name, "\""), false);
    return s;
  }
  const std::string& where() const { return m_where; }

 private:
  const json& m_obj;
  std::string m_where;
  const UiTreeOptions& m_opt;
  int& m_problems;
  std::vector<std::string> m_seen;
};

// References inside the tree ("target", "fill", "handle", "graphic") are paths below the element, resolved
// once the whole tree stands.
struct Link {
  // The element that the path starts from.
  GameObject* owner;
  // A copy of the JSON path for messages, since the Fields that queued the link is gone by the
  // time it is applied.
  std::string where;
  std::string path;
  // Called only when the path led to an element, with that element. It holds plain pointers to
  // components, so the tree must still stand when it runs.
  std::function<void(GameObject*)> apply;
};

// The state of one Build call. Its Fields objects write to `problems`, ReadElement checks
// `elements` against the cap, and the control readers add to `links`, which Build works off at the
// end.
struct Builder {
  const UiTreeOptions& opt;
  int problems = 0;
  size_t elements = 0;
  std::vector<Link> links;

  // Gives the same line format and count as Fields::Problem, for code that has no Fields at hand,
  // such as the links.
  void Report(const std::string& where, const std::string& what) {
    ++problems;
    LogError(Str(opt.label, ": ", where, ": ", what));
  }

  void ReadRect(const json& j, RectTransform& rt, const std::string& where) {
    Fields f(j, where + " rect", opt, problems);
    Vec2 amin = rt.anchorMin(), amax = rt.anchorMax();
    if (auto p = f.String("anchor")) {
      bool found = false;
      for (auto& pr : kRectPresets)
        if (*p == pr.word) amin = pr.min, amax = pr.max, found = true;
      if (!found) f.Problem(Str("\"anchor\" has no preset \"", *p, "\""));
    }
    // Read after the preset, so an explicit corner replaces only its own half: "top" with
    // "anchorMin": [0, 1] gives anchors from (0, 1) to (0.5, 1).
    if (auto v = f.Vec2Of("anchorMin")) amin = *v;
    if (auto v = f.Vec2Of("anchorMax")) amax = *v;
    rt.SetAnchors(amin, amax);
    if (auto v = f.Vec2Of("pivot")) rt.SetPivot(*v);
    // Without a size, a stretched axis fills its anchors exactly and a fixed one is 100 units.
    Vec2 size(amin.x != amax.x ? 0.0f : 100.0f, amin.y != amax.y ? 0.0f : 100.0f);
    if (auto v = f.Vec2Of("size")) size = *v;
    rt.SetSizeDelta(size);
    Vec2 pos = rt.anchoredPosition();
    if (auto v = f.Vec2Of("pos")) pos = *v;
    float z = 0;
    if (auto v = f.Number("z")) z = *v;
    rt.SetAnchoredPosition3D(Vec3(pos, z));
    if (auto v = f.Vec3Of("rotation", true, 0)) rt.SetLocalEulerAngles(*v);
    if (auto v = f.Vec3Of("scale", false, 1)) rt.SetLocalScale(*v);
  }

  // Reads from the caller's Fields, so these keys stand in the same JSON object as the image's or
  // text's own and count as known there.
  void ReadGraphic(Fields& f, Graphic& g) {
    if (auto v = f.ColorOf("color")) g.SetColor(*v);
    if (auto v = f.Number("alpha")) g.SetAlpha(*v);
    if (auto v = f.Bool("raycastTarget")) g.SetRaycastTarget(*v);
    if (auto v = f.Bool("enabled")) g.SetEnabled(*v);
    if (auto v = f.Enum("mask", kMaskRoles)) g.SetMaskRole(*v);
  }

  void ReadImage(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " image", opt, problems);
    auto* img = go.AddComponent<Image>();
    ReadGraphic(f, *img);
    img->SetSprite(f.SpriteOf("sprite"));
    if (auto v = f.Enum("type", kImageTypes)) img->SetType(*v);
    if (auto v = f.Enum("fillMethod", kFillMethods)) img->SetFillMethod(*v);
    // The origin is held to 0 through 3 without a report, so 7 becomes 3.
    if (auto v = f.Int("fillOrigin")) img->SetFillOrigin(std::clamp(*v, 0, 3));
    if (auto v = f.Number("fillAmount")) img->SetFillAmount(*v);
    if (auto v = f.Bool("fillClockwise")) img->SetFillClockwise(*v);
    if (auto v = f.Bool("fillCenter")) img->SetFillCenter(*v);
    if (auto v = f.Bool("preserveAspect")) img->SetPreserveAspect(*v);
    if (auto v = f.Number("pixelsPerUnitMultiplier")) img->SetPixelsPerUnitMultiplier(*v);
    // Comes after the sprite is set. ReadElement has also dealt with "rect" by then, so the native
    // size has the last word over a "size" given there.
    if (auto v = f.Bool("nativeSize"); v && *v) img->SetNativeSize();
  }

  void ReadText(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " text", opt, problems);
    auto* t = go.AddComponent<Text>();
    ReadGraphic(f, *t);
    if (auto v = f.String("text")) t->SetText(*v);
    // A font that is not found raises the count, with no message logged from here. An empty name
    // is skipped and is no fault.
    if (auto v = f.String("font"); v && !v->empty() && !t->SetFontByName(*v)) ++problems;
    if (auto v = f.Int("size")) t->SetFontSize(*v);
    if (auto v = f.Enum("alignment", kAnchors)) t->SetAlignment(*v);
    if (auto v = f.Number("lineSpacing")) t->SetLineSpacing(*v);
    if (auto v = f.Bool("wrap"))
      t->SetHorizontalOverflow(*v ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    if (auto v = f.Bool("truncate"))
      t->SetVerticalOverflow(*v ? VerticalWrapMode::Truncate : VerticalWrapMode::Overflow);
    if (auto v = f.Bool("bestFit")) t->SetResizeTextForBestFit(*v);
    if (auto v = f.Int("minSize")) t->SetResizeTextMinSize(*v);
    if (auto v = f.Int("maxSize")) t->SetResizeTextMaxSize(*v);
  }

  // The part that button, slider and toggle share. It looks for a graphic on `go` itself, so an
  // image or text of the same element must have been added before this runs; the order of
  // kComponents sees to that.
  void ReadSelectable(Fields& f, Selectable& s, GameObject& go) {
    if (auto v = f.Bool("interactable")) s.SetInteractable(*v);
    if (auto v = f.Enum("transition", kTransitions)) s.SetTransition(*v);
    if (const json* c = f.Get("colors")) {
      // The nested object gets a Fields of its own, so its keys are checked apart from the
      // control's. The block starts from the control's present colours, and whatever the JSON
      // omits stays as it was.
      Fields cf(*c, f.where() + " colors", opt, problems);
      ColorBlock b = s.colors();
      if (auto v = cf.ColorOf("normal")) b.normalColor = *v;
      if (auto v = cf.ColorOf("highlighted")) b.highlightedColor = *v;
      if (auto v = cf.ColorOf("pressed")) b.pressedColor = *v;
      if (auto v = cf.ColorOf("disabled")) b.disabledColor = *v;
      if (auto v = cf.Number("multiplier")) b.colorMultiplier = *v;
      if (auto v = cf.Number("fade")) b.fadeDuration = *v;
      s.SetColors(b);
    }
    // Starts from the present state in the same way: a null from SpriteOf leaves that sprite
    // alone.
    SpriteState st = s.spriteState();
    if (auto sp = f.SpriteOf("highlightedSprite")) st.highlightedSprite = sp;
    if (auto sp = f.SpriteOf("pressedSprite")) st.pressedSprite = sp;
    if (auto sp = f.SpriteOf("disabledSprite")) st.disabledSprite = sp;
    s.SetSpriteState(st);
    // The default target is the element's own graphic; "target" points elsewhere.
    s.SetTargetGraphic(go.GetComponent<Graphic>());
    if (auto path = f.String("target")) {
      // The link runs long after this call has returned, so it captures the component's pointer
      // and a copy of the path, not the local references.
      Selectable* sel = &s;
      links.push_back({&go, f.where(), *path, [this, sel, w = f.where()](GameObject* t) {
                         auto* g = t->GetComponent<Graphic>();
                         if (!g) Report(w, "\"target\" has no image or text");
                         // Set even when null, after the report: the element's own graphic does
                         // not come back as a fallback.
                         sel->SetTargetGraphic(g);
                       }});
    }
  }

  void ReadButton(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " button", opt, problems);
    ReadSelectable(f, *go.AddComponent<Button>(), go);
  }

  void ReadSlider(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " slider", opt, problems);
    auto* s = go.AddComponent<Slider>();
    ReadSelectable(f, *s, go);
    if (auto v = f.Enum("direction", kDirections)) s->SetDirection(*v);
    if (auto v = f.Number("min")) s->SetMinValue(*v);
    if (auto v = f.Number("max")) s->SetMaxValue(*v);
    if (auto v = f.Bool("wholeNumbers")) s->SetWholeNumbers(*v);
    // Read once here and copied into the links, which run after `f` is gone.
    std::optional<float> value = f.Number("value");
    // Queues a link that hands the found element's RectTransform to the given setter. The value is
    // then applied again, because the rect was not attached yet when it was first set below.
    auto rectLink = [&](const char* key, void (Slider::*set)(RectTransform*)) {
      if (auto path = f.String(key))
        links.push_back({&go, f.where(), *path, [s, set, value](GameObject* t) {
                           (s->*set)(dynamic_cast<RectTransform*>(t->transform()));
                           if (value) s->SetValueWithoutNotify(*value);
                         }});
    };
    rectLink("fill", &Slider::SetFillRect);
    rectLink("handle", &Slider::SetHandleRect);
    // Needed besides the links, since a slider with neither "fill" nor "handle" queues none. It
    // follows the range and "wholeNumbers", so the value meets the final limits.
    if (value) s->SetValueWithoutNotify(*value);
  }

  void ReadToggle(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " toggle", opt, problems);
    auto* t = go.AddComponent<Toggle>();
    ReadSelectable(f, *t, go);
    // The check mark is not linked yet, so this only stores the state. SetGraphic, called from the
    // link below, then fades the graphic to match it.
    if (auto v = f.Bool("isOn")) t->SetIsOnWithoutNotify(*v);
    if (auto path = f.String("graphic"))
      links.push_back({&go, f.where(), *path, [this, t, w = f.where()](GameObject* g) {
                         auto* gr = g->GetComponent<Graphic>();
                         if (!gr) Report(w, "\"graphic\" has no image or text");
                         t->SetGraphic(gr);
                       }});
  }

  void ReadCanvas(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " canvas", opt, problems);
    auto* c = go.AddComponent<Canvas>();
    if (auto v = f.Int("sortingOrder")) c->SetSortingOrder(*v);
    if (auto v = f.Vec2Of("referenceResolution")) c->SetReferenceResolution(*v);
    if (auto v = f.Number("match")) c->SetMatchWidthOrHeight(*v);
  }

  void ReadGroup(const json& j, GameObject& go, const std::string& where) {
    Fields f(j, where + " group", opt, problems);
    auto* g = go.AddComponent<CanvasGroup>();
    if (auto v = f.Number("alpha")) g->SetAlpha(*v);
    if (auto v = f.Bool("interactable")) g->SetInteractable(*v);
    if (auto v = f.Bool("blocksRaycasts")) g->SetBlocksRaycasts(*v);
    if (auto v = f.Bool("ignoreParentGroups")) g->SetIgnoreParentGroups(*v);
  }

  /// Fills `go` from element `e` and makes its children. False when the element count cap was hit.
  bool ReadElement(const json& e, GameObject& go, const std::string& where) {
    Fields f(e, where, opt, problems);
    // The caller has already checked and used the name. Asking for it here only keeps it from
    // being reported as unknown.
    f.Get("name");
    // Each element starts on the UI layer, whatever its parent has: a "layer" field holds for its
    // own element and is not passed down.
    go.SetLayer(UiFactory::UiLayer());
    // The transform is put in place before anything else, as ReadRect and the components work on
    // it.
    auto* rt = go.UseTransform<RectTransform>();
    if (auto layer = f.Get("layer")) {
      // Stays -1 for a value that is neither a text nor a whole number, so the one range check
      // below catches a wrong type as well as a number out of range.
      int l = -1;
      if (layer->is_string()) l = Layers::NameToLayer(layer->get<std::string>());
      if (layer->is_number_integer()) l = layer->get<int>();
      if (l < 0 || l >= Layers::kCount) {
        f.Problem("\"layer\" must be a layer name or a number from 0 to 31");
      } else {
        go.SetLayer(l);
      }
    }
    if (auto v = f.String("tag")) go.SetTag(*v);
    if (const json* r = f.Get("rect")) ReadRect(*r, *rt, where);
    using Reader = void (Builder::*)(const json&, GameObject&, const std::string&);
    // Components are added in this order, whatever the order in the JSON. Image and text must stay
    // ahead of button, slider and toggle, because ReadSelectable takes the graphic already on the
    // element as the default target.
    static const std::pair<const char*, Reader> kComponents[] = {
        {"canvas", &Builder::ReadCanvas}, {"group", &Builder::ReadGroup},   {"image", &Builder::ReadImage},
        {"text", &Builder::ReadText},     {"button", &Builder::ReadButton}, {"slider", &Builder::ReadSlider},
        {"toggle", &Builder::ReadToggle}};
    for (auto& [key, read] : kComponents)
      if (const json* c = f.Get(key)) {
        if (!c->is_object()) {
          f.Problem(Str("\"", key, "\" must be an object"));
          continue;
        }
        (this->*read)(*c, go, where);
      }
    const json* kids = f.Get("children");
    if (kids && kids->is_array()) {
      for (const json& c : *kids) {
        // Counted before the child is checked, so a faulty entry uses up one of the allowed
        // elements too. The child that passes the cap is not created.
        if (++elements > UiTreeReader::kMaxElements) {
          Report(where, Str("more than ", UiTreeReader::kMaxElements, " elements; the rest are left out"));
          // Each caller up the recursion returns false in turn, so no further siblings are built
          // and the message appears once.
          return false;
        }
        // Checked before the object is made, since the name goes into the game object, into the
        // path for messages and into what links search for.
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
          Report(where, "a child must be an object with a text \"name\"");
          continue;
        }
        const std::string name = c["name"].get<std::string>();
        // Attached to its parent before it is filled, so the tree grows from the top down.
        GameObject* child = GameObject::Create(name, go.transform());
        if (!ReadElement(c, *child, Str(where, "/", name))) return false;
      }
    } else if (kids) {
      f.Problem("\"children\" must be a list");
    }
    // Active last, so building never wakes anything halfway.
    if (auto v = f.Bool("active")) go.SetActive(*v);
    return true;
  }
};
}  // namespace

// Returns null only for an unusable root. Other faults still give a tree, so a caller that wants
// flawless data must look at `problems`, which may be null when the count is of no interest. The
// caller owns the detached tree.
std::unique_ptr<GameObject> UiTreeReader::Build(const json& root, const UiTreeOptions& options,
                                                int* problems) {
  // The values follow the order of Builder's fields: options, problems, elements, links.
  Builder b{options, 0, 0, {}};
  if (!root.is_object() || !root.contains("name") || !root["name"].is_string()) {
    LogError(Str(options.label, ": the root must be an element with a text \"name\""));
    if (problems) *problems = 1;
    return nullptr;
  }
  const std::string name = root["name"].get<std::string>();
  auto tree = GameObject::CreateDetached(name);
  // The root is the first element; ReadElement counts only children.
  b.elements = 1;
  // The result is not needed: when the cap cut the tree short, the links of what was built are
  // still applied.
  b.ReadElement(root, *tree, name);
  // Applied in the order they were queued. An empty path or "." means the owner itself, so a
  // control can name its own element.
  for (Link& l : b.links) {
    Transform* t =
        l.path.empty() || l.path == "." ? l.owner->transform() : l.owner->transform()->Find(l.path);
    // The setter is not run for a missing element, so a control's "target" then stays the graphic
    // that ReadSelectable chose at first.
    if (!t) {
      b.Report(l.where, Str("no element \"", l.path, "\" below it"));
      continue;
    }
    l.apply(t->gameObject());
  }
  if (problems) *problems = b.problems;
  return tree;
}

std::unique_ptr<GameObject> UiTreeReader::Parse(std::string_view text, const UiTreeOptions& options,
                                                int* problems) {
  auto j = JsonReader::Parse(text, options.label);
  // Unreadable text counts as one problem, like a bad root in Build.
  if (!j) {
    if (problems) *problems = 1;
    return nullptr;
  }
  return Build(*j, options, problems);
}

}  // namespace eng::ui
