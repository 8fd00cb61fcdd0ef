/*
 * Turns a JSON recipe into the bytes of a template or scene package, refusing bad input with an
 * error that names its place in the recipe. Build parses the bytes and hands each material, then
 * the root object, to a Reader, which fills one ModelTree; Node walks the object tree and calls
 * Shape, MaterialFor and Collider on the way. Materials must be read before nodes, because shapes
 * look them up by name and store their index. The finished tree goes through GltfWriter, is read
 * back with GltfReader as a check, and is then packed.
 */
#include "tools/content-builder/ModelConverter.h"

#include <algorithm>
#include <map>

#include "engine/assets/GltfReader.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content-builder/BuildError.h"
#include "tools/content-builder/FontConverter.h"
#include "tools/content-builder/GltfWriter.h"
#include "tools/content-builder/RecipeReader.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;

// The layers the game names; a recipe that names another is a typo.
const std::vector<std::string>& GameLayers() {
  // Built once, on the first call. CheckLayer prints the names in this order when it refuses one.
  static const std::vector<std::string> layers = {"Default",        "Piece",    "Node", "Ball",
                                                  "PieceProjector", "HomeCube", "UI",   "ARPicture"};
  return layers;
}

// Returns `layer` unchanged, so the check can sit inside an assignment as in Node. `r` only
// supplies the recipe path for the error, so pass the reader of the field that holds the name.
std::string CheckLayer(const RecipeReader& r, const std::string& layer) {
  const auto& layers = GameLayers();
  if (std::find(layers.begin(), layers.end(), layer) == layers.end()) {
    std::string list;
    for (const auto& l : layers) list += (list.empty() ? "" : ", ") + l;
    r.Fail("\"" + layer + "\" is not one of the game's layers (" + list + ")");
  }
  return layer;
}

// glm multiplies column vectors, so the rightmost factor acts first: scale, then rotation, then
// translation. With scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7,
// 0, 0).
eng::Mat4 Placement(Vec3 position, const eng::Quat& rotation, Vec3 scale) {
  return glm::translate(eng::Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(eng::Mat4(1), scale);
}

// Collects the ModelTree of one recipe. Call Material for the materials, then Node for the root,
// then Take. Use a new Reader for each recipe, since the indices it hands out are positions in its
// own tree.
class Reader {
 public:
  Reader(std::string source, bool isScene) : m_source(std::move(source)), m_isScene(isScene) {}

  // The main colours are kept twice: in the material's own fields and under property names in
  // `extras`. "_Color" is set even when the recipe gives no colour (white), "_EmissionColor" only
  // when it gives "emission".
  void Material(const std::string& name, const RecipeReader& m) {
    m.ExpectObject({"shader", "color", "emission", "colors", "floats", "textures", "keywords", "renderQueue",
                    "doubleSided", "transparent"});
    ModelMaterial mat;
    mat.name = name;
    mat.extras.shader = m.Text("shader", "Standard");
    mat.color = m.Color("color", eng::Color{1, 1, 1, 1});
    mat.emission = m.Color("emission", eng::Color{0, 0, 0, 1});
    mat.extras.colors["_Color"] = mat.color;
    if (m.Has("emission")) mat.extras.colors["_EmissionColor"] = mat.emission;
    // Read after "color" and "emission", so an entry here with the same property name replaces the
    // value they put in `extras`.
    if (m.Has("colors")) {
      RecipeReader colors = m.Field("colors");
      if (!colors.value().is_object()) colors.Fail("expected an object of named colours");
      for (const auto& [key, v] : colors.value().items())
        mat.extras.colors[key] = colors.Color(key.c_str(), {});
    }
    if (m.Has("floats")) {
      RecipeReader floats = m.Field("floats");
      if (!floats.value().is_object()) floats.Fail("expected an object of named numbers");
      // The key comes from the object itself, so the fallback 0 applies only to an explicit null.
      for (const auto& [key, v] : floats.value().items())
        mat.extras.floats[key] = float(floats.Number(key.c_str(), 0, -1e6, 1e6));
    }
    if (m.Has("textures")) {
      RecipeReader textures = m.Field("textures");
      if (!textures.value().is_object()) textures.Fail("expected an object of named texture resource paths");
      for (const auto& [key, v] : textures.value().items())
        mat.extras.textures[key] = textures.Text(key.c_str(), "");
    }
    mat.extras.keywords = m.Texts("keywords");
    mat.extras.renderQueue = m.Int("renderQueue", -1, -1, 5000);
    mat.doubleSided = m.Bool("doubleSided", false);
    mat.blend = m.Bool("transparent", false);
    // Roughness is the complement of "_Glossiness": 0.7 gives 0.3. The clamp is needed because
    // "floats" accepts values far outside 0 to 1; 1.5 gives 0, not -0.5. Without the entry,
    // roughness keeps the default from ModelMaterial.
    auto gloss = mat.extras.floats.find("_Glossiness");
    if (gloss != mat.extras.floats.end()) mat.roughness = std::clamp(1.0f - gloss->second, 0.0f, 1.0f);
    // Before the push, the size equals the index the new material is about to get, so these two
    // lines must stay in this order.
    m_materialIndex[name] = int(m_tree.materials.size());
    m_tree.materials.push_back(std::move(mat));
  }

  // Returns an index into the tree's materials. A shape that names no material gets index 0, the
  // first one read. nlohmann::json keeps object keys sorted, so that is the first by name, not the
  // first written: with "wood" and then "brass" in the recipe, it is "brass".
  int MaterialFor(const RecipeReader& shape) {
    if (!shape.Has("material")) {
      if (m_tree.materials.empty()) {  // a plain white material for recipes that name none
        ModelMaterial plain;
        plain.name = "Default";
        plain.extras.colors["_Color"] = plain.color;
        // Registered by name as well, so a later shape that asks for "Default" finds this one.
        // Later shapes without a material see a list that is no longer empty and share it too.
        m_materialIndex[plain.name] = 0;
        m_tree.materials.push_back(plain);
      }
      return 0;
    }
    const std::string name = shape.Text("material", "");
    auto it = m_materialIndex.find(name);
    if (it == m_materialIndex.end()) shape.Field("material").Fail("no material is named \"" + name + "\"");
    return it->second;
  }

  // Builds one shape's mesh with its own position, rotation and scale already worked into the
  // vertices, so the caller can merge several shapes into one mesh. The caller must have checked
  // that `s` is an object. Each branch calls `expect` before it reads its own fields, so a
  // misspelt field is reported instead of silently giving way to a default.
  MeshData Shape(const RecipeReader& s) {
    const std::string type =
        s.Choice("type", "", {"box", "sphere", "cylinder", "capsule", "torus", "rod", "lathe", "extrusion"});
    // Each type brings its own default, but all that use it share the limits 3 to 128; three is
    // the fewest sides that enclose an area.
    auto segments = [&](int fallback) { return s.Int("segments", fallback, 3, 128); };
    MeshData mesh;
    const std::initializer_list<std::string_view> common = {"type", "material", "position", "rotation",
                                                            "scale"};
    // Accepts the common fields plus the type's own, so "bevel" on a sphere fails even though a
    // box has it. A new field must be added to its branch's list, or recipes that use it are
    // refused.
    auto expect = [&](std::initializer_list<std::string_view> own) {
      std::vector<std::string_view> all(common);
      all.insert(all.end(), own);
      // ExpectObject takes an initializer list; check here with the combined list.
      for (const auto& [key, v] : s.value().items())
        if (std::find(all.begin(), all.end(), key) == all.end())
          s.Field(key.c_str()).Fail("is not a field of a " + type);
    };
    if (type == "box") {
      expect({"size", "bevel", "bevelSegments"});
      const Vec3 size = s.Vec3("size", Vec3(1));
      // Vec3 itself allows zero and negative numbers, so the sides are checked here.
      if (size.x <= 0 || size.y <= 0 || size.z <= 0) s.Field("size").Fail("every side must be above 0");
      mesh = MeshBuilder::Box(size, float(s.Number("bevel", 0, 0, 1e4)), s.Int("bevelSegments", 2, 1, 16));
    } else if (type == "sphere") {
      expect({"radius", "segments", "rings"});
      mesh = MeshBuilder::Sphere(float(s.Number("radius", 0.5, 1e-4, 1e4)), segments(16),
                                 s.Int("rings", 10, 2, 64));
    } else if (type == "cylinder") {
      expect({"radius", "height", "bevel", "segments", "bevelSegments"});
      mesh = MeshBuilder::Cylinder(
          float(s.Number("radius", 0.5, 1e-4, 1e4)), float(s.Number("height", 1, 1e-4, 1e4)),
          float(s.Number("bevel", 0, 0, 1e4)), segments(20), s.Int("bevelSegments", 2, 1, 16));
    } else if (type == "capsule") {
      expect({"radius", "height", "segments", "rings"});
      mesh = MeshBuilder::Capsule(float(s.Number("radius", 0.5, 1e-4, 1e4)),
                                  float(s.Number("height", 2, 1e-4, 1e4)), segments(16),
                                  s.Int("rings", 8, 2, 64));
    } else if (type == "torus") {
      expect({"radius", "tube", "segments", "sides"});
      mesh = MeshBuilder::Torus(float(s.Number("radius", 0.5, 1e-4, 1e4)),
                                float(s.Number("tube", 0.1, 1e-4, 1e4)), segments(24),
                                s.Int("sides", 10, 3, 64));
    } else if (type == "rod") {
      expect({"from", "to", "radius", "segments", "roundEnds"});
      const Vec3 from = s.Vec3("from", Vec3(0)), to = s.Vec3("to", Vec3(0, 1, 0));
      // With both ends at the same place the rod would have no direction to point in.
      if (glm::length(to - from) <= 0) s.Fail("a rod needs \"from\" and \"to\" apart");
      mesh = MeshBuilder::Rod(from, to, float(s.Number("radius", 0.05, 1e-4, 1e4)), segments(10),
                              s.Bool("roundEnds", false));
    } else if (type == "lathe") {
      expect({"profile", "segments", "smoothAngle"});
      // The "smoothAngle" of a lathe is used up in Profile, which turns it into doubled points;
      // MeshBuilder::Lathe sees only the finished profile.
      mesh = MeshBuilder::Lathe(Profile(s.Field("profile"), float(s.Number("smoothAngle", 40, 0, 180))),
                                segments(20));
    } else {
      // Only "extrusion" is left here, because Choice has already refused names outside its list.
      expect({"outline", "depth", "smoothAngle"});
      RecipeReader outline = s.Field("outline");
      std::vector<Vec2> points;
      for (size_t i = 0; i < outline.Size(); ++i) {
        RecipeReader p = outline.Item(i);
        if (!p.value().is_array() || p.value().size() != 2) p.Fail("expected [x, y]");
        points.emplace_back(float(p.Item(0).AsNumber(-1e4, 1e4)), float(p.Item(1).AsNumber(-1e4, 1e4)));
      }
      if (points.size() < 3) outline.Fail("an outline needs at least 3 points");
      try {
        mesh = MeshBuilder::Extrusion(points, float(s.Number("depth", 1, 1e-4, 1e4)),
                                      float(s.Number("smoothAngle", 30, 0, 180)));
      } catch (const std::invalid_argument& e) {
        // Extrusion throws when the outline crosses itself. Failing through `outline` turns that
        // into a BuildError that points at the field in the recipe.
        outline.Fail(e.what());
      }
    }
    const eng::Quat rotation = eng::math::Euler(s.Vec3("rotation", Vec3(0)));
    MeshData placed;
    // Append to an empty mesh serves as the transform step: it moves the vertices and also
    // corrects the normals, including for a negative (mirroring) scale.
    placed.Append(mesh, Placement(s.Vec3("position", Vec3(0)), rotation, s.Vec3("scale", Vec3(1))));
    return placed;
  }

  // A lathe profile [[r, y], ...] from bottom to top; normals follow the profile, with a crease (the point
  // doubled) wherever it bends more than `smoothAngle`.
  std::vector<ProfilePoint> Profile(const RecipeReader& list, float smoothAngle) {
    std::vector<Vec2> pts;
    for (size_t i = 0; i < list.Size(); ++i) {
      RecipeReader p = list.Item(i);
      if (!p.value().is_array() || p.value().size() != 2) p.Fail("expected [radius, height]");
      pts.emplace_back(float(p.Item(0).AsNumber(0, 1e4)), float(p.Item(1).AsNumber(-1e4, 1e4)));
    }
    if (pts.size() < 2) list.Fail("a profile needs at least 2 points");
    // Turns the direction of travel a quarter turn clockwise in the (radius, height) plane, which
    // points away from the axis when the profile runs upwards. From (1, 0) to (1, 2) the step is
    // (0, 2) and the normal (1, 0); from (0, 0) to (1, 0) it is (0, -1), facing down. Two equal
    // points have no direction and get (1, 0), since normalizing a zero vector would give NaN.
    auto outward = [](Vec2 a, Vec2 b) {
      const Vec2 t = b - a;
      const Vec2 n(t.y, -t.x);
      return glm::length(n) > 0 ? glm::normalize(n) : Vec2(1, 0);
    };
    // Comparing cosines avoids an arccosine per point. The cosine falls as the angle grows, so a
    // gentler bend means a larger dot product: 40 degrees gives about 0.766.
    const float smoothCos = std::cos(smoothAngle * eng::math::kDeg2Rad);
    std::vector<ProfilePoint> out;
    for (size_t i = 0; i < pts.size(); ++i) {
      // The first point has no segment before it and borrows the one after; reading `i + 1` there
      // relies on the check for at least 2 points above. The last point likewise reuses `before`,
      // so an end point compares a normal with itself.
      const Vec2 before = i > 0 ? outward(pts[i - 1], pts[i]) : outward(pts[i], pts[i + 1]);
      const Vec2 after = i + 1 < pts.size() ? outward(pts[i], pts[i + 1]) : before;
      if (glm::dot(before, after) >= smoothCos) {
        // The normalized sum points halfway between the two normals: (1, 0) and (0.8, 0.6) have
        // the dot product 0.8, which passes at 40 degrees, and give about (0.95, 0.32).
        const Vec2 n = glm::normalize(before + after);
        out.push_back({pts[i].x, pts[i].y, n.x, n.y});
      } else {
        // The copy with the lower segment's normal must come first, since the profile runs from
        // bottom to top. [[0, 0], [1, 0], [1, 2]] at 40 degrees yields four points: the corner (1,
        // 0) appears with normal (0, -1) and again with (1, 0).
        out.push_back({pts[i].x, pts[i].y, before.x, before.y});
        out.push_back({pts[i].x, pts[i].y, after.x, after.y});
      }
    }
    return out;
  }

  // Unlike shapes, colliders accept the same fields whatever their type, and fields left out are
  // filled with defaults. `hasMesh` tells whether the same object has shapes; those of its
  // children do not count.
  eng::ColliderInfo Collider(const RecipeReader& c, bool hasMesh) {
    c.ExpectObject({"type", "center", "size", "radius", "height", "direction", "trigger", "convex"});
    eng::ColliderInfo info;
    const std::string type = c.Choice("type", "", {"box", "sphere", "capsule", "mesh"});
    info.shape = type == "box"       ? eng::ColliderType::Box
                 : type == "sphere"  ? eng::ColliderType::Sphere
                 : type == "capsule" ? eng::ColliderType::Capsule
                                     : eng::ColliderType::Mesh;
    info.isTrigger = c.Bool("trigger", false);
    info.center = c.Vec3("center", Vec3(0));
    info.size = c.Vec3("size", Vec3(1));
    info.radius = float(c.Number("radius", 0.5, 0, 1e4));
    info.height = float(c.Number("height", 2, 0, 1e4));
    const std::string dir = c.Choice("direction", "y", {"x", "y", "z"});
    // The axis is stored as an index: x is 0, y is 1, z is 2.
    info.direction = dir == "x" ? 0 : dir == "y" ? 1 : 2;
    info.convex = c.Bool("convex", false);
    if (info.shape == eng::ColliderType::Mesh && !hasMesh)
      c.Fail("a mesh collider needs shapes on the same object");
    return info;
  }

  // Reads an object and, by recursion, its children, and returns its index in the tree. Indices
  // follow the order of entry: the root is 0, its first child 1, that child's own children come
  // next, and only then the root's second child.
  int Node(const RecipeReader& n, const std::string& defaultName, bool isRoot) {
    n.ExpectObject({"name", "layer", "tag", "active", "position", "rotation", "scale", "shape", "shapes",
                    "colliders", "kinematic", "text", "camera", "components", "children"});
    // The slot is claimed before the children are read, so that the root stays at index 0 and a
    // parent comes before its children. The data is gathered in the local `node`, because the
    // recursion grows the vector and would invalidate a reference into it.
    const int index = int(m_tree.nodes.size());
    m_tree.nodes.emplace_back();
    ModelNode node;
    if (!isRoot && !n.Has("name")) n.Fail("every child object needs a \"name\"");
    node.name = n.Text("name", defaultName);
    if (isRoot && m_isScene && node.name != defaultName)
      n.Field("name").Fail("a scene's root object must be named \"" + defaultName + "\", as its file");
    node.position = n.Vec3("position", Vec3(0));
    node.rotation = eng::math::Euler(n.Vec3("rotation", Vec3(0)));
    node.scale = n.Vec3("scale", Vec3(1));
    if (n.Has("shape") && n.Has("shapes")) n.Fail("give either \"shape\" or \"shapes\"");
    std::vector<RecipeReader> shapes;
    if (n.Has("shape")) shapes.push_back(n.Field("shape"));
    if (n.Has("shapes"))
      for (size_t i = 0; i < n.Field("shapes").Size(); ++i) shapes.push_back(n.Field("shapes").Item(i));
    std::map<int, MeshData> byMaterial;  // shapes of one material share one primitive
    for (const auto& s : shapes) {
      if (!s.value().is_object()) s.Fail("expected a shape object");
      const int material = MaterialFor(s);
      // The identity matrix is right here because Shape has already applied the shape's own
      // placement. The object's own position, rotation and scale stay on the node.
      byMaterial[material].Append(Shape(s), eng::Mat4(1));
    }
    for (auto& [material, mesh] : byMaterial) node.parts.emplace_back(material, std::move(mesh));
    // When "layer" is missing, Field still returns a reader for it, with a null value, so the call
    // works and the fallback goes through the same check.
    node.extras.layer = CheckLayer(n.Field("layer"), n.Text("layer", "Default"));
    node.extras.tag = n.Text("tag", "Untagged");
    node.extras.active = n.Bool("active", true);
    node.extras.kinematic = n.Bool("kinematic", false);
    // A missing list reads as null, for which Size gives 0, so the loop is simply skipped.
    // "components" and "children" below work the same way.
    RecipeReader colliders = n.Field("colliders");
    for (size_t i = 0; i < colliders.Size(); ++i)
      node.extras.colliders.push_back(Collider(colliders.Item(i), !shapes.empty()));
    if (n.Has("text")) {
      RecipeReader t = n.Field("text");
      t.ExpectObject({"text", "font", "size", "color", "alignment"});
      eng::TextLabelInfo text;
      text.text = t.Text("text", "");
      text.font = t.Text("font", "");
      const auto& fonts = FontConverter::GameFontNames();
      if (!text.font.empty() && std::find(fonts.begin(), fonts.end(), text.font) == fonts.end())
        t.Field("font").Fail("\"" + text.font + "\" is not one of the game's font names");
      text.size = float(t.Number("size", 1, 1e-4, 1e4));
      text.color = t.Color("color", eng::Color{1, 1, 1, 1});
      text.alignment = t.Choice("alignment", "center", {"left", "center", "right"});
      node.extras.text = text;
    }
    if (n.Has("camera")) {
      RecipeReader c = n.Field("camera");
      c.ExpectObject(
          {"orthographic", "fov", "size", "near", "far", "depth", "clear", "background", "cullingMask"});
      eng::CameraInfo cam;
      cam.orthographic = c.Bool("orthographic", false);
      cam.fieldOfView = float(c.Number("fov", 60, 1, 179));
      cam.orthographicSize = float(c.Number("size", 5, 1e-4, 1e4));
      cam.nearClip = float(c.Number("near", 0.3, 1e-4, 1e5));
      cam.farClip = float(c.Number("far", 1000, 1e-3, 1e6));
      // The two ranges overlap, so each value can be valid alone and the pair still wrong, such as
      // near 10 with far 5.
      if (cam.farClip <= cam.nearClip) c.Fail("\"far\" must be beyond \"near\"");
      cam.depth = float(c.Number("depth", 0, -100, 100));
      cam.clearFlags = c.Choice("clear", "color", {"color", "depth", "skybox", "nothing"});
      cam.background = c.Color("background", cam.background);
      cam.cullingMask = c.Texts("cullingMask");
      // Checking through Item(i) makes the error name the exact list entry.
      for (size_t i = 0; i < cam.cullingMask.size(); ++i)
        CheckLayer(c.Field("cullingMask").Item(i), cam.cullingMask[i]);
      node.extras.camera = cam;
    }
    RecipeReader components = n.Field("components");
    for (size_t i = 0; i < components.Size(); ++i) {
      RecipeReader c = components.Item(i);
      if (!c.value().is_object() || !c.value().contains("type") || !c.value()["type"].is_string())
        c.Fail("expected an object with a text \"type\"");
      // The component's JSON is passed on whole; only the presence of a text "type" is checked
      // here, so mistakes in its other fields are not reported at this point.
      node.extras.components.push_back(c.value());
    }
    RecipeReader children = n.Field("children");
    for (size_t i = 0; i < children.Size(); ++i) node.children.push_back(Node(children.Item(i), "", false));
    // Fills the claimed slot last, indexing afresh because the vector may have moved while the
    // children were read.
    m_tree.nodes[size_t(index)] = std::move(node);
    return index;
  }

  // Moves the tree out, so call it once, after the last Node call.
  ModelTree Take() { return std::move(m_tree); }

 private:
  std::string m_source;
  bool m_isScene;
  ModelTree m_tree;
  // Maps a material's name to its position in `m_tree.materials`; add to both together.
  std::map<std::string, int> m_materialIndex;
};

}  // namespace

// Recipe errors, writer exceptions, a failed read-back and a failed packing all leave as
// BuildError with `source`, so the caller gets either a complete package or an exception.
std::vector<uint8_t> ModelConverter::Build(const std::string& source, const std::vector<uint8_t>& bytes,
                                           const std::string& defaultRootName, bool isScene,
                                           const std::string& payloadName) {
  std::string error;
  auto json = eng::JsonReader::TryParse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error, 8 << 20, 48);
  if (!json) throw BuildError(source, error);
  RecipeReader recipe(source, *json);
  recipe.ExpectObject({"materials", "root", "comment"});
  Reader reader(source, isScene);
  if (recipe.Has("materials")) {
    RecipeReader materials = recipe.Field("materials");
    if (!materials.value().is_object()) materials.Fail("expected an object of named materials");
    for (const auto& [name, m] : materials.value().items())
      reader.Material(name, materials.Field(name.c_str()));
  }
  if (!recipe.Has("root")) recipe.Fail("a model needs a \"root\" object");
  reader.Node(recipe.Field("root"), defaultRootName, true);
  ModelTree tree = reader.Take();

  std::vector<uint8_t> glb;
  try {
    glb = GltfWriter::Write(tree);
  } catch (const std::exception& e) {
    throw BuildError(source, e.what());
  }
  // The game's own reader must accept what was written.
  auto back = eng::GltfReader::TryRead(glb.data(), glb.size(), &error);
  if (!back) throw BuildError(source, "made a template the game refuses: " + error);
  // Only the number of nodes is compared, which catches objects lost or added on the way, not
  // changed contents.
  if (back->nodes.size() != tree.nodes.size())
    throw BuildError(source, "made a template that reads back differently");
  auto package = eng::PackageWriter::Build(isScene ? eng::PackageKind::Scene : eng::PackageKind::Template,
                                           payloadName, glb);
  if (package.empty()) throw BuildError(source, "could not be packed");
  return package;
}

}  // namespace content
