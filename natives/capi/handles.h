// The reference-counted objects behind the two handle kinds of the C interface.
//
// A handle pointer is the address of a Shared object. Every reference the host holds (the one a handle
// reply hands over, and each one taken with share_opaque_*) is one count; the object is deleted when
// the last count is released, on whichever thread that happens.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "natives/solver.h"
#include "work_queue.h"

namespace natives::capi {

enum class HandleKind : std::uint32_t { Solver = 0x51534f4c, Progress = 0x51505247 };

class Shared {
  public:
    explicit Shared(HandleKind kind) : kind_(kind) {}
    virtual ~Shared();
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    HandleKind kind() const { return kind_; }
    void retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

  private:
    HandleKind kind_;
    std::atomic<std::int64_t> refs_{1};
};

// Owns one reference to a Shared object of type T.
template <class T>
class Ref {
  public:
    Ref() = default;
    static Ref adopt(T* object) {
        Ref r;
        r.object_ = object;
        return r;
    }
    Ref(const Ref& other) : object_(other.object_) {
        if (object_) object_->retain();
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() { reset(); }

    void reset() {
        if (auto* o = std::exchange(object_, nullptr)) o->release();
    }
    // Gives up ownership of the reference without releasing it.
    T* leak() { return std::exchange(object_, nullptr); }
    T* get() const { return object_; }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    T* object_ = nullptr;
};

// One solver: the configuration collected by the setters, the built engine, and the queue on which
// every call on this solver runs. `config` and `engine` are touched only by jobs of `queue`.
class SolverData final : public Shared {
  public:
    SolverData() : Shared(HandleKind::Solver) {}

    WorkQueue queue;
    SolveConfig config;
    std::shared_ptr<Solver> engine;
};

// The progress and cancel state of one built engine; keeps that engine alive.
class ResultProgress final : public Shared {
  public:
    explicit ResultProgress(std::shared_ptr<Solver> engine)
        : Shared(HandleKind::Progress), engine(std::move(engine)) {}

    const std::shared_ptr<Solver> engine;
};

// The object behind a handle pointer if it is of the expected kind, else null.
Shared* sharedOfKind(const void* pointer, HandleKind kind);

// Takes over the reference that a handle record carries (the host's shared reference). A null pointer or
// a pointer of the other kind gives an empty Ref.
Ref<SolverData> adoptSolver(const void* pointer);
Ref<ResultProgress> adoptProgress(const void* pointer);

}  // namespace natives::capi
