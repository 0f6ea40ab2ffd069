#pragma once

// Building a form from its stored description, as the library's stream
// reader does: the root object must be the form's own class; its name is
// set and its properties applied in stored order; each child object is made
// from its class name, placed in its parent and given its properties; then
// every object hears loaded(). Errors are EReadError ("Error reading
// Form1.Caption: ..."); a control that cannot be created throws its own
// exception (EOleSysError for an ActiveX control).

#include "platform/vcl/ComponentClasses.h"
#include "platform/vcl/Form.h"

#include <cstdint>
#include <span>

namespace vcl {

void read_form(TForm& form, std::span<const uint8_t> description, const ComponentClasses& classes);

} // namespace vcl
