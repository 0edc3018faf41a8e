/*
 * Carries out the single-owner rule of the native handles: address and finalizer leave a handle
 * together, by move or by disposal, so a release runs once.
 */
#include "bridge_definitions.h"

#include <utility>

OpaqueHandle::OpaqueHandle(quintptr address, qint64 sizeInBytes, Finalizer finalizer)
    : address_(address),
      sizeInBytes_(sizeInBytes),
      finalizer_(address != 0 ? std::move(finalizer) : nullptr) {}

OpaqueHandle::OpaqueHandle(OpaqueHandle&& other) noexcept
    : address_(std::exchange(other.address_, 0)),
      sizeInBytes_(other.sizeInBytes_),
      finalizer_(std::exchange(other.finalizer_, nullptr)) {}

OpaqueHandle& OpaqueHandle::operator=(OpaqueHandle&& other) noexcept {
    // Without this test a self-move would release the handle's own reference.
    if (this != &other) {
        dispose();
        address_ = std::exchange(other.address_, 0);
        sizeInBytes_ = other.sizeInBytes_;
        finalizer_ = std::exchange(other.finalizer_, nullptr);
    }
    return *this;
}

OpaqueHandle::~OpaqueHandle() {
    dispose();
}

void OpaqueHandle::dispose() {
    if (address_ == 0) {
        return;
    }
    // Both members are emptied before the call, so a finalizer that reaches this handle again
    // finds it stale.
    const quintptr address = std::exchange(address_, 0);
    Finalizer finalizer = std::exchange(finalizer_, nullptr);
    if (finalizer) {
        finalizer(address);
    }
}
