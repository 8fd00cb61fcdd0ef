/*
 * Decides which files of the assets folder become which outputs, and wraps each conversion in a
 * BuildJob. Plan gathers and sorts the relative paths, then picks a branch by top folder and
 * extension. Most conversions wait inside the job's function, so planning mainly works out names,
 * inputs and outputs; the font list is the exception and is read at once. Sprites are first
 * grouped by atlas folder and become jobs after the other sources. A BuildError while planning one
 * source goes to the error list, and the loop moves on to the next.
 */
#include "tools/content-builder/SourcePlanner.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/assets/PackageKind.h"
#include "tools/content-builder/AtlasConverter.h"
#include "tools/content-builder/FontConverter.h"
#include "tools/content-builder/JsonAssetConverter.h"
#include "tools/content-builder/ModelConverter.h"
#include "tools/content-builder/ResourcePath.h"
#include "tools/content-builder/SoundConverter.h"
#include "tools/content-builder/SvgConverter.h"
#include "tools/content-builder/TableConverter.h"
#include "tools/content-builder/WebPageConverter.h"

namespace content {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// Cuts by length without comparing, so callers check the ending first.
std::string Strip(const std::string& s, std::string_view suffix) {
  return s.substr(0, s.size() - suffix.size());
}
// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
// returned.
std::string FileName(const std::string& rel) {
  return rel.substr(rel.find_last_of('/') + 1);
}
// Looks at each part of the path, so a normal file inside a hidden folder such as
// "art/.cache/a.svg" counts as hidden too.
bool Hidden(const std::string& rel) {
  return rel[0] == '.' || rel.find("/.") != std::string::npos;
}

// The payload entry inside a package: the resource's own file name, lower-cased, with the payload's type.
std::string PayloadName(const std::string& resource, std::string_view extension) {
  // Dots inside the name stay: "resources/prefab/Node.x" with ".glb" gives "node.x.glb".
  return ResourcePath::Lower(FileName(resource)) + std::string(extension);
}

}  // namespace

std::vector<BuildJob> SourcePlanner::Plan(std::vector<BuildError>& errors,
                                          std::vector<std::string>& skipped) const {
  std::vector<std::string> files;
  std::map<std::string, std::vector<fs::path>> atlases;  // atlas folder (relative) -> its SVG files
  std::error_code ec;
  // Uses the error_code forms, so an unreadable folder ends the walk instead of throwing. It is
  // reported below, and the files found up to then are still planned.
  for (auto it =
           fs::recursive_directory_iterator(m_assets, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = ResourcePath::Relative(it->path(), m_assets);
    if (Hidden(rel) || EndsWith(rel, ".md")) continue;
    files.push_back(rel);
  }
  if (ec) errors.emplace_back(m_assets.string(), "cannot be read (" + ec.message() + ")");
  // Directory order is up to the file system; sorting gives the same job order on each machine.
  std::sort(files.begin(), files.end());

  std::vector<BuildJob> jobs;
  auto add = [&](BuildJob job) { jobs.push_back(std::move(job)); };
  for (const std::string& rel : files) {
    const fs::path path = m_assets / rel;
    const std::string top = rel.substr(0, rel.find('/'));
    // For a file directly in the assets folder, `top` is the whole file name and `inner` is empty,
    // so the folder branches do not match it.
    const std::string inner = rel.find('/') == std::string::npos ? "" : rel.substr(rel.find('/') + 1);
    try {
      if (top == "tables" && EndsWith(rel, ".tsv")) {
        // "tables/a/Item.tsv" becomes "resources/staticdata/a/item.datapak.android" with the
        // payload "item.tsv". The payload name is built from `inner`, because PayloadName on the
        // resource would keep ".datapak" in it.
        const std::string resource = "resources/staticdata/" + Strip(inner, ".tsv") + ".datapak";
        const std::string out = ResourcePath::DataFile(rel, resource);
        const std::string payload = ResourcePath::Lower(FileName(Strip(inner, ".tsv"))) + ".tsv";
        // The lambda runs after Plan has returned, so it captures copies; a reference to a loop
        // variable would dangle. The same holds for the jobs below.
        add({rel, "table", {path}, {out}, [rel, path, out, payload] {
               return std::vector<BuiltFile>{
                   {out, TableConverter::Build(rel, ResourcePath::ReadFile(rel, path), payload)}};
             }});
      } else if ((top == "data" || top == "ui") && EndsWith(rel, ".json")) {
        // Both folders share one converter and differ in prefix and package kind: "ui/Main.json"
        // becomes "resources/uiresources/main.android", "data/Main.json" becomes
        // "resources/main.android".
        const std::string resource =
            (top == "ui" ? "resources/uiresources/" : "resources/") + Strip(inner, ".json");
        const std::string out = ResourcePath::DataFile(rel, resource);
        const auto kind = top == "ui" ? eng::PackageKind::Ui : eng::PackageKind::Data;
        const std::string payload = PayloadName(resource, ".json");
        add({rel, top, {path}, {out}, [rel, path, out, kind, payload] {
               return std::vector<BuiltFile>{
                   {out, JsonAssetConverter::Build(rel, ResourcePath::ReadFile(rel, path), kind, payload)}};
             }});
      } else if (top == "models" && EndsWith(rel, ".json")) {
        const std::string resource = "resources/" + Strip(inner, ".json");
        const std::string out = ResourcePath::DataFile(rel, resource);
        // The ".scene" is part of the resource name: "models/Town.scene.json" gives the output
        // "resources/town.scene.android", the payload "town.scene.glb" and the root name "Town",
        // which keeps its capitals because it is taken before lower-casing.
        const bool scene = EndsWith(resource, ".scene");
        const std::string file = FileName(resource);
        // A scene's root carries the file name without ".scene"; a template's defaults to the name before
        // its first dot ("Node.x" -> "Node").
        const std::string rootName = scene ? Strip(file, ".scene") : file.substr(0, file.find('.'));
        const std::string payload = PayloadName(resource, ".glb");
        add({rel, scene ? "scene" : "model", {path}, {out}, [rel, path, out, rootName, scene, payload] {
               return std::vector<BuiltFile>{
                   {out,
                    ModelConverter::Build(rel, ResourcePath::ReadFile(rel, path), rootName, scene, payload)}};
             }});
      } else if (top == "art" && rel.find(".atlas/") != std::string::npos) {
        // This branch must stay ahead of the plain SVG one, or each sprite would also become a
        // texture. The 6 keeps ".atlas" and drops the slash: "art/ui/Icons.atlas/a.svg" belongs to
        // "art/ui/Icons.atlas".
        const std::string folder = rel.substr(0, rel.find(".atlas/") + 6);
        // Only SVGs directly in the atlas folder are sprites; deeper ones are skipped. An
        // atlas.json creates the map entry even without sprites, so that an empty atlas is
        // reported later instead of vanishing.
        if (EndsWith(rel, ".svg") && rel.find('/', folder.size() + 1) == std::string::npos)
          atlases[folder].push_back(path);
        else if (FileName(rel) != "atlas.json")
          skipped.push_back(rel);
        else
          atlases[folder];
      } else if (top == "art" && EndsWith(rel, ".svg")) {
        const std::string resource = "resources/" + Strip(inner, ".svg");
        const std::string out = ResourcePath::DataFile(rel, resource);
        const std::string payload = PayloadName(resource, ".png");
        add({rel, "texture", {path}, {out}, [rel, path, out, payload] {
               return std::vector<BuiltFile>{
                   {out, SvgConverter::BuildTexture(rel, ResourcePath::ReadFile(rel, path), payload)}};
             }});
      } else if (top == "sound" && EndsWith(rel, ".json")) {
        const std::string resource = "resources/sound/" + Strip(inner, ".json");
        const std::string out = ResourcePath::DataFile(rel, resource);
        const std::string payload = PayloadName(resource, ".wav");
        add({rel, "sound", {path}, {out}, [rel, path, out, payload] {
               return std::vector<BuiltFile>{
                   {out, SoundConverter::Build(rel, ResourcePath::ReadFile(rel, path), payload)}};
             }});
      } else if (rel == "fonts/fonts.json") {
        // One job per font, so the nine large files pack in parallel, and one for the licence.
        const FontPlan plan = FontConverter::Plan(rel, ResourcePath::ReadFile(rel, path), path.parent_path());
        // The outputs are named by the plan, which is why fonts.json is read during planning. It
        // is an input of each font job as well, beside the font file itself.
        for (const FontPlan::Font& font : plan.fonts)
          add({rel, "font:" + font.name, {path, font.file}, {font.output}, [rel, font] {
                 return std::vector<BuiltFile>{FontConverter::BuildFont(rel, font)};
               }});
        // The licence is copied byte for byte, without a package around it.
        const fs::path licence = plan.licence;
        const std::string licenceOut = plan.licenceOutput;
        add({rel, "font licence", {path, licence}, {licenceOut}, [rel, licence, licenceOut] {
               return std::vector<BuiltFile>{{licenceOut, ResourcePath::ReadFile(rel, licence)}};
             }});
      } else if (top == "web" && EndsWith(rel, ".txt") && inner.find('/') != std::string::npos) {
        // A page of the in-app web view: web/<lang>/<page>.html, with the shared style sheet inside.
        const std::string lang = inner.substr(0, inner.find('/'));
        // "web/en/help.txt" becomes "web/en/help.html" with the language "en". This name does not
        // go through DataFile, so it keeps its case and gets no platform extension. A page
        // directly in web/ has no language folder and ends up skipped.
        const std::string out = "web/" + Strip(inner, ".txt") + ".html";
        // Listed as an input of each page, since its content is built into them.
        const fs::path css = m_assets / "web" / "page.css";
        add({rel, "web page", {path, css}, {out}, [rel, path, css, out, lang] {
               return std::vector<BuiltFile>{
                   {out, WebPageConverter::Build(rel, ResourcePath::ReadFile(rel, path),
                                                 ResourcePath::ReadFile(rel, css), lang)}};
             }});
      } else if (top == "fonts" || top == "icon" || rel == "web/page.css") {
        // The licence and other files of the font folder are read through fonts.json, the pages' style
        // sheet by every page; the program's desktop icon is rendered by tools/icon-builder and is no part
        // of the data folder.
      } else {
        skipped.push_back(rel);
      }
    } catch (const BuildError& e) {
      errors.push_back(e);
    }
  }

  for (auto& [atlasFolder, atlasSprites] : atlases) {
    // Copies, since lambdas cannot capture structured bindings in every compiler this builds with.
    const std::string folder = atlasFolder;
    std::vector<fs::path> sprites = atlasSprites;
    try {
      const std::string inner = folder.substr(folder.find('/') + 1);
      // "art/ui/Icons.atlas" gives two outputs from one job: "resources/ui/icons.android" for the
      // texture and "resources/ui/icons.sprites.android" for the rectangles.
      const std::string resource = "resources/" + Strip(inner, ".atlas");
      const std::string texture = ResourcePath::DataFile(folder, resource);
      const std::string rects = ResourcePath::DataFile(folder, resource + ".sprites");
      const fs::path settings = m_assets / folder / "atlas.json";
      std::sort(sprites.begin(), sprites.end());
      if (sprites.empty()) throw BuildError(folder, "holds no SVG sprites");
      // The function is left empty at first and filled in below, once the inputs are complete.
      BuildJob job{folder, "atlas", sprites, {texture, rects}, {}};
      // The settings file is optional and counts as an input only when it exists, but its path is
      // handed to the converter either way.
      if (fs::is_regular_file(settings, ec)) job.inputs.push_back(settings);
      const std::string stem = ResourcePath::Lower(FileName(resource));
      job.run = [folder, sprites, settings, texture, rects, stem] {
        return AtlasConverter::Build(folder, sprites, settings, texture, rects, stem);
      };
      add(std::move(job));
    } catch (const BuildError& e) {
      errors.push_back(e);
    }
  }
  return jobs;
}

}  // namespace content
