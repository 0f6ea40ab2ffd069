/*
 * Applies stored properties to controls and keeps the tree of controls that a window is built
 * from. A property name is tried in the most derived class first and passed down to TComponent,
 * which rejects whatever nobody recognised. Parents own their children, and searching, scaling and
 * window creation walk down from parent to child. Window creation can be repeated, as children
 * that have a window are skipped.
 */
#include "platform/vcl/Controls.h"

#include "platform/com/Himetric.h"
#include "platform/vcl/Exceptions.h"

#include <limits>

namespace vcl {

namespace {

// Must not return: integer_property relies on it to end the default case, which has no value to
// give.
[[noreturn]] void wrong_kind(std::string_view property, const Value& value, const char* expected) {
    throw EReadError("Property " + std::string(property) + " takes " + expected + ", not " +
                     std::string(value_type_name(value.type)));
}

} // namespace

void TComponent::set_property(std::string_view property, const Value&) {
    throw EReadError("Property " + std::string(property) + " does not exist");
}

int integer_property(std::string_view property, const Value& value) {
    switch (value.type) {
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
        return static_cast<int>(value.integer);
    case ValueType::Int64:
        // A 64-bit value is accepted as long as it fits an int: 2147483647 passes, 2147483648
        // throws instead of being cut down to a wrong number.
        if (value.integer >= std::numeric_limits<int>::min() &&
            value.integer <= std::numeric_limits<int>::max())
            return static_cast<int>(value.integer);
        throw EReadError("Property " + std::string(property) + ": " +
                         std::to_string(value.integer) + " is out of range");
    default:
        wrong_kind(property, value, "an integer");
    }
}

std::string ident_property(std::string_view property, const Value& value) {
    if (value.type != ValueType::Ident)
        wrong_kind(property, value, "an identifier");
    return value.text;
}

std::string string_property(std::string_view property, const Value& value) {
    if (value.type != ValueType::String && value.type != ValueType::LString &&
        value.type != ValueType::Utf8String)
        wrong_kind(property, value, "a string");
    return value.text;
}

bool boolean_property(std::string_view property, const Value& value) {
    if (value.type != ValueType::True && value.type != ValueType::False)
        wrong_kind(property, value, "a boolean");
    return value.type == ValueType::True;
}

std::vector<std::string> set_property_value(std::string_view property, const Value& value) {
    if (value.type != ValueType::Set)
        wrong_kind(property, value, "a set");
    return value.elements;
}

void TControl::set_property(std::string_view property, const Value& value) {
    // One coordinate is changed in a copy and the whole goes through the virtual set_bounds, so a
    // derived control that overrides it learns of each stored coordinate. TabOrder returns early
    // because it leaves the bounds alone.
    Bounds b = m_bounds;
    if (property == "Left")
        b.left = integer_property(property, value);
    else if (property == "Top")
        b.top = integer_property(property, value);
    else if (property == "Width")
        b.width = integer_property(property, value);
    else if (property == "Height")
        b.height = integer_property(property, value);
    else if (property == "TabOrder") {
        m_tab_order = integer_property(property, value);
        return;
    } else
        return TComponent::set_property(property, value);
    set_bounds(b);
}

void TControl::scale_by(int multiplier, int divisor) {
    auto scale = [&](int v) { return com::mul_div(v, multiplier, divisor); };
    Bounds b = m_bounds;
    // The two edges are scaled and the size is their difference, so controls that touch still
    // touch after rounding. At 3/2, left 10 and width 20 give edges 15 and 45, so width 30, and a
    // neighbour starting at 30 also lands on 45.
    set_bounds(Bounds{scale(b.left), scale(b.top), scale(b.left + b.width) - scale(b.left),
                      scale(b.top + b.height) - scale(b.top)});
}

// The child must not be null. The returned reference stays valid when more children are added,
// since the vector moves the pointers and not the controls.
TControl& TWinControl::insert_control(std::unique_ptr<TControl> child) {
    child->m_parent = this;
    m_controls.push_back(std::move(child));
    return *m_controls.back();
}

// Searches depth first in insertion order: a child's own descendants come before its next sibling,
// and with duplicate names the first one met wins. The control searched from is not itself
// compared.
TControl* TWinControl::find_control(std::string_view name) const {
    for (const auto& child : m_controls) {
        if (child->name() == name)
            return child.get();
        if (auto* windowed = dynamic_cast<TWinControl*>(child.get()))
            if (TControl* found = windowed->find_control(name))
                return found;
    }
    return nullptr;
}

// Makes no window for this control, only for its children; a derived class with a window of its
// own overrides this and records it with set_handle.
void TWinControl::create_handle(WindowHost& host) {
    create_child_handles(host);
}

void TWinControl::create_child_handles(WindowHost& host) {
    // A child that already has a window is not entered again, so windows missing further below it
    // are not made up here.
    for (const auto& child : m_controls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child.get());
            windowed && !windowed->handle_allocated())
            windowed->create_handle(host);
}

TWinControl* TWinControl::first_tab_stop() const {
    TWinControl* best = nullptr;
    for (const auto& child : m_controls) {
        auto* windowed = dynamic_cast<TWinControl*>(child.get());
        // The default tab order of -1 keeps a control out. The strict comparison below leaves a
        // tie to the child inserted first: orders 2, 0, 0 pick the second child.
        if (windowed == nullptr || !windowed->handle_allocated() || windowed->tab_order() < 0)
            continue;
        if (best == nullptr || windowed->tab_order() < best->tab_order())
            best = windowed;
    }
    return best;
}

void TWinControl::scale_by(int multiplier, int divisor) {
    TControl::scale_by(multiplier, divisor);
    for (const auto& child : m_controls)
        child->scale_by(multiplier, divisor);
}

} // namespace vcl
