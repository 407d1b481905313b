#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace xyzwsv {

// Work on chunks by worker threads, results taken in the order the chunks were filled.
//
// The caller fills a chunk (Fill), hands it over (Submit) and eventually drains the rest
// (Finish); `work` runs on a worker thread, `emit` on the caller's thread, chunk after chunk
// in submission order. At most `maxInFlight` chunks are handed over and not yet emitted:
// Submit waits for (and emits) the oldest one first, so memory stays bounded whatever the
// input's length. Chunks are reused after they are emitted. `work` must not throw.
template <typename Chunk>
class OrderedChunks {
 public:
  OrderedChunks(int threads, int maxInFlight, std::function<void(Chunk&)> work,
                std::function<void(Chunk&)> emit)
      : work_(std::move(work)), emit_(std::move(emit)), maxInFlight_(maxInFlight) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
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

  // The chunk to fill next (emptied by the caller's own reset, as it was left by emit).
  Chunk& Fill() {
    if (!filling_) {
      if (spare_.empty()) {
        filling_ = std::make_unique<Slot>();
      } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    return filling_->chunk;
  }

  // Hands the chunk being filled to the workers.
  void Submit() {
    Fill();
    while (static_cast<int>(inFlight_.size()) >= maxInFlight_) EmitOldest();
    Slot* slot = filling_.get();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      inFlight_.push_back(std::move(filling_));
      queue_.push_back(slot);
    }
    workAvailable_.notify_one();
  }

  // Emits every chunk handed over, in order.
  void Finish() {
    while (!inFlight_.empty()) EmitOldest();
  }

 private:
  struct Slot {
    Chunk chunk;
    bool done = false;
  };

  void EmitOldest() {
    Slot* oldest = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      oldest = inFlight_.front().get();
      chunkDone_.wait(lock, [oldest] { return oldest->done; });
    }
    emit_(oldest->chunk);
    std::unique_ptr<Slot> slot;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slot = std::move(inFlight_.front());
      inFlight_.pop_front();
    }
    slot->done = false;
    spare_.push_back(std::move(slot));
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
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->done = true;
      }
      chunkDone_.notify_all();
    }
  }

  std::function<void(Chunk&)> work_;
  std::function<void(Chunk&)> emit_;
  const int maxInFlight_;
  std::unique_ptr<Slot> filling_;
  std::vector<std::unique_ptr<Slot>> spare_;  // the caller's only
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable chunkDone_;
  std::deque<std::unique_ptr<Slot>> inFlight_;  // oldest first; guarded by mutex_
  std::deque<Slot*> queue_;                     // waiting for a worker; guarded by mutex_
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // last: started after everything above exists
};

}  // namespace xyzwsv
