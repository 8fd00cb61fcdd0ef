/*
 * Stores input fingerprints and output records as JSON between runs. A run loads the old manifest
 * and asks it for each input's hash; every answer is also recorded in a second manifest, which is
 * the one saved, so files nobody asked about drop out. Losing the stored data costs only a
 * rebuild.
 */
#include "tools/content-builder/BuildManifest.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/assets/JsonReader.h"
#include "tools/content-builder/ContentHash.h"

namespace content {
namespace {
// Shared by all manifests in the process; it guards the insertion into next.files and nothing
// else, not the outputs map.
std::mutex g_nextMutex;
}

BuildManifest BuildManifest::Load(const std::filesystem::path& file) {
  BuildManifest m;
  std::ifstream in(file, std::ios::binary);
  if (!in) return m;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto json = eng::JsonReader::TryParse(text.str(), &error, 64 * 1024 * 1024, 8);
  if (!json || !json->is_object()) return m;
  try {
    const nlohmann::json files = json->value("files", nlohmann::json::object());
    const nlohmann::json outputs = json->value("outputs", nlohmann::json::object());
    for (const auto& [path, f] : files.items())
      m.files[path] = FileStamp{f.at("size").get<uint64_t>(), f.at("mtime").get<int64_t>(),
                                f.at("hash").get<std::string>()};
    for (const auto& [path, o] : outputs.items())
      m.outputs[path] = OutputRecord{o.at("key").get<std::string>(), o.at("source").get<std::string>(),
                                     o.at("size").get<uint64_t>()};
  } catch (const nlohmann::json::exception&) {
    // One malformed entry discards the whole manifest, including entries already read, so a
    // half-filled one is never used.
    return BuildManifest{};
  }
  return m;
}

bool BuildManifest::Save(const std::filesystem::path& file) const {
  nlohmann::json json;
  nlohmann::json& f = json["files"] = nlohmann::json::object();
  for (const auto& [path, s] : files) f[path] = {{"size", s.size}, {"mtime", s.mtime}, {"hash", s.hash}};
  nlohmann::json& o = json["outputs"] = nlohmann::json::object();
  for (const auto& [path, r] : outputs) o[path] = {{"key", r.key}, {"source", r.source}, {"size", r.size}};
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename. The temporary file lies beside the
    // target, so the rename stays within one folder.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << json.dump(1) << "\n";
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

std::optional<std::string> BuildManifest::HashFile(const std::filesystem::path& path, const std::string& key,
                                                   BuildManifest& next) const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const int64_t mtime = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  FileStamp stamp{size, mtime, {}};
  auto it = files.find(key);
  // Size and time must both match before the recorded hash is reused; otherwise the content is
  // read again.
  if (it != files.end() && it->second.size == size && it->second.mtime == mtime) {
    stamp.hash = it->second.hash;
  } else {
    auto hash = ContentHash::OfFile(path);
    if (!hash) return std::nullopt;
    stamp.hash = *hash;
  }
  // Taken only now, so threads do not wait for each other while hashing.
  std::lock_guard<std::mutex> lock(g_nextMutex);
  next.files[key] = stamp;
  return stamp.hash;
}

}  // namespace content
