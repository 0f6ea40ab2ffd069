/*
 * Turns the pointer's position and presses into button steps, and moves the dragged clip. press()
 * records the button hit, hover() compares the button now under the pointer with the one before,
 * and release() ends the press and tests that button again. press() and release() leave the
 * hovered button as it was until the next hover(). Instances are kept by id between calls, so
 * release() and drag() look theirs up and check for null.
 */
#include "player/stage/PointerInput.h"

#include "player/stage/Bounds.h"
#include "player/stage/HitTest.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace stage {

using movie::Bounds;
using movie::Point;

Instance* PointerInput::press() {
    m_mouse_down = true;
    Instance* target = interactive_at(m_movie, m_display.root(), m_position, &m_hit_work);
    m_pressed = target && target->kind == InstanceKind::Button ? target->id : 0;
    return target;
}

std::vector<ButtonStep> PointerInput::release() {
    m_mouse_down = false;
    // Cleared even when the button is gone, so the next hover() no longer sees a press.
    const uint32_t pressed = std::exchange(m_pressed, 0);
    const Instance* button = m_display.lookup(pressed);
    if (!button)
        return {};
    const bool over = button_hit(m_movie, *button, m_position, &m_hit_work);
    using C = swf::ButtonCondAction;
    return {{ButtonStep::Kind::ShowState, pressed, over ? ButtonState::Over : ButtonState::Up, 0},
            {ButtonStep::Kind::RunHandlers, pressed, ButtonState::Up,
             over ? C::kOverDownToOverUp : C::kOutDownToIdle}};
}

std::vector<ButtonStep> PointerInput::hover() {
    const Instance* under = interactive_at(m_movie, m_display.root(), m_position, &m_hit_work);
    const uint32_t hover = under && under->kind == InstanceKind::Button ? under->id : 0;
    const uint32_t before = std::exchange(m_hover, hover);
    std::vector<ButtonStep> steps;
    // While a button is held, no other lights up; a press that fell on no button also keeps Over
    // from showing until the release.
    auto state_of = [&](uint32_t id) {
        if (m_pressed)
            return id == m_pressed && id == m_hover ? ButtonState::Down : ButtonState::Up;
        return id == m_hover && !m_mouse_down ? ButtonState::Over : ButtonState::Up;
    };
    // An id can come twice: with 5 left, 7 entered and 5 pressed, the steps show 5, 7 and 5 again,
    // all Up.
    for (uint32_t id : {before, m_hover, m_pressed})
        if (id)
            steps.push_back({ButtonStep::Kind::ShowState, id, state_of(id), 0});
    // The pointer crossing a button's edge is a transition of its own.
    using C = swf::ButtonCondAction;
    auto fire = [&steps](uint32_t id, uint16_t condition) {
        steps.push_back({ButtonStep::Kind::RunHandlers, id, ButtonState::Up, condition});
    };
    // During a press only the pressed button gets handlers: dragging from it onto another fires
    // its drag out and nothing for the other.
    if (before != hover) {
        if (m_pressed) {
            if (before == m_pressed)
                fire(m_pressed, C::kOverDownToOutDown);
            if (hover == m_pressed)
                fire(m_pressed, C::kOutDownToOverDown);
        } else if (!m_mouse_down) {
            if (before)
                fire(before, C::kOverUpToIdle);
            if (hover)
                fire(hover, C::kIdleToOverUp);
        }
    }
    return steps;
}

void PointerInput::start_drag(const Instance& clip, bool lock_center,
                              std::optional<Bounds> limits) {
    if (!clip.parent)
        return; // the main timeline cannot be dragged
    Point pointer = m_position;
    if (auto inverse = full_matrix(*clip.parent).inverse())
        pointer = inverse->apply(pointer);
    // In the parent's coordinates: a clip at x 100 grabbed at 130 keeps offset -30, so the pointer
    // at 150 puts it at 120.
    m_drag =
        Drag{clip.id, lock_center, limits,
             lock_center ? Point{} : Point{clip.matrix.tx - pointer.x, clip.matrix.ty - pointer.y}};
    // Applies centring and limits at once, without waiting for a move.
    drag();
}

void PointerInput::drag() {
    if (!m_drag)
        return;
    Instance* clip = m_display.lookup(m_drag->clip);
    if (!clip || !clip->parent)
        return;
    Point p = m_position;
    if (auto inverse = full_matrix(*clip->parent).inverse())
        p = inverse->apply(p);
    p.x += m_drag->offset.x;
    p.y += m_drag->offset.y;
    // std::clamp needs each minimum to be no greater than its maximum.
    if (m_drag->limits) {
        p.x = std::clamp(p.x, m_drag->limits->xmin, m_drag->limits->xmax);
        p.y = std::clamp(p.y, m_drag->limits->ymin, m_drag->limits->ymax);
    }
    // Snaps to twentieths of a pixel: 10.03 becomes 201 / 20 = 10.05.
    clip->matrix.tx = std::round(p.x * 20.0) / 20.0;
    clip->matrix.ty = std::round(p.y * 20.0) / 20.0;
    clip->script_transformed = true;
}

} // namespace stage
