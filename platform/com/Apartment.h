#pragma once

// Stand-in for COM initialisation: CoInitialize enters the calling thread
// into a single-threaded apartment, CoUninitialize leaves it. The state is
// per thread, as the platform's is; calls nest, and each successful
// CoInitialize (S_OK the first time, S_FALSE when already initialised) must be
// balanced by one CoUninitialize, which is why callers remember the result.
// Left out: multi-threaded apartments, marshalling between threads.

#include "platform/com/HResult.h"

namespace com {

HRESULT CoInitialize(void* reserved = nullptr);
void CoUninitialize();

// Whether the calling thread is inside an apartment.
bool is_com_initialized();

} // namespace com
