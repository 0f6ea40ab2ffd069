/*
 * Ties each position in the property block to a type and a PlayerSettings member. The two helpers
 * set the member pointer that suits the type and leave the other null, so a slot's type decides
 * which pointer may be followed.
 */
#include "player/state/PropertyLayout.h"

namespace state {

namespace {

constexpr ValueSlot text(std::u16string PlayerSettings::*member) {
    return ValueSlot{VariantType::String, member, nullptr};
}
constexpr ValueSlot flag(bool PlayerSettings::*member) {
    return ValueSlot{VariantType::Boolean, nullptr, member};
}

} // namespace

// Entry i describes stored value i; swapping two entries of equal type would pass the reader's
// type check yet fill the wrong members.
const std::array<ValueSlot, kPropertyValueCount> kValueSlots = {{
    text(&PlayerSettings::salign),
    text(&PlayerSettings::movie),
    text(&PlayerSettings::src),
    text(&PlayerSettings::wmode),
    flag(&PlayerSettings::playing),
    flag(&PlayerSettings::loop),
    text(&PlayerSettings::quality2),
    text(&PlayerSettings::bgcolor),
    flag(&PlayerSettings::device_font),
    text(&PlayerSettings::base),
    text(&PlayerSettings::allow_script_access),
    text(&PlayerSettings::scale),
    flag(&PlayerSettings::menu),
    flag(&PlayerSettings::embed_movie),
    text(&PlayerSettings::swremote),
    text(&PlayerSettings::flash_vars),
}};

} // namespace state
