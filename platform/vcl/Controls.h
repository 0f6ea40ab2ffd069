#pragma once

// Stand-in for the window class library's component and control classes:
// TComponent (a named object whose stored properties are applied one by
// one), TControl (bounds and tab order) and TWinControl (a control with a
// window that owns child controls). Left out: alignment, anchors other than
// the default left and top, visibility, hints, drag and dock, and every
// event property.

#include "platform/com/Types.h"
#include "platform/vcl/Value.h"
#include "platform/vcl/WindowHost.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TWinControl;

class TComponent {
  public:
    virtual ~TComponent() = default;

    // The class name the stored description names, "TForm1".
    virtual std::string_view class_name() const = 0;

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    // One stored property, in the order the description stores them. An
    // unknown name or a value of the wrong kind throws EReadError.
    virtual void set_property(std::string_view property, const Value& value);
    // All stored properties of this object have been applied.
    virtual void loaded() {}

  protected:
    TComponent() = default;

  private:
    std::string m_name;
};

// The value's integer, or EReadError naming `property` when it is none.
int integer_property(std::string_view property, const Value& value);
std::string ident_property(std::string_view property, const Value& value);
std::string string_property(std::string_view property, const Value& value);
bool boolean_property(std::string_view property, const Value& value);
std::vector<std::string> set_property_value(std::string_view property, const Value& value);

class TControl : public TComponent {
  public:
    Bounds bounds() const { return m_bounds; }
    // A control keeps its left-and-top anchoring: it never follows its
    // parent's size.
    virtual void set_bounds(Bounds bounds) { m_bounds = bounds; }
    int tab_order() const { return m_tab_order; }
    TWinControl* parent() const { return m_parent; }

    void set_property(std::string_view property, const Value& value) override;

    // Scales position and size by multiplier / divisor, as the library does
    // when a description made at one resolution is shown at another.
    virtual void scale_by(int multiplier, int divisor);

  protected:
    TControl() = default;

  private:
    friend class TWinControl;
    Bounds m_bounds;
    int m_tab_order = -1;
    TWinControl* m_parent = nullptr;
};

class TWinControl : public TControl {
  public:
    // Takes ownership; the child's parent becomes this control.
    TControl& insert_control(std::unique_ptr<TControl> child);
    const std::vector<std::unique_ptr<TControl>>& controls() const { return m_controls; }
    // The control named `name` among the children and their children, or null.
    TControl* find_control(std::string_view name) const;

    com::HWND handle() const { return m_handle; }
    bool handle_allocated() const { return m_handle != com::kNoWindow; }

    // Creates the window, then the windows of the children. Throws on failure.
    virtual void create_handle(WindowHost& host);

    // The client area in the control's own coordinates.
    virtual Bounds client_rect() const { return Bounds{0, 0, bounds().width, bounds().height}; }

    // The child with the lowest tab order that has a window, or null.
    TWinControl* first_tab_stop() const;

    void scale_by(int multiplier, int divisor) override;

  protected:
    TWinControl() = default;
    void set_handle(com::HWND handle) { m_handle = handle; }
    // Destroys the children now, before the control's own window goes.
    void destroy_controls() { m_controls.clear(); }
    void create_child_handles(WindowHost& host);

  private:
    std::vector<std::unique_ptr<TControl>> m_controls;
    com::HWND m_handle = com::kNoWindow;
};

} // namespace vcl
