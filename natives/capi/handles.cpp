/*
 * Turns raw handle pointers back into typed objects by comparing the kind stored in the object.
 * The adopt functions add no count: the Ref they return releases the one the host passed in.
 */
#include "handles.h"

namespace natives::capi {

Shared::~Shared() = default;

Shared* sharedOfKind(const void* pointer, HandleKind kind) {
    if (pointer == nullptr) return nullptr;
    auto* shared = static_cast<Shared*>(const_cast<void*>(pointer));
    return shared->kind() == kind ? shared : nullptr;
}

Ref<SolverData> adoptSolver(const void* pointer) {
    return Ref<SolverData>::adopt(static_cast<SolverData*>(sharedOfKind(pointer, HandleKind::Solver)));
}

Ref<ResultProgress> adoptProgress(const void* pointer) {
    return Ref<ResultProgress>::adopt(
        static_cast<ResultProgress*>(sharedOfKind(pointer, HandleKind::Progress)));
}

}  // namespace natives::capi
