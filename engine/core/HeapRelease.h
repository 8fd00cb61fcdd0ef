#pragma once
// How a long-running program gives freed memory back to the system.
//
// glibc's malloc serves a block of 128 KB or more with its own mapping and returns it when it is freed,
// but each time such a block is freed it raises that limit to the block's size (up to 32 MB). After the
// first decoded picture or sound is freed, every smaller block then comes from the heap, and a freed one
// there stays resident as a hole until the heap's top happens to be free. The software GL driver's
// per-frame 64 KB blocks leave such holes all over the heap while the screen animates.
//
// ConfigureHeapForLongRuns fixes the limit at start, and keeps the heap's top from shrinking while
// frames are drawn (the driver takes and frees blocks there every frame); ReleaseFreedHeap hands the
// pages of the heap's free top and holes back; QuietHeapRelease does that once each time the program
// goes quiet, when nothing has been drawn for a while, so it costs nothing while frames are being drawn.
// Elsewhere than glibc all three do nothing, except that the quiet release also gives back the pages of
// the files mapped for reading (font faces, packages read in place): they are read again from the files
// when next needed, and until then they are the system's, not the program's.
#include <cstddef>

namespace eng {

/// Keeps the allocator's mapping limit at its start value for the whole run. Call once at the start of
/// main, before any thread starts.
void ConfigureHeapForLongRuns();

/// Gives the pages of freed heap blocks back to the system, holes inside the heap as well as its top;
/// the blocks stay free for later allocations. Returns the bytes of the process's resident set it gave
/// back (0 when nothing could be, or elsewhere than glibc). Walks the heap: call it when the program is
/// idle, not every frame.
size_t ReleaseFreedHeap();

/// Calls MappedFile::ReleaseAllMapped and then ReleaseFreedHeap once after `quietFrames` frames in a row
/// in which nothing new was shown,
/// following a frame that showed something; then waits for the next shown frame before it can release
/// again.
class QuietHeapRelease {
 public:
  explicit QuietHeapRelease(int quietFrames) : m_quietFrames(quietFrames) {}
  /// Tells one frame's outcome: whether it showed a new picture.
  void Frame(bool presented);
  /// How many times it has released so far.
  int releases() const { return m_releases; }

 private:
  int m_quietFrames;
  int m_quiet = 0;
  bool m_armed = false;
  int m_releases = 0;
};

}  // namespace eng
