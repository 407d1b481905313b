#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace xyzwsv {

// Work on chunks by worker threads, results taken in the order the chunks were filled.
//
// The caller fills a chunk (Fill), hands it over (Submit) and at the end waits for the rest
// (Finish). `work` runs on a worker thread; `emit` runs chunk after chunk in submission order,
// never two at once, on the worker that completes the next chunk in turn, so that finished
// chunks come out while the caller waits for its input; `idle` runs, in the same turn, after
// an emit that left no chunk handed over. Memory stays bounded whatever the input's length
// and the number of threads: at most `maxInFlight` chunks, and at most `maxBytes` of what
// the caller states for each chunk, are handed over and not yet emitted (one chunk is always
// let through); Submit waits until the oldest are emitted. Chunks are reused after they are
// emitted. None of the three functions may throw.
//
// A worker that cannot be started is left out: Workers() tells how many run; with none,
// the caller must do the work itself. A worker is started only while `headroomPerThread`
// bytes can still be allocated beside it (held until all are started, then freed), so that
// under a limit of the address space the threads that start leave memory for their work,
// rather than taking it all for their stacks and failing at their first allocation.
template <typename Chunk>
class OrderedChunks {
 public:
  OrderedChunks(int threads, std::size_t headroomPerThread, int maxInFlight, std::size_t maxBytes,
                std::function<void(Chunk&)> work, std::function<void(Chunk&)> emit,
                std::function<void()> idle)
      : work_(std::move(work)),
        emit_(std::move(emit)),
        idle_(std::move(idle)),
        maxInFlight_(maxInFlight),
        maxBytes_(maxBytes) {
    workers_.reserve(static_cast<std::size_t>(threads));
    std::vector<void*> headroom;
    headroom.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) {
      void* reserved = std::malloc(headroomPerThread);
      if (reserved == nullptr) break;
      headroom.push_back(reserved);
      try {
        workers_.emplace_back([this] { WorkerLoop(); });
      } catch (const std::system_error&) {
        break;  // no more threads (a process limit, no address space for a stack)
      }
    }
    for (void* reserved : headroom) std::free(reserved);
  }
  OrderedChunks(const OrderedChunks&) = delete;
  OrderedChunks& operator=(const OrderedChunks&) = delete;
  ~OrderedChunks() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  int Workers() const { return static_cast<int>(workers_.size()); }

  // The chunk to fill next (emptied by the caller's own reset, as it was left by emit).
  Chunk& Fill() {
    if (!filling_) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (spare_.empty()) {
        filling_ = std::make_unique<Slot>();
      } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    return filling_->chunk;
  }

  // Hands the chunk being filled to the workers; `bytes` is what it counts against maxBytes.
  void Submit(std::size_t bytes) {
    Fill();
    Slot* slot = filling_.get();
    slot->bytes = bytes;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      slotFree_.wait(lock, [this, bytes] {
        return inFlight_.empty() || (static_cast<int>(inFlight_.size()) < maxInFlight_ &&
                                     bytesInFlight_ + bytes <= maxBytes_);
      });
      bytesInFlight_ += bytes;
      inFlight_.push_back(std::move(filling_));
      queue_.push_back(slot);
    }
    workAvailable_.notify_one();
  }

  // Waits until every chunk handed over was emitted (and idle has run).
  void Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    slotFree_.wait(lock, [this] { return inFlight_.empty() && !emitting_; });
  }

 private:
  struct Slot {
    Chunk chunk;
    std::size_t bytes = 0;
    bool done = false;
  };

  // After `finished` is done: emits, unless another worker is at it, every done chunk at the
  // front, then announces idleness. A chunk that completes meanwhile is left to the emitting
  // worker, which looks again before it stops.
  void EmitReady(Slot* finished) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished->done = true;
    if (emitting_) return;
    emitting_ = true;
    bool emitted = false;
    while (true) {
      if (!inFlight_.empty() && inFlight_.front()->done) {
        Slot* oldest = inFlight_.front().get();
        lock.unlock();
        emit_(oldest->chunk);
        lock.lock();
        std::unique_ptr<Slot> slot = std::move(inFlight_.front());
        inFlight_.pop_front();
        bytesInFlight_ -= slot->bytes;
        slot->done = false;
        spare_.push_back(std::move(slot));
        emitted = true;
        slotFree_.notify_all();
      } else if (emitted && inFlight_.empty()) {
        emitted = false;
        lock.unlock();
        idle_();
        lock.lock();
      } else {
        break;
      }
    }
    emitting_ = false;
    slotFree_.notify_all();
  }

  void WorkerLoop() {
    while (true) {
      Slot* slot = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        slot = queue_.front();
        queue_.pop_front();
      }
      work_(slot->chunk);
      EmitReady(slot);
    }
  }

  std::function<void(Chunk&)> work_;
  std::function<void(Chunk&)> emit_;
  std::function<void()> idle_;
  const int maxInFlight_;
  const std::size_t maxBytes_;
  std::unique_ptr<Slot> filling_;  // the caller's only
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable slotFree_;
  std::vector<std::unique_ptr<Slot>> spare_;    // guarded by mutex_
  std::deque<std::unique_ptr<Slot>> inFlight_;  // oldest first; guarded by mutex_
  std::deque<Slot*> queue_;                     // waiting for a worker; guarded by mutex_
  std::size_t bytesInFlight_ = 0;               // guarded by mutex_
  bool emitting_ = false;                       // guarded by mutex_
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // last: started after everything above exists
};

}  // namespace xyzwsv
