// The 16-slot game result reply of the current node.
#pragma once

#include "natives/solver.h"
#include "reply.h"

namespace natives::capi {

Value gameResultValue(const NodeResult& result);

}  // namespace natives::capi
