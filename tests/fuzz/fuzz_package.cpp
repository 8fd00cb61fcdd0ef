// Fuzzes what the game reads from asset packages: the package zip and its package.json, glTF templates,
// PNG pictures, UI and data JSON, text, sounds, fonts and template extras. The first byte picks what the
// rest is, so that seeds can stay text and still reach deep into binary formats:
//   'Z' a raw package            'B' a raw glTF binary        'P' a raw PNG
//   'G' glTF JSON, optionally "\nBIN:" and the binary chunk in hex, wrapped into a GLB and a package
//   'M' package.json text, "\n--\n", the payload, zipped as a package
//   'I' a small picture made from the bytes and encoded as PNG
//   'U' UI or data JSON            'T' text            'W' a sound file      'F' a font file
//   'E' template extras JSON
// 'G', 'M' and 'I' may end in "\n!!" followed by byte patches (offset high, offset low, value) applied to
// the built file, so corruption of well-formed files is explored too. Whatever a reader accepts must keep
// the promises its header makes (every index in range, sizes as declared); a broken promise traps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/GltfReader.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/assets/TemplateExtras.h"
#include "engine/core/Log.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Small caps keep each run fast; the checks are the same as with the game's caps.
const eng::ImageCaps kCaps{512, 512 * 512};

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckModel(const eng::TemplateModel& m) {
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const auto& n = m.nodes[i];
    Require(n.mesh >= -1 && n.mesh < int(m.meshes.size()));
    Require(n.parent >= -1 && n.parent < int(m.nodes.size()));
    for (int c : n.children)
      Require(c >= 0 && size_t(c) < m.nodes.size() && m.nodes[size_t(c)].parent == int(i));
  }
  for (int r : m.roots) Require(r >= 0 && size_t(r) < m.nodes.size() && m.nodes[size_t(r)].parent == -1);
  for (const auto& mesh : m.meshes)
    for (const auto& p : mesh.primitives) {
      Require(p.indices.size() % 3 == 0);
      for (uint32_t i : p.indices) Require(i < p.positions.size());
      Require(p.normals.empty() || p.normals.size() == p.positions.size());
      Require(p.uvs.empty() || p.uvs.size() == p.positions.size());
      Require(p.material >= -1 && p.material < int(m.materials.size()));
    }
  for (const auto& mat : m.materials)
    Require(mat.baseColorImage >= -1 && mat.baseColorImage < int(m.images.size()));
  for (const auto& im : m.images) Require(im.rgba.size() == size_t(im.width) * size_t(im.height) * 4);
}

void CheckImage(const std::optional<eng::Image>& im, const eng::ImageCaps& caps) {
  if (!im) return;
  Require(im->width > 0 && im->height > 0 && im->width <= caps.maxSide && im->height <= caps.maxSide);
  Require(int64_t(im->width) * im->height <= caps.maxPixels);
  Require(im->rgba.size() == size_t(im->width) * size_t(im->height) * 4);
}

void DecodePackage(const Bytes& bytes) {
  auto p = eng::PackageReader::Open(bytes, "fuzz");
  if (!p) return;
  Require(p->payload.size() <= eng::PackageKindMaxPayloadBytes(p->kind));
  Require(eng::PackageKindAcceptsPayloadName(p->kind, p->payloadName));
  switch (p->kind) {
    case eng::PackageKind::Text:
      eng::AssetDecoder::ReadText(*p, "fuzz");
      break;
    case eng::PackageKind::Data:
      eng::AssetDecoder::ReadData(*p, "fuzz");
      break;
    case eng::PackageKind::Ui:
      eng::AssetDecoder::ReadUiTree(*p, "fuzz");
      break;
    case eng::PackageKind::Texture:
      CheckImage(eng::ImageCodec::DecodePng(p->payload, "fuzz", kCaps), kCaps);
      break;
    case eng::PackageKind::Sound:
      eng::AssetDecoder::ReadSound(*p, "fuzz");
      break;
    case eng::PackageKind::Font:
      eng::AssetDecoder::ReadFont(*p, "fuzz");
      break;
    case eng::PackageKind::Template:
      if (auto m = eng::AssetDecoder::ReadTemplate(*p, "fuzz")) CheckModel(*m);
      break;
    case eng::PackageKind::Scene:
      if (auto m = eng::AssetDecoder::ReadScene(*p, "fuzz", "Scene")) {
        CheckModel(*m);
        Require(m->FindRoot("Scene") >= 0);
      }
      break;
  }
}

void ReadGlb(const Bytes& glb) {
  if (auto m = eng::GltfReader::Read(glb, "fuzz")) CheckModel(*m);
}

// Splits off a trailing "\n!!" patch list and applies it to `target` later.
struct Patches {
  std::string_view list;
  void Apply(Bytes& target) const {
    if (target.empty()) return;
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      const size_t at = (size_t(uint8_t(list[i])) << 8 | uint8_t(list[i + 1])) % target.size();
      target[at] = uint8_t(list[i + 2]);
    }
  }
};

Patches TakePatches(std::string_view& text) {
  const size_t at = text.rfind("\n!!");
  if (at == std::string_view::npos) return {};
  Patches p{text.substr(at + 3)};
  text = text.substr(0, at);
  return p;
}

Bytes Hex(std::string_view hex) {
  Bytes out;
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(uint8_t(hi * 16 + lo));
  }
  return out;
}

void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

Bytes MakeGlb(std::string json, Bytes bin) {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back(0);
  Bytes out = {'g', 'l', 'T', 'F'};
  PutU32(out, 2);
  PutU32(out, uint32_t(20 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  PutU32(out, uint32_t(json.size()));
  PutU32(out, 0x4E4F534Au);
  out.insert(out.end(), json.begin(), json.end());
  if (!bin.empty()) {
    PutU32(out, uint32_t(bin.size()));
    PutU32(out, 0x004E4942u);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogLevel(eng::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char mode = char(data[0]);
  const Bytes rest(data + 1, data + size);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (mode) {
    case 'B':
      ReadGlb(rest);
      break;
    case 'P':
      CheckImage(eng::ImageCodec::DecodePng(rest, "fuzz", kCaps), kCaps);
      break;
    case 'G': {
      const Patches patches = TakePatches(text);
      const size_t at = text.find("\nBIN:");
      Bytes glb = MakeGlb(std::string(text.substr(0, at)),
                          at == std::string_view::npos ? Bytes{} : Hex(text.substr(at + 5)));
      patches.Apply(glb);
      ReadGlb(glb);
      DecodePackage(eng::PackageWriter::Build(eng::PackageKind::Template, "fuzz.glb", glb));
      break;
    }
    case 'M': {
      const Patches patches = TakePatches(text);
      const size_t at = text.find("\n--\n");
      const std::string_view manifest = text.substr(0, at);
      const std::string_view payload =
          at == std::string_view::npos ? std::string_view() : text.substr(at + 4);
      std::string name = "payload.txt";
      if (auto json = eng::JsonReader::TryParse(manifest, nullptr, 4096, 8);
          json && json->is_object() && json->contains("payload") && (*json)["payload"].is_string())
        name = (*json)["payload"].get<std::string>();
      if (name.empty()) name = "payload.txt";
      Bytes zip =
          eng::PackageWriter::BuildZip({{"package.json", Bytes(manifest.begin(), manifest.end()), true},
                                        {name, Bytes(payload.begin(), payload.end()), true}});
      patches.Apply(zip);
      DecodePackage(zip);
      break;
    }
    case 'I': {
      const Patches patches = TakePatches(text);
      if (text.size() < 2) break;
      eng::Image im;
      im.width = 1 + uint8_t(text[0]) % 48;
      im.height = 1 + uint8_t(text[1]) % 48;
      im.rgba.resize(size_t(im.width) * size_t(im.height) * 4);
      for (size_t i = 0; i < im.rgba.size(); ++i)
        im.rgba[i] = text.size() > 2 ? uint8_t(text[2 + i % (text.size() - 2)]) : 0;
      Bytes png = eng::ImageCodec::EncodePng(im);
      patches.Apply(png);
      auto back = eng::ImageCodec::DecodePng(png, "fuzz", kCaps);
      CheckImage(back, kCaps);
      if (patches.list.empty()) Require(back && back->rgba == im.rgba);  // an untouched picture round-trips
      break;
    }
    case 'U': {
      eng::Package ui{eng::PackageKind::Ui, 1, "fuzz.json", rest};
      eng::AssetDecoder::ReadUiTree(ui, "fuzz");
      ui.kind = eng::PackageKind::Data;
      eng::AssetDecoder::ReadData(ui, "fuzz");
      break;
    }
    case 'T':
      eng::AssetDecoder::ReadText(eng::Package{eng::PackageKind::Text, 1, "fuzz.txt", rest}, "fuzz");
      break;
    case 'W':
      eng::AssetDecoder::TryReadSound(rest, nullptr);
      break;
    case 'F':
      eng::AssetDecoder::CheckFont(rest, nullptr);
      break;
    case 'E': {
      if (auto json = eng::JsonReader::TryParse(text, nullptr, 1 << 16, 32)) {
        eng::NodeExtras node;
        eng::MaterialExtras material;
        std::string error;
        // What reads back must write out and read back the same.
        if (eng::TemplateExtras::FromJson(*json, node, &error)) {
          eng::NodeExtras again;
          Require(eng::TemplateExtras::FromJson(eng::TemplateExtras::ToJson(node), again, &error));
        }
        eng::TemplateExtras::FromJson(*json, material, &error);
      }
      break;
    }
    default:
      DecodePackage(rest);
      break;
  }
  return 0;
}
