// Fuzzes the package reader on raw package files, the way the loader meets them: open the zip with its
// checks, then hand the payload to the reader of its kind. The seeds are real built packages and broken
// ones. The glTF, picture and UI tree readers have targets of their own that reach deeper into them; this
// one does only what loading a package does, so a million runs fit in a few minutes. Opened in place (as
// font faces are), the same bytes must give the same verdict and the same payload, a stored one as a view
// inside them.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetLimits.h"
#include "engine/assets/PackageKind.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzChecks.h"

using fuzzcheck::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogLevel(eng::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto p = eng::PackageReader::Open(data, size, "fuzz");
  auto inPlace = eng::PackageReader::OpenMapped(eng::MappedFile::Adopt(data, size, nullptr), "fuzz");
  Require(p.has_value() == inPlace.has_value());
  if (!p) return 0;
  const eng::SharedBytes& view = inPlace->payload;
  Require(view.size() == p->payload.size() &&
          std::equal(view.data(), view.data() + view.size(), p->payload.data()));
  Require(!inPlace->payloadIsView() || (view.data() >= data && view.data() + view.size() <= data + size));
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
      fuzzcheck::CheckImage(
          eng::ImageCodec::DecodePng(p->payload.data(), p->payload.size(), "fuzz", fuzzcheck::kCaps),
          fuzzcheck::kCaps);
      break;
    case eng::PackageKind::Sound:
      eng::AssetDecoder::ReadSound(*p, "fuzz");
      break;
    case eng::PackageKind::Font:
      eng::AssetDecoder::ReadFont(*p, "fuzz");
      break;
    case eng::PackageKind::Template:
      if (auto m = eng::AssetDecoder::ReadTemplate(*p, "fuzz")) fuzzcheck::CheckModel(*m);
      break;
    case eng::PackageKind::Scene:
      if (auto m = eng::AssetDecoder::ReadScene(*p, "fuzz", "Scene")) {
        fuzzcheck::CheckModel(*m);
        Require(m->FindRoot("Scene") >= 0);
      }
      break;
  }
  return 0;
}
