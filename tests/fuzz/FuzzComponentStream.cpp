// fuzz_component_stream: the window description reader on any bytes. It
// must answer with a component or an error; a component it reads must
// write again (everything a stream held, a stream can hold) and read back
// equal to itself.

#include "platform/vcl/ComponentStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto component = vcl::read_component_stream(std::span<const uint8_t>(data, size));
    if (component.is_error())
        return 0;
    auto written = vcl::write_component_stream(*component);
    if (written.is_error()) {
        std::fprintf(stderr, "a component read from a stream does not write: %s\n",
                     written.error().describe().c_str());
        std::abort();
    }
    auto again = vcl::read_component_stream(*written);
    if (again.is_error() || !(*again == *component)) {
        std::fprintf(stderr, "a written component does not read back equal\n");
        std::abort();
    }
    return 0;
}
