/*
 * Reads or maps whole files on one background thread, in the order they were asked for. Start puts
 * a State in the worker's queue and gives the caller a FileRead on the same State, so the State
 * lives until both have let go of it. The worker fills in bytes, file or error without a lock and
 * then sets done; the getters touch those fields only after seeing done, and the sharing depends
 * on that order.
 */
#include "engine/io/AsyncFileReader.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/MappedFile.h"

namespace eng {

struct FileRead::State {
  std::string path;
  size_t maxBytes = 0;
  // Stored with release and loaded with acquire: a thread that sees true also sees the result
  // fields written before it. Nothing may write those fields afterwards.
  std::atomic<bool> done{false};
  std::atomic<float> progress{0};
  bool map = false;
  std::vector<uint8_t> bytes;  // written by the worker before done is set
  std::shared_ptr<const MappedFile> file;
  std::string error;
};

bool FileRead::done() const {
  return m_state->done.load(std::memory_order_acquire);
}
float FileRead::progress() const {
  return done() ? 1.0f : m_state->progress.load(std::memory_order_relaxed);
}
const std::vector<uint8_t>& FileRead::bytes() const {
  static const std::vector<uint8_t> none;
  return done() ? m_state->bytes : none;
}
std::shared_ptr<const MappedFile> FileRead::file() const {
  return done() ? m_state->file : nullptr;
}
bool FileRead::ok() const {
  return done() && m_state->error.empty();
}
std::string FileRead::error() const {
  return done() ? m_state->error : std::string();
}

namespace {

void ReadNow(FileRead::State& s) {
  if (s.map) {
    std::string why;
    s.file = MappedFile::Open(s.path, s.maxBytes, &why);
    // A file that will not open gets the same "missing" as in the fopen path below; other reasons
    // pass through unchanged.
    if (!s.file) s.error = why.rfind("cannot be opened", 0) == 0 ? "missing" : why;
    return;
  }
  std::FILE* f = std::fopen(s.path.c_str(), "rb");
  if (!f) {
    s.error = "missing";
    return;
  }
  if (std::fseek(f, 0, SEEK_END) != 0) {
    s.error = "unreadable";
    std::fclose(f);
    return;
  }
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size < 0) {
    s.error = "unreadable";
    std::fclose(f);
    return;
  }
  // Checked before the resize, so an oversized file costs no memory.
  if (static_cast<size_t>(size) > s.maxBytes) {
    s.error = "larger than " + std::to_string(s.maxBytes) + " bytes";
    std::fclose(f);
    return;
  }
  s.bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  constexpr size_t kChunk = 256 * 1024;
  // An empty file skips the loop and ends as a success with no bytes. For a file of 1 MiB, a full
  // first chunk sets progress to 0.25.
  while (got < s.bytes.size()) {
    size_t n = std::fread(s.bytes.data() + got, 1, std::min(kChunk, s.bytes.size() - got), f);
    if (n == 0) break;
    got += n;
    s.progress.store(static_cast<float>(got) / static_cast<float>(s.bytes.size()), std::memory_order_relaxed);
  }
  std::fclose(f);
  // The file gave less than the size measured above; the partial bytes are dropped so that a
  // failure comes without data.
  if (got != s.bytes.size()) {
    s.bytes.clear();
    s.error = "unreadable";
  }
}

class Worker {
 public:
  Worker() : m_thread([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard<std::mutex> l(m_mutex);
      m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }
  void Push(std::shared_ptr<FileRead::State> s) {
    {
      std::lock_guard<std::mutex> l(m_mutex);
      m_queue.push_back(std::move(s));
      ++m_pending;
    }
    m_cv.notify_all();
  }
  void Drain() {
    std::unique_lock<std::mutex> l(m_mutex);
    // Waits on the count rather than on an empty queue, since a read has already left the queue
    // while it is still running.
    m_idle.wait(l, [this] { return m_pending == 0; });
  }

 private:
  void Run() {
    while (true) {
      std::shared_ptr<FileRead::State> s;
      {
        std::unique_lock<std::mutex> l(m_mutex);
        m_cv.wait(l, [this] { return m_stop || !m_queue.empty(); });
        // Stop alone does not end the loop: whatever is still queued is read first, and the
        // destructor's join waits for it.
        if (m_queue.empty()) return;
        s = std::move(m_queue.front());
        m_queue.pop_front();
      }
      ReadNow(*s);
      s->done.store(true, std::memory_order_release);
      {
        std::lock_guard<std::mutex> l(m_mutex);
        --m_pending;
      }
      m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_cv, m_idle;
  std::deque<std::shared_ptr<FileRead::State>> m_queue;
  int m_pending = 0;
  bool m_stop = false;
  // Declared last, so the thread starts only after the members Run uses are constructed.
  std::thread m_thread;
};

Worker& TheWorker() {
  static Worker w;
  return w;
}
std::atomic<long> g_started{0};

}  // namespace

namespace {
std::shared_ptr<FileRead> Start(const std::string& path, size_t maxBytes, bool map) {
  auto s = std::make_shared<FileRead::State>();
  s->path = path;
  s->maxBytes = maxBytes;
  s->map = map;
  ++g_started;
  TheWorker().Push(s);
  return std::make_shared<FileRead>(s);
}
}  // namespace

std::shared_ptr<FileRead> AsyncFileReader::Read(const std::string& path, size_t maxBytes) {
  return Start(path, maxBytes, false);
}
std::shared_ptr<FileRead> AsyncFileReader::Map(const std::string& path, size_t maxBytes) {
  return Start(path, maxBytes, true);
}

void AsyncFileReader::Drain() {
  TheWorker().Drain();
}
long AsyncFileReader::ReadsStarted() {
  return g_started.load();
}

}  // namespace eng
