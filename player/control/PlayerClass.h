#pragma once

// The player's identity as containers know it: its class id, its event
// dispinterface and the dispatch ids of its three events.

#include "platform/com/Guid.h"
#include "platform/com/Types.h"

namespace control {

inline constexpr com::CLSID kPlayerClassId =
    com::make_guid("{D27CDB6E-AE6D-11CF-96B8-444553540000}");
inline constexpr com::IID kPlayerEventsIid =
    com::make_guid("{D27CDB6D-AE6D-11CF-96B8-444553540000}");

inline constexpr com::DISPID kDispidReadyStateChange = -609; // (int newState)
inline constexpr com::DISPID kDispidProgress = 1958;         // (int percentDone)
inline constexpr com::DISPID kDispidFSCommand = 150;         // (string command, string args)

// The ready state a player reports once its movie is loaded and playing.
inline constexpr int kReadyStateComplete = 4;

} // namespace control
