// icon-builder: renders the program's SVG icon at the desktop's icon sizes.
//   icon-builder SVG OUT SIZE...
// Writes OUT/<SIZE>x<SIZE>/apps/<name>.png for each size and copies the SVG to OUT/scalable/apps/<name>.svg
// (<name> is the SVG's file name without ".svg"). Exit status 0, or 1 with the reason on stderr.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/ImageCodec.h"
#include "tools/content-builder/SvgConverter.h"

namespace fs = std::filesystem;

namespace {
// Makes the parent folders first. An error from that step is not looked at by itself: without the
// folder the open fails, the write does nothing, and the returned stream state is false.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Run(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: icon-builder SVG OUT SIZE...\n";
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path out = argv[2];
  std::ifstream in(source, std::ios::binary);
  const std::vector<uint8_t> svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The iterators above read the stream's buffer and leave its state flags alone, so this catches
  // a source that could not be opened.
  if (!in.good() && !in.eof()) {
    std::cerr << "icon-builder: " << source.string() << " cannot be read\n";
    return 1;
  }
  const std::string name = source.stem().string();
  // Rendered once without a scale, just to learn the width the SVG has by itself.
  const eng::Image declared = content::SvgConverter::Render(source.string(), svg);
  for (int i = 3; i < argc; ++i) {
    // Text that is not a number makes stoi throw, which ends in main's handler.
    const int size = std::stoi(argv[i]);
    // The scale is wanted width over own width: an SVG 64 wide gets 0.75 for size 48 and 4.0 for
    // 256. Without the cast, 48 / 64 would be integer division and give 0.
    const eng::Image image =
        content::SvgConverter::Render(source.string(), svg, static_cast<double>(size) / declared.width);
    // The scale comes from the width alone, so the height shows whether the icon is square. Sizes
    // written before a failure stay on disk.
    if (image.width != size || image.height != size) {
      std::cerr << "icon-builder: " << source.string() << " is not square (" << image.width << " x "
                << image.height << " at " << size << ")\n";
      return 1;
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!WriteFile(out / folder / "apps" / (name + ".png"), eng::ImageCodec::EncodePng(image))) {
      std::cerr << "icon-builder: cannot write into " << out.string() << "\n";
      return 1;
    }
  }
  if (!WriteFile(out / "scalable" / "apps" / (name + ".svg"), svg)) {
    std::cerr << "icon-builder: cannot write into " << out.string() << "\n";
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "icon-builder: " << e.what() << "\n";
    return 1;
  }
}
