#pragma once

// The program's form unit: the main window class and the player control
// class, as the stored window description names them. TForm1 adds its one
// control and nothing else; TShockwaveFlash adds only which control it hosts.

#include "platform/vcl/Form.h"
#include "platform/vcl/OleControl.h"

#include <string_view>

namespace host {

class TShockwaveFlash final : public vcl::TOleControl {
  public:
    static constexpr std::string_view kClassName = "TShockwaveFlash";

    static constexpr com::CLSID kClassId = com::make_guid("{D27CDB6E-AE6D-11CF-96B8-444553540000}");
    static constexpr com::IID kEventsIid = com::make_guid("{D27CDB6D-AE6D-11CF-96B8-444553540000}");
    // The events of kEventsIid; no handler is bound to any of them.
    static constexpr com::DISPID kOnReadyStateChange = -609; // (int newState)
    static constexpr com::DISPID kOnProgress = 1958;         // (int percentDone)
    static constexpr com::DISPID kOnFSCommand = 150;         // (string command, string args)

    TShockwaveFlash() : TOleControl({kClassId, kEventsIid}) {}
    std::string_view class_name() const override { return kClassName; }
};

class TForm1 final : public vcl::TForm {
  public:
    static constexpr std::string_view kClassName = "TForm1";

    std::string_view class_name() const override { return kClassName; }
    void loaded() override;

    TShockwaveFlash* ShockwaveFlash1 = nullptr;
};

} // namespace host
