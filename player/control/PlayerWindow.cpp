// The player's window: frame ticks from its timer, pictures on paint and
// after each tick, the pointer and the keyboard routed to the stage.

#include "player/control/PlayerWindow.h"

#include "player/render/ShowAll.h"
#include "player/stage/DisplayWalk.h"
#include "player/stage/EditKeys.h"

#include <chrono>
#include <optional>
#include <span>

namespace control {

namespace {

// The frame tick for a movie's frame rate. A header whose rate is zero or
// beyond reason gets the game's own 20 frames a second rather than a timer
// that never fires or one that floods the loop.
ui::Duration tick_period(double frame_rate) {
    if (!(frame_rate >= 1 && frame_rate <= 120))
        frame_rate = 20;
    return ui::Duration(static_cast<int64_t>(1'000'000 / frame_rate));
}

// The boxes of `picture` drawn anew, as one part of it. The picture is
// opaque (the background fills it first), so its premultiplied pixels are
// the straight colours the window composes.
ui::Rect changed_part(const raster::Bitmap& picture, std::span<const raster::PixelBox> boxes) {
    ui::Rect changed;
    for (raster::PixelBox box : boxes) {
        box = box.intersected(picture.box());
        if (!box.empty())
            changed = ui::unite(
                changed, ui::Rect{box.xmin, box.ymin, box.xmax - box.xmin, box.ymax - box.ymin});
    }
    return changed;
}

// What the movie's dynamic text fields on the stage show (counters,
// results, a rating), in drawing order, one line each; input fields are
// left out (their text is the user's own), and so are fields kept off the
// stage, which nobody sees.
std::string fields_said(stage::Stage& stage) {
    std::string said;
    const movie::Movie& movie = stage.movie();
    movie::Bounds const shown{0, 0, movie.width(), movie.height()};
    stage::walk_display(stage, [&](const stage::DrawItem& item) {
        if (item.kind != movie::DrawKind::EditText || item.text.empty() || !item.character ||
            !item.character->edit_text ||
            !item.character->edit_text->has(swf::DefineEditText::kReadOnly))
            return;
        movie::Bounds const box =
            item.matrix.apply(movie::from_swf(item.character->edit_text->bounds));
        if (box.xmax <= shown.xmin || box.xmin >= shown.xmax || box.ymax <= shown.ymin ||
            box.ymin >= shown.ymax)
            return;
        if (!said.empty())
            said += '\n';
        said += item.text;
    });
    return said;
}

} // namespace

base::Status PlayerWindow::open(com::HWND parent, const com::RECT& position, stage::Stage* stage,
                                picture::FrameDrawer* drawer) {
    if (is_open())
        return {};
    m_stage = stage;
    m_drawer = drawer;
    m_bounds = ui::Rect{position.left, position.top, position.width(), position.height()};
    ui::WindowId const id = TRY(m_windows.create_child(
        ui::WindowId{static_cast<uint32_t>(parent)}, m_bounds,
        [this](ui::WindowId, const ui::Message& message) { handle_message(message); }));
    m_window = id;
    m_cursor_hidden = false;
    m_blank_shown = false;
    if (m_stage) {
        m_windows.set_timer(m_window, kFrameTimer, tick_period(m_stage->movie().frame_rate()));
        // Copy and paste reach other programs through the window system.
        m_stage->set_clipboard(m_windows.clipboard());
    }
    m_windows.invalidate(m_window);
    return {};
}

void PlayerWindow::close() {
    if (m_window == ui::kNoWindow)
        return;
    // The window may already be gone with its parent; destroying it again is harmless.
    m_windows.kill_timer(m_window, kFrameTimer);
    m_windows.destroy(m_window);
    if (m_stage)
        m_stage->set_clipboard(nullptr);
    m_window = ui::kNoWindow;
}

void PlayerWindow::set_bounds(const ui::Rect& bounds) {
    m_bounds = bounds;
    if (m_window != ui::kNoWindow) {
        m_windows.set_bounds(m_window, m_bounds);
        m_windows.invalidate(m_window);
    }
}

void PlayerWindow::handle_message(const ui::Message& message) {
    if (const auto* timer = std::get_if<ui::Timer>(&message)) {
        if (timer->id != kFrameTimer || !m_stage)
            return;
        m_stage->frame_tick();
        // A failed script stops and the movie goes on; the player keeps no log.
        m_stage->take_errors();
        sync_cursor();
        update_picture(picture::Redraw::IfChanged);
        announce_fields();
        sync_text_wanted();
        return;
    }
    if (std::holds_alternative<ui::Paint>(message)) {
        update_picture(picture::Redraw::IfChanged);
        return;
    }
    if (!m_stage)
        return;
    if (const auto* move = std::get_if<ui::MouseMove>(&message)) {
        handle_pointer(move->point);
    } else if (const auto* down = std::get_if<ui::ButtonDown>(&message)) {
        if (down->button == ui::MouseButton::Right)
            return;
        m_windows.set_focus(m_window);
        handle_pointer(down->point);
        if (down->button == ui::MouseButton::Middle)
            m_stage->pointer_middle_press();
        else
            m_stage->pointer_press(down->clicks, (down->modifiers & ui::kShift)
                                                     ? stage::Extend::Yes
                                                     : stage::Extend::No);
    } else if (const auto* up = std::get_if<ui::ButtonUp>(&message)) {
        if (up->button != ui::MouseButton::Left)
            return;
        handle_pointer(up->point);
        // Button handlers run here, between frame ticks.
        m_stage->pointer_release();
    } else if (const auto* key = std::get_if<ui::KeyDown>(&message)) {
        handle_key(key->key);
    } else if (const auto* text = std::get_if<ui::TextInput>(&message)) {
        m_stage->type_text(text->text);
    } else if (std::holds_alternative<ui::FocusGained>(message)) {
        // The caret shows only while the window is active.
        m_stage->set_window_active(true);
    } else if (std::holds_alternative<ui::FocusLost>(message)) {
        m_stage->set_window_active(false);
    } else {
        return;
    }
    m_stage->take_errors();
    sync_cursor();
    sync_text_wanted();
    // The picture follows input at once (the dragged crosshair), merged
    // with whatever else arrives before the window paints.
    m_windows.invalidate(m_window);
}

void PlayerWindow::handle_pointer(ui::Point point) {
    const movie::Movie& movie = m_stage->movie();
    movie::Point const at = render::view_to_stage({point.x, point.y}, m_bounds.width,
                                                  m_bounds.height, movie.width(), movie.height());
    m_stage->pointer_move(movie::Point{at.x, at.y});
}

void PlayerWindow::handle_key(const ui::KeyPress& key) {
    if (auto edit = stage::edit_key(key))
        m_stage->press_key(*edit);
}

void PlayerWindow::sync_text_wanted() {
    bool const wanted = m_stage && m_stage->focused_field() != nullptr;
    if (wanted != m_text_wanted) {
        m_text_wanted = wanted;
        m_windows.set_text_wanted(wanted);
    }
}

void PlayerWindow::announce_fields() {
    if (!m_windows.announces())
        return;
    std::string said = fields_said(*m_stage);
    if (said != m_said) {
        m_said = std::move(said);
        m_windows.announce(m_said);
    }
}

void PlayerWindow::sync_cursor() {
    // Once the movie hides the pointer it stays hidden over the player.
    if (m_stage && m_stage->pointer_hidden() && !m_cursor_hidden) {
        m_windows.set_cursor_visibility(m_window, ui::CursorVisibility::Hidden);
        m_cursor_hidden = true;
    }
}

void PlayerWindow::update_picture(picture::Redraw redraw) {
    if (m_window == ui::kNoWindow)
        return;
    ui::Size const size = m_windows.device_size(m_window);
    if (!m_stage || !m_drawer) {
        // No movie: a blank player, drawn once.
        if (m_blank_shown && redraw == picture::Redraw::IfChanged)
            return;
        if (m_windows.present(m_window, ui::Image::filled(size, ui::Rgba{0xFF, 0xFF, 0xFF, 0xFF}))
                .is_error())
            return;
        m_blank_shown = true;
        ++m_pictures;
        return;
    }
    auto const boxes = m_drawer->draw(*m_stage, size.width, size.height, redraw);
    if (boxes.empty())
        return;
    // The window system reads the picture where it is, until the next
    // present: the drawer changes it only in draw(), just above, and the
    // drawer outlives the window.
    raster::Bitmap const& picture = m_drawer->picture();
    static_assert(sizeof(raster::Pixel) == ui::kBytesPerPixel);
    ui::ImageView const view{ui::Size{picture.width(), picture.height()},
                             picture.empty() ? nullptr
                                             : reinterpret_cast<const uint8_t*>(picture.row(0))};
    if (!m_windows.present_part(m_window, view, changed_part(picture, boxes)).is_error())
        ++m_pictures;
}

} // namespace control
