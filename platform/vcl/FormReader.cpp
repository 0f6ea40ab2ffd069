/*
 * Turns the parsed description into live controls by walking its tree once, depth first: the
 * form's own properties, then each child with its whole subtree before the next sibling. Placed
 * objects also go into one flat list of borrowed pointers. That list is run through for loaded()
 * only after the whole walk succeeds.
 */
#include "platform/vcl/FormReader.h"

#include "platform/vcl/ComponentStream.h"
#include "platform/vcl/Exceptions.h"

namespace vcl {

namespace {

// Only EReadError gains the object and property name; other exceptions pass through unchanged.
void apply_properties(TComponent& object, const Component& stored) {
    for (const Property& property : stored.properties) {
        try {
            object.set_property(property.name, property.value);
        } catch (const EReadError& error) {
            throw EReadError("Error reading " + stored.name + "." + property.name + ": " +
                             error.what());
        }
    }
}

void read_children(TWinControl& parent, const Component& stored, const ComponentClasses& classes,
                   std::vector<TComponent*>& made) {
    for (const Component& child : stored.children) {
        std::unique_ptr<TControl> control = classes.create(child.class_name);
        control->set_name(child.name);
        // Placed before its properties are applied, so setters run with the parent known. The move
        // empties control; the rest works through placed.
        TControl& placed = parent.insert_control(std::move(control));
        made.push_back(&placed);
        apply_properties(placed, child);
        if (child.children.empty())
            continue;
        // Tested only when there are children, so a control that is not a TWinControl passes as a
        // leaf.
        auto* windowed = dynamic_cast<TWinControl*>(&placed);
        if (windowed == nullptr)
            throw EReadError("Error reading " + child.name + ": " + child.class_name +
                             " cannot hold other controls");
        read_children(*windowed, child, classes, made);
    }
}

} // namespace

void read_form(TForm& form, std::span<const uint8_t> description, const ComponentClasses& classes) {
    auto stream = read_component_stream(description);
    if (stream.is_error())
        throw EReadError("Stream read error: " + stream.error().describe());
    const Component& root = stream.value();
    if (root.class_name != form.class_name())
        throw EReadError("The description is of " + root.class_name + ", not " +
                         std::string(form.class_name()));
    form.set_name(root.name);
    apply_properties(form, root);
    std::vector<TComponent*> made;
    read_children(form, root, classes, made);
    // Parents come before their children in this list, and the form itself comes last.
    for (TComponent* object : made)
        object->loaded();
    form.loaded();
}

} // namespace vcl
