/*
 * Expands the shared method list into a table and translates between script names and enumerators.
 * Lookup by name scans the table; lookup by enumerator indexes it directly, which needs rows in
 * enumeration order.
 */
#include "player/avm/ClipMethod.h"

#include <array>

namespace avm {

namespace {

struct MethodName {
    ClipMethod method;
    std::string_view name;
    bool global;
};

constexpr std::array kMethods = {
#define X(method, name, global) MethodName{ClipMethod::method, name, global},
    DAVIZO_CLIP_METHODS(X)
#undef X
};

// Evaluated at compile time, so a misplaced row stops the build rather than yielding a wrong name.
constexpr bool in_order() {
    for (std::size_t i = 0; i < kMethods.size(); ++i)
        if (static_cast<std::size_t>(kMethods[i].method) != i)
            return false;
    return true;
}
static_assert(in_order(), "clip_method_name indexes the table by the enumeration");

} // namespace

// A name that exists but needs an object gives nullopt for CalledAs::Function, the same answer as
// an unknown name.
std::optional<ClipMethod> clip_method_named(std::string_view name, CalledAs called_as) {
    for (const MethodName& m : kMethods)
        if (m.name == name)
            return called_as == CalledAs::Method || m.global ? std::optional(m.method)
                                                             : std::nullopt;
    return std::nullopt;
}

std::string_view clip_method_name(ClipMethod method) {
    return kMethods[static_cast<std::size_t>(method)].name;
}

} // namespace avm
