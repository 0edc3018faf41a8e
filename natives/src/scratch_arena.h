// Per-thread stack of scratch buffers for the tree traversals. A traversal
// takes buffers on the way down and gives them back on the way up (ScratchScope),
// so after the first iteration no traversal allocates from the heap. Chunks
// are never moved, so a buffer stays valid while deeper calls take more.
// Work stealing keeps the stack discipline: a task that a waiting thread
// picks up runs to its end before the waiting code continues.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace natives {

class ScratchArena {
  public:
    struct Mark {
        std::size_t chunk = 0;
        std::size_t used = 0;
    };

    Mark mark() const { return {chunk_, used_}; }
    void release(Mark m) {
        chunk_ = m.chunk;
        used_ = m.used;
    }

    float* floats(std::size_t count) {
        count = (count + 15) & ~std::size_t{15};  // keep 64-byte alignment
        while (true) {
            if (chunk_ == chunks_.size()) {
                const std::size_t size = count > kChunkFloats ? count : kChunkFloats;
                chunks_.emplace_back(new (std::align_val_t{64}) float[size]);
                sizes_.push_back(size);
                used_ = 0;
            }
            if (used_ + count <= sizes_[chunk_]) {
                float* p = chunks_[chunk_].get() + used_;
                used_ += count;
                return p;
            }
            if (used_ == 0) {  // an unused chunk that is too small: replace it by a larger one
                chunks_[chunk_].reset(new (std::align_val_t{64}) float[count]);
                sizes_[chunk_] = count;
                continue;
            }
            ++chunk_;
            used_ = 0;
        }
    }

    static ScratchArena& local() {
        thread_local ScratchArena arena;
        return arena;
    }

  private:
    struct AlignedDelete {
        void operator()(float* p) const { ::operator delete[](p, std::align_val_t{64}); }
    };
    static constexpr std::size_t kChunkFloats = 1 << 20;
    std::vector<std::unique_ptr<float[], AlignedDelete>> chunks_;
    std::vector<std::size_t> sizes_;
    std::size_t chunk_ = 0;
    std::size_t used_ = 0;
};

class ScratchScope {
  public:
    ScratchScope() : arena_(ScratchArena::local()), mark_(arena_.mark()) {}
    ~ScratchScope() { arena_.release(mark_); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;
    float* floats(std::size_t count) { return arena_.floats(count); }

  private:
    ScratchArena& arena_;
    ScratchArena::Mark mark_;
};

}  // namespace natives
