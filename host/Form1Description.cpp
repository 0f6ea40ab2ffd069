#include "host/Form1Description.h"

#include "base/Result.h"
#include "platform/vcl/ComponentStream.h"

namespace host {

using vcl::Component;
using vcl::Value;

Component form1_description(std::span<const uint8_t> control_data) {
    Component player;
    player.class_name = "TShockwaveFlash";
    player.name = "ShockwaveFlash1";
    player.properties = {
        {"Left", Value::integer_value(0)},     {"Top", Value::integer_value(0)},
        {"Width", Value::integer_value(400)},  {"Height", Value::integer_value(400)},
        {"TabOrder", Value::integer_value(0)}, {"ControlData", Value::binary(control_data)},
    };

    Component form;
    form.class_name = "TForm1";
    form.name = "Form1";
    // No Position, Visible, WindowState, Icon, Menu or event binding: what is
    // absent is part of the description too.
    form.properties = {
        {"Left", Value::integer_value(192)},
        {"Top", Value::integer_value(114)},
        {"BorderIcons", Value::set({"biSystemMenu"})},
        {"BorderStyle", Value::ident("bsSingle")},
        {"Caption", Value::string_value("davizo by Zorize")},
        {"ClientHeight", Value::integer_value(398)},
        {"ClientWidth", Value::integer_value(398)},
        {"Color", Value::ident("clBtnFace")},
        {"Font.Charset", Value::ident("DEFAULT_CHARSET")},
        {"Font.Color", Value::ident("clWindowText")},
        {"Font.Height", Value::integer_value(-11)},
        {"Font.Name", Value::string_value("MS Sans Serif")},
        {"Font.Style", Value::set({})},
        {"OldCreateOrder", Value::boolean(false)},
        {"PixelsPerInch", Value::integer_value(96)},
        {"TextHeight", Value::integer_value(13)},
    };
    form.children.push_back(std::move(player));
    return form;
}

std::vector<uint8_t> write_form1_description(std::span<const uint8_t> control_data) {
    auto stream = vcl::write_component_stream(form1_description(control_data));
    // Every name and value above fits the stream; only a control data block
    // past 4 GiB could fail, and no record is that large.
    VERIFY(!stream.is_error());
    return stream.release_value();
}

} // namespace host
