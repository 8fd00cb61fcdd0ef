#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/MappedFile.h"
#include "tests/support/PageResidency.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::MappedFile;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 4096);
  return bytes;
}

std::string WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// Mapped or read into memory, a file shows the same bytes, and both forms refuse the same files with the
// same reasons.
TEST(MappedFile, MappedAndReadFormsShowTheSameBytesAndRefuseTheSameFiles) {
  const auto dir = mtest::ScratchDir("mapped-file");
  const auto bytes = Pattern(3 * 4096 + 123);
  const std::string path = WriteFile(dir / "some.bin", bytes);
  const std::string empty = WriteFile(dir / "empty.bin", {});
  for (MappedFile::Mode mode : {MappedFile::Mode::Map, MappedFile::Mode::Read}) {
    std::string error;
    auto file = MappedFile::Open(path, bytes.size(), &error, mode);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->mapped(), mode == MappedFile::Mode::Map);
    ASSERT_EQ(file->size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file->data()));

    auto none = MappedFile::Open(empty, 10, &error, mode);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->size(), 0u);

    EXPECT_FALSE(MappedFile::Open(path, bytes.size() - 1, &error, mode));
    EXPECT_EQ(error, "is larger than the " + std::to_string(bytes.size() - 1) + " bytes allowed");
    EXPECT_FALSE(MappedFile::Open((dir / "missing.bin").string(), 100, &error, mode));
    EXPECT_EQ(error, "cannot be opened (No such file or directory)");
  }
}

// Giving pages back drops them from the process but not the bytes: they read the same afterwards.
TEST(MappedFile, ReleasedPagesLeaveTheProcessAndReadBackTheSame) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto bytes = Pattern(8 * page);
  const std::string path = WriteFile(mtest::ScratchDir("mapped-release") / "pages.bin", bytes);
  std::string error;
  auto file = MappedFile::Open(path, bytes.size(), &error);
  ASSERT_TRUE(file && file->mapped()) << error;
  ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), file->data()));
  if (!mtest::PageResidencyKnown()) GTEST_SKIP() << "this system does not say which pages are resident";
  EXPECT_EQ(mtest::ResidentPages(file->data(), file->size()), 8u);
  file->Release(page + 10, 2 * page);  // pages 1 to 3, the outer two in part
  EXPECT_EQ(mtest::ResidentPages(file->data(), file->size()), 5u);
  EXPECT_EQ(mtest::ResidentPages(file->data() + page, 3 * page), 0u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file->data()));
  file->Release(0, 100 * page);  // past the end: up to the end
  EXPECT_EQ(mtest::ResidentPages(file->data(), file->size()), 0u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file->data()));
}

// At a quiet moment every live mapping gives its pages back, and still reads the same; a mapping that has
// gone is not in the list any more, and read-in files are left as they are.
TEST(MappedFile, AQuietMomentGivesBackThePagesOfEveryLiveMapping) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto dir = mtest::ScratchDir("mapped-release-all");
  const auto first = Pattern(4 * page), second = Pattern(6 * page + 5);
  std::string error;
  auto a = MappedFile::Open(WriteFile(dir / "a.bin", first), first.size(), &error);
  auto b = MappedFile::Open(WriteFile(dir / "b.bin", second), second.size(), &error);
  auto gone = MappedFile::Open(WriteFile(dir / "gone.bin", first), first.size(), &error);
  auto read = MappedFile::Open(dir / "a.bin", first.size(), &error, MappedFile::Mode::Read);
  ASSERT_TRUE(a && b && gone && read) << error;
  gone.reset();
  ASSERT_TRUE(std::equal(first.begin(), first.end(), a->data()));
  ASSERT_TRUE(std::equal(second.begin(), second.end(), b->data()));

  // Other tests' mappings may be alive too: at least these two are spanned.
  EXPECT_GE(MappedFile::ReleaseAllMapped(), first.size() + second.size());
  if (mtest::PageResidencyKnown()) {
    EXPECT_EQ(mtest::ResidentPages(a->data(), a->size()), 0u);
    EXPECT_EQ(mtest::ResidentPages(b->data(), b->size()), 0u);
    EXPECT_GE(mtest::ResidentPages(read->data(), read->size()), 4u);  // a heap block: not page-aligned
  }
  EXPECT_TRUE(std::equal(first.begin(), first.end(), a->data()));
  EXPECT_TRUE(std::equal(second.begin(), second.end(), b->data()));
  EXPECT_TRUE(std::equal(first.begin(), first.end(), read->data()));
}

// A buffer handed in is freed once, when the last holder lets go, and not before.
TEST(MappedFile, AnAdoptedBufferIsFreedWhenTheLastHolderLetsGo) {
  static const uint8_t kBuffer[] = {1, 2, 3};
  int frees = 0;
  auto file = MappedFile::Adopt(kBuffer, sizeof kBuffer, [&frees] { ++frees; });
  ASSERT_EQ(file->size(), 3u);
  EXPECT_FALSE(file->mapped());
  file->Release(0, 3);  // nothing to give back
  eng::SharedBytes view(file, file->data() + 1, 2);
  file.reset();
  EXPECT_EQ(frees, 0);
  EXPECT_EQ(view.data()[0], 2);
  view = eng::SharedBytes();
  EXPECT_EQ(frees, 1);
}

// A view knows its file: it gives back only its own pages, and it tells whether the file under the mapping
// is still the one mapped. A file cut short or rewritten in place is not readable (reading a cut one would
// fault); one replaced by a new file or removed leaves the mapping whole, but is not opened again.
TEST(MappedFile, AViewGivesBackItsPagesAndTellsWhetherItsFileChangedUnderIt) {
  namespace fs = std::filesystem;
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto dir = mtest::ScratchDir("mapped-view");
  const auto bytes = Pattern(4 * page + 100);
  struct Case {
    const char* name;
    void (*change)(const fs::path& path, const std::vector<uint8_t>& bytes);
    bool readable, opensAgain;
    const char* why;
  } cases[] = {
      {"unchanged", [](const fs::path&, const std::vector<uint8_t>&) {}, true, true, ""},
      {"cut short", [](const fs::path& p, const std::vector<uint8_t>&) { fs::resize_file(p, 4096); }, false,
       false, "was cut short on disk"},
      {"rewritten in place",
       [](const fs::path& p, const std::vector<uint8_t>& b) {
         const auto when = fs::last_write_time(p);
         std::fstream(p, std::ios::binary | std::ios::in | std::ios::out).write("xyz", 3);
         fs::last_write_time(p, when + std::chrono::seconds(2));
         (void)b;
       },
       false, false, "was rewritten on disk"},
      {"replaced by a new file",
       [](const fs::path& p, const std::vector<uint8_t>& b) {
         WriteFile(p.string() + ".new", b);
         fs::rename(p.string() + ".new", p);
       },
       true, false, ""},
      {"removed", [](const fs::path& p, const std::vector<uint8_t>&) { fs::remove(p); }, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "view.bin";
    WriteFile(path, bytes);
    std::string error;
    auto file = MappedFile::Open(path.string(), bytes.size(), &error);
    ASSERT_TRUE(file && file->mapped()) << error;
    const eng::SharedBytes view = MappedFile::View(file, page + 1, 2 * page);
    ASSERT_EQ(view.file(), file.get());
    EXPECT_EQ(view.fileOffset(), page + 1);
    ASSERT_EQ(view.size(), 2 * page);
    ASSERT_TRUE(std::equal(view.begin(), view.end(), bytes.begin() + static_cast<long>(page) + 1));
    ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), file->data()));  // every page read
    c.change(path, bytes);
    std::string why;
    EXPECT_EQ(view.Readable(&why), c.readable);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    const int fd = file->OpenAgain(&why);
    EXPECT_EQ(fd >= 0, c.opensAgain) << why;
    if (fd >= 0) ::close(fd);
    if (c.readable && mtest::PageResidencyKnown()) {
      view.ReleasePages();  // pages 1 to 3, the view's first and last in part
      EXPECT_EQ(mtest::ResidentPages(file->data(), page), 1u);
      EXPECT_EQ(mtest::ResidentPages(file->data() + page, 3 * page), 0u);
      EXPECT_EQ(mtest::ResidentPages(file->data() + 4 * page, 100), 1u);
      EXPECT_TRUE(std::equal(view.begin(), view.end(), bytes.begin() + static_cast<long>(page) + 1));
    }
  }
  const eng::SharedBytes own(std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(own.file(), nullptr);
  EXPECT_TRUE(own.Readable());
  own.ReleasePages();
  EXPECT_EQ(own[2], 3);
}

// A file cut short while it is being read, past any check: the read past its new end reads zeros instead
// of ending the process, what lies before it reads as it was, and the file says it was cut from then on.
TEST(MappedFile, AReadPastTheEndOfAFileCutUnderItsMappingReadsZeros) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto bytes = Pattern(6 * page);
  const auto path = mtest::ScratchDir("mapped-cut") / "cut.bin";
  WriteFile(path, bytes);
  std::string error;
  auto file = MappedFile::Open(path.string(), bytes.size(), &error);
  ASSERT_TRUE(file && file->mapped()) << error;
  ASSERT_TRUE(file->StillWhole());
  std::filesystem::resize_file(path, 2 * page + 10);
  file->Release(0, file->size());  // nothing of the file left in the mapping: every page is read again
  const volatile uint8_t* data = file->data();
  EXPECT_EQ(data[page + 5], bytes[page + 5]);
  EXPECT_EQ(data[4 * page + 3], 0) << "past the new end";
  EXPECT_EQ(data[6 * page - 1], 0);
  std::string why;
  EXPECT_FALSE(file->StillWhole(&why));
  EXPECT_NE(why.find("was cut short on disk"), std::string::npos) << why;
  file.reset();  // the zero pages go with the mapping
  auto again = MappedFile::Open(path.string(), bytes.size(), &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 2 * page + 10);
  EXPECT_TRUE(again->StillWhole()) << "a new mapping of the same slot starts whole";
}

}  // namespace
