#include "platform/com/Apartment.h"

namespace com {

namespace {
thread_local int t_initialize_count = 0;
} // namespace

HRESULT CoInitialize(void*) {
    return t_initialize_count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // An unbalanced call is ignored rather than driving the count negative.
    if (t_initialize_count > 0)
        --t_initialize_count;
}

bool is_com_initialized() {
    return t_initialize_count > 0;
}

} // namespace com
