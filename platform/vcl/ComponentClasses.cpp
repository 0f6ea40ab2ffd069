/*
 * Maps class names to factories and checks what a factory hands back, so create gives a non-null
 * object of the class asked for or throws.
 */
#include "platform/vcl/ComponentClasses.h"

#include "platform/vcl/Exceptions.h"

namespace vcl {

void ComponentClasses::register_class(std::string class_name, ControlFactory factory) {
    m_factories[std::move(class_name)] = std::move(factory);
}

bool ComponentClasses::contains(std::string_view class_name) const {
    return m_factories.find(class_name) != m_factories.end();
}

std::unique_ptr<TControl> ComponentClasses::create(std::string_view class_name) const {
    auto it = m_factories.find(class_name);
    if (it == m_factories.end())
        throw EClassNotFound("Class " + std::string(class_name) + " not found");
    auto control = it->second();
    // Catches a factory registered under the wrong name as well as one that returned null.
    if (!control || control->class_name() != class_name)
        throw EReadError("Class " + std::string(class_name) + " made an object of another class");
    return control;
}

} // namespace vcl
