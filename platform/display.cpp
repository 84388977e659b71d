/*
 * Keeps one process-wide display back end, set and read without locking.
 */
#include "platform/display.h"

#include "platform/vfx.h"

namespace {
DisplayBackend* gBackend = nullptr;
}

void SetDisplayBackend(DisplayBackend* backend) { gBackend = backend; }
DisplayBackend* GetDisplayBackend() { return gBackend; }
