#pragma once

// The stored window description "TFORM1": the main window Form1 (class
// TForm1) and its one child, the player control ShockwaveFlash1 (class
// TShockwaveFlash), with their properties in stored order. The player's state
// record travels as the child's ControlData.

#include "platform/vcl/Value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace host {

// The two objects as plain data.
vcl::Component form1_description(std::span<const uint8_t> control_data);

// The component stream of form1_description(), as embedded under "TFORM1".
std::vector<uint8_t> write_form1_description(std::span<const uint8_t> control_data);

} // namespace host
