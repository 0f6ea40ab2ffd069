#pragma once

// Stand-in for the library's class registration (RegisterClass and the
// lookup the stream reader does): class names as the description stores them
// turned into new objects. Left out: class aliases and unregistering.

#include "platform/vcl/Controls.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vcl {

using ControlFactory = std::function<std::unique_ptr<TControl>()>;

class ComponentClasses {
  public:
    // A later registration of the same name replaces the earlier one.
    void register_class(std::string class_name, ControlFactory factory);

    // For a class with `static constexpr std::string_view kClassName` and a
    // default constructor.
    template <typename T> void register_class() {
        register_class(std::string(T::kClassName), [] { return std::make_unique<T>(); });
    }

    bool contains(std::string_view class_name) const;
    // A new object; EClassNotFound for an unregistered name. The factory's
    // own exceptions (a control that cannot be created) pass through.
    std::unique_ptr<TControl> create(std::string_view class_name) const;

  private:
    std::map<std::string, ControlFactory, std::less<>> m_factories;
};

} // namespace vcl
