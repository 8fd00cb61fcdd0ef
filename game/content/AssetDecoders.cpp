/*
 * Registers with LoadHelper the functions that turn a package into an Asset, one for each kind set
 * in InstallAssetDecoders. Templates and scenes are read into a model and then built into a
 * detached object tree, during which Hooks adds the components that the package names in its JSON.
 * Pictures, fonts and texts fill their own field of the Asset instead. A package that cannot be
 * read gives a null asset, whereas an unreadable or unknown component inside a template only logs
 * a warning and the tree is still built.
 */
#include "game/content/AssetDecoders.h"

#include "engine/anim/SimpleAnimation.h"
#include "engine/assets/AssetDecoder.h"
#include "engine/core/Log.h"
#include "engine/cut/Breakable.h"
#include "engine/prefab/TemplateBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/services/ArCameraBackground.h"
#include "engine/services/ArSession.h"
#include "engine/services/ArTrackedPose.h"
#include "game/content/LoadHelper.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {

// "resources/prefab/Tunnels/Cross.x" -> "Cross"
std::string FileStem(const std::string& path) {
  // The cut is at the first dot of the file name, not the last: "a/Cross.low.x" gives "Cross".
  // Dots in folder names do no harm, because the folders are removed first.
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Sets only what every kind shares; the calling decoder then fills the one content field that
// belongs to its kind.
AssetPtr NewAsset(eng::PackageKind kind, const std::string& path) {
  auto a = std::make_shared<Asset>();
  a->kind = kind;
  a->path = path;
  return a;
}

// {"type": "Light", "kind": "directional"|"point"|"spot", "color": "RRGGBB", "intensity": 1.1}
void AddLight(eng::GameObject& go, const nlohmann::json& entry) {
  auto* light = go.AddComponent<eng::Light>();
  // A missing kind and an unrecognised word both end up as a directional light.
  const std::string kind = entry.value("kind", "directional");
  light->SetType(kind == "point"  ? eng::LightType::Point
                 : kind == "spot" ? eng::LightType::Spot
                                  : eng::LightType::Directional);
  // The type is checked first because get throws on a JSON value of another type; a malformed
  // colour or intensity leaves the light's own default in place.
  if (entry.contains("color") && entry["color"].is_string())
    light->SetColor(Utility::HexToColor(entry["color"].get<std::string>()));
  if (entry.contains("intensity") && entry["intensity"].is_number())
    light->SetIntensity(entry["intensity"].get<float>());
}

// A 3D text label: `size` is the height of a line in local units, laid out at a raster size that stays
// crisp at the distances the game shows labels from; "left" and "right" labels start or end at the
// object's origin, "center" ones are centred on it.
void AddTextLabel(eng::GameObject& go, const eng::TextLabelInfo& info) {
  constexpr int kFontSize = 64;
  auto* label = go.AddComponent<eng::TextMesh>();
  label->SetText(info.text);
  label->SetFont(info.font);
  label->SetFontSize(kFontSize);
  // The character size shrinks as the raster size grows, so kFontSize can change without a change
  // to the template's sizes: a size of 0.32 gives 0.32 * 10 / 64 = 0.05.
  label->SetCharacterSize(info.size * 10.0f / kFontSize);
  label->SetColor(info.color);
  // Any word other than exactly "left" or "right" is treated as centred. The vertical anchor is
  // the middle in all three cases.
  if (info.alignment == "left") {
    label->SetAnchor(eng::TextMeshAnchor::MiddleLeft);
    label->SetAlignment(eng::TextMeshAlignment::Left);
  } else if (info.alignment == "right") {
    label->SetAnchor(eng::TextMeshAnchor::MiddleRight);
    label->SetAlignment(eng::TextMeshAlignment::Right);
  } else {
    label->SetAnchor(eng::TextMeshAnchor::MiddleCenter);
    label->SetAlignment(eng::TextMeshAlignment::Center);
  }
}

// The AR rig's components: {"type": "ArSession" | "ArTrackedPose" | "ArCameraBackground", "enabled": b}.
void AddArComponent(eng::GameObject& go, const std::string& type, const nlohmann::json& entry) {
  // Only an explicit boolean false disables the component. A missing field, or a value of another
  // type such as 0 or "false", leaves it enabled.
  const bool enabled =
      !entry.contains("enabled") || !entry["enabled"].is_boolean() || entry["enabled"].get<bool>();
  // The last branch takes whatever is left, so the caller must pass only the three AR type names;
  // a new AR type needs a branch here as well as in Hooks.
  if (type == "ArSession")
    go.AddComponent<eng::services::ArSession>()->SetEnabled(enabled);
  else if (type == "ArTrackedPose")
    go.AddComponent<eng::services::ArTrackedPose>()->SetEnabled(enabled);
  else
    go.AddComponent<eng::services::ArCameraBackground>()->SetEnabled(enabled);
}

// Components a template names in its extras: text labels, lights, breakable parts, the decorations'
// looping motion, the AR rig's tracking.
eng::TemplateHooks Hooks() {
  eng::TemplateHooks hooks;
  hooks.textLabel = AddTextLabel;
  // Type names are matched exactly, including case: "animation" is lower case while the others are
  // capitalised. An entry without a type falls through to the unknown-component warning.
  hooks.component = [](eng::GameObject& go, const nlohmann::json& entry) {
    const std::string type = entry.value("type", "");
    if (type == "Breakable") {
      if (!eng::cut::Breakable::AddFromTemplate(go, entry))
        eng::LogWarning("template object " + go.name() + ": breakable settings unreadable");
    } else if (type == "Light") {
      AddLight(go, entry);
    } else if (type == "ArSession" || type == "ArTrackedPose" || type == "ArCameraBackground") {
      AddArComponent(go, type, entry);
    } else if (type == "animation") {
      auto* anim = go.AddComponent<eng::SimpleAnimation>();
      // The component is added before its settings are read, so it stays on the object even when
      // they are unreadable.
      if (!anim->ReadSettings(entry))
        eng::LogWarning("template object " + go.name() + ": animation settings unreadable");
    } else {
      eng::LogWarning("template object " + go.name() + ": unknown component \"" + type + "\"");
    }
  };
  return hooks;
}

}  // namespace

void InstallAssetDecoders() {
  LoadHelper::SetDecoder(eng::PackageKind::Template,
                         [](const eng::Package& p, const std::string& path) -> AssetPtr {
                           auto model = eng::AssetDecoder::ReadTemplate(p, path);
                           if (!model) return nullptr;
                           auto a = NewAsset(p.kind, path);
                           std::string name = FileStem(path);
                           // The file stem is handed over as the name of the built tree, so a
                           // template from "Tunnels/Cross.x" is built as "Cross".
                           a->prefab = eng::TemplateBuilder::Build(*model, name, Hooks());
                           return a;
                         });
  LoadHelper::SetDecoder(eng::PackageKind::Scene,
                         [](const eng::Package& p, const std::string& path) -> AssetPtr {
                           std::string name = FileStem(path);
                           auto model = eng::AssetDecoder::ReadScene(p, path, name);
                           if (!model) return nullptr;
                           auto a = NewAsset(p.kind, path);
                           // The scene's tree is stored in prefab, just like a template's;
                           // sceneRoot stays empty at this stage.
                           a->prefab = eng::TemplateBuilder::Build(*model, name, Hooks());
                           return a;
                         });
  LoadHelper::SetDecoder(eng::PackageKind::Texture,
                         [](const eng::Package& p, const std::string& path) -> AssetPtr {
                           // A package picture is only drawn: its pixels are decoded when it is first drawn
                           // and let go once on the GPU. It keeps the package's PNG bytes, not a copy.
                           std::string error;
                           auto texture = eng::Texture::DecodeLater(p.payload, &error);
                           if (!texture) {
                             eng::LogError(eng::Str("picture ", path, ": ", error));
                             return nullptr;
                           }
                           auto a = NewAsset(p.kind, path);
                           // The local pointer is empty after the move, so the name has to be set
                           // through the asset.
                           a->texture = std::move(texture);
                           a->texture->SetName(FileStem(path));
                           return a;
                         });
  LoadHelper::SetDecoder(eng::PackageKind::Font,
                         [](const eng::Package& p, const std::string& path) -> AssetPtr {
                           auto font = eng::AssetDecoder::ReadFont(p, path);
                           if (!font) return nullptr;
                           auto a = NewAsset(p.kind, path);
                           // The bytes are copied into a shared string, so whoever holds it can
                           // keep the font data alive without the asset.
                           a->fontBytes = std::make_shared<std::string>(font->begin(), font->end());
                           return a;
                         });
  // One reader serves three kinds and branches on the package's kind, with Ui as the remaining
  // case. Data and UI packages are parsed only to check them: the parsed result is dropped and the
  // raw payload is kept as text, so users of the asset parse it again.
  auto textual = [](const eng::Package& p, const std::string& path) -> AssetPtr {
    std::optional<std::string> text;
    if (p.kind == eng::PackageKind::Text) {
      text = eng::AssetDecoder::ReadText(p, path);
    } else if (p.kind == eng::PackageKind::Data) {
      if (eng::AssetDecoder::ReadData(p, path)) text = std::string(p.payload.begin(), p.payload.end());
    } else if (eng::AssetDecoder::ReadUiTree(p, path)) {
      text = std::string(p.payload.begin(), p.payload.end());
    }
    // This tests for a missing value, not an empty one: an empty string that was read successfully
    // still becomes an asset.
    if (!text) return nullptr;
    auto a = NewAsset(p.kind, path);
    a->text = std::move(*text);
    return a;
  };
  LoadHelper::SetDecoder(eng::PackageKind::Text, textual);
  LoadHelper::SetDecoder(eng::PackageKind::Data, textual);
  LoadHelper::SetDecoder(eng::PackageKind::Ui, textual);
}

}  // namespace mossgrove
