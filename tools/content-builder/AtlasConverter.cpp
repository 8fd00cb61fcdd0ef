/*
 * Renders a list of SVG files to images, packs them into one power-of-two picture and returns two
 * packages, the PNG and a JSON table of sprite rectangles. The settings are read first, because
 * the scale decides the rendered sizes and the padding decides the packed ones. The names, images
 * and packing rectangles share one index from rendering to the final table. Bad settings and
 * sprites that do not fit end in a BuildError, and nothing is written to disk here.
 */
#include "tools/content-builder/AtlasConverter.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content-builder/BuildError.h"
#include "tools/content-builder/ResourcePath.h"
#include "tools/content-builder/SvgConverter.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace content {
namespace {

struct SpriteSettings {
  float pivot[2] = {0.5f, 0.5f};
  int border[4] = {0, 0, 0, 0};  // left, bottom, right, top
};

struct Settings {
  int padding = 2;
  double scale = 1.0;
  int maxSize = 2048;
  std::map<std::string, SpriteSettings> sprites;
};

// Without a settings file the struct's defaults apply; a file that exists but cannot be used is an
// error and never falls back to them. The range checks come after parsing, so they see the final
// values.
Settings ReadSettings(const std::string& source, const std::filesystem::path& file) {
  Settings s;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return s;
  const std::string where = source + "/atlas.json";
  auto bytes = ResourcePath::ReadFile(where, file);
  std::string error;
  auto json = eng::JsonReader::TryParse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error, 1 << 20, 16);
  if (!json) throw BuildError(where, error);
  if (!json->is_object()) throw BuildError(where, "must be a JSON object");
  try {
    // Passing the current member as the fallback keeps the defaults in one place, the struct. A
    // key that is present with the wrong type throws, and the catch below turns that into a
    // BuildError.
    s.padding = json->value("padding", s.padding);
    s.scale = json->value("scale", s.scale);
    s.maxSize = json->value("maxSize", s.maxSize);
    // Held in a named variable because items() only refers to its object; a temporary could be
    // gone while the loop still walks it.
    const nlohmann::json spriteSettings = json->value("sprites", nlohmann::json::object());
    for (const auto& [name, v] : spriteSettings.items()) {
      SpriteSettings sp;
      if (v.contains("pivot")) {
        auto p = v.at("pivot").get<std::vector<float>>();
        // BuildError is not a json exception, so this message passes the catch below unchanged.
        if (p.size() != 2) throw BuildError(where, "sprites." + name + ".pivot must be 2 numbers");
        sp.pivot[0] = p[0], sp.pivot[1] = p[1];
      }
      if (v.contains("border")) {
        auto b = v.at("border").get<std::vector<int>>();
        if (b.size() != 4)
          throw BuildError(where,
                           "sprites." + name + ".border must be 4 whole numbers (left, bottom, right, top)");
        std::copy(b.begin(), b.end(), sp.border);
      }
      s.sprites[name] = sp;
    }
  } catch (const nlohmann::json::exception& e) {
    throw BuildError(where, std::string("has a setting of the wrong type (") + e.what() + ")");
  }
  if (s.padding < 0 || s.padding > 64) throw BuildError(where, "padding must be 0 to 64 pixels");
  if (!(s.scale > 0 && s.scale <= 16)) throw BuildError(where, "scale must be above 0 and at most 16");
  // The lower bound matches the 16 x 16 size at which packing starts; a smaller limit would end
  // the search before its first attempt.
  if (s.maxSize < 16 || s.maxSize > 4096) throw BuildError(where, "maxSize must be 16 to 4096");
  return s;
}

// Copies the sprite's edge pixels outwards into its padding, so filtering at the edge never picks up a
// neighbour.
void Blit(eng::Image& atlas, const eng::Image& sprite, int x0, int y0, int pad) {
  // x and y are relative to the sprite's own corner, not to its padded cell. With pad 2 and a
  // sprite 10 pixels wide, x runs from -2 to 11: -2 and -1 repeat column 0, and 10 and 11 repeat
  // column 9.
  for (int y = -pad; y < sprite.height + pad; ++y)
    for (int x = -pad; x < sprite.width + pad; ++x) {
      const int ax = x0 + x, ay = y0 + y;
      if (ax < 0 || ay < 0 || ax >= atlas.width || ay >= atlas.height) continue;
      const int sx = std::clamp(x, 0, sprite.width - 1), sy = std::clamp(y, 0, sprite.height - 1);
      // Four bytes a pixel, row after row; widening to size_t before multiplying keeps large
      // offsets out of int arithmetic.
      const uint8_t* from = &sprite.rgba[(size_t(sy) * size_t(sprite.width) + size_t(sx)) * 4];
      std::copy(from, from + 4, &atlas.rgba[(size_t(ay) * size_t(atlas.width) + size_t(ax)) * 4]);
    }
}

}  // namespace

std::vector<BuiltFile> AtlasConverter::Build(const std::string& source,
                                             const std::vector<std::filesystem::path>& files,
                                             const std::filesystem::path& settingsFile,
                                             const std::string& textureOutput,
                                             const std::string& spritesOutput,
                                             const std::string& payloadStem) {
  const Settings settings = ReadSettings(source, settingsFile);
  std::vector<std::string> names;
  std::vector<eng::Image> images;
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    const std::string where = source + "/" + file.filename().string();
    images.push_back(SvgConverter::Render(where, ResourcePath::ReadFile(where, file), settings.scale));
    names.push_back(name);
  }
  // A settings entry that matches no file is refused, so a misspelt or renamed sprite cannot
  // silently lose its pivot and border.
  for (const auto& [name, s] : settings.sprites)
    if (std::find(names.begin(), names.end(), name) == names.end())
      throw BuildError(source + "/atlas.json",
                       "has settings for \"" + name + "\", which is no sprite of the atlas");

  const int pad = settings.padding;
  std::vector<stbrp_rect> rects(images.size());
  long long area = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    rects[i].id = int(i);
    // The packer sees the padded cell: a 10 x 6 sprite with padding 2 takes 14 x 10. The summed
    // area is only a lower bound, used to pass over sizes that cannot possibly be enough.
    rects[i].w = images[i].width + 2 * pad;
    rects[i].h = images[i].height + 2 * pad;
    area += (long long)rects[i].w * rects[i].h;
  }
  // The smallest power-of-two atlas (growing width first, then height) that holds every sprite.
  int w = 16, h = 16;
  while ((long long)w * h < area) (w <= h ? w : h) *= 2;
  bool packed = false;
  // The smaller side doubles, width first on a tie. An area of 300 rules out 16 x 16 (256), so the
  // first attempt is 32 x 16, and if that fails the next is 32 x 32. Sides stay powers of two, so
  // a maxSize of 1000 allows 512 at most.
  while (!packed && w <= settings.maxSize && h <= settings.maxSize) {
    // One node per pixel of width is what stb_rect_pack needs to work without rounding widths. The
    // context points into this array, so both are made anew for each attempt.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
    for (auto& r : rects) r.was_packed = 0;
    // Returns 1 only when every rectangle was placed. The packer restores the array's order before
    // returning, so rects[i] still belongs to images[i].
    packed = stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
    if (!packed) (w <= h ? w : h) *= 2;
  }
  if (!packed)
    throw BuildError(source, "does not fit in " + std::to_string(settings.maxSize) + " x " +
                                 std::to_string(settings.maxSize) +
                                 " pixels; split it or raise maxSize in atlas.json");

  eng::Image atlas{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)};
  nlohmann::ordered_json rectsJson = nlohmann::ordered_json::object();
  std::vector<size_t> order(images.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Entries are written in name order, so the order of the table does not depend on the order in
  // which the files were passed in.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
  for (size_t i : order) {
    const auto& r = rects[i];
    const int x = r.x + pad, yTop = r.y + pad;
    Blit(atlas, images[i], x, yTop, pad);
    const auto it = settings.sprites.find(names[i]);
    const SpriteSettings s = it == settings.sprites.end() ? SpriteSettings{} : it->second;
    // Rows are counted from the top while packing but from the bottom in the table, so y is
    // flipped: with h 64, yTop 10 and a height of 20, y is 64 - 30 = 34. Pivot and border are
    // written as given, without applying the scale.
    rectsJson[names[i]] = {{"x", x},
                           {"y", h - (yTop + images[i].height)},
                           {"width", images[i].width},
                           {"height", images[i].height},
                           {"pivot", {s.pivot[0], s.pivot[1]}},
                           {"border", {s.border[0], s.border[1], s.border[2], s.border[3]}}};
  }
  nlohmann::ordered_json doc;
  doc["width"] = w;
  doc["height"] = h;
  doc["sprites"] = std::move(rectsJson);
  const std::string text = doc.dump(1) + "\n";

  auto png = eng::ImageCodec::EncodePng(atlas);
  auto texture = eng::PackageWriter::Build(eng::PackageKind::Texture, payloadStem + ".png", png);
  auto sprites = eng::PackageWriter::Build(eng::PackageKind::Data, payloadStem + ".sprites.json",
                                           std::vector<uint8_t>(text.begin(), text.end()));
  // Checking all three at the end is enough: a package made from an empty PNG is thrown away here
  // before anything is returned.
  if (png.empty() || texture.empty() || sprites.empty()) throw BuildError(source, "could not be packed");
  return {{textureOutput, std::move(texture)}, {spritesOutput, std::move(sprites)}};
}

}  // namespace content
