/*
 * Simulates a window on a counted clock, so that runs repeat exactly. Injected events wait in one
 * queue sorted by due time; poll_event() takes the front one once the clock has reached it, and
 * wait_event() moves the clock forward to the next event or deadline before polling again.
 * Pictures go through show() into m_last_frame, and frame_shown() then counts, hands on and dumps
 * the result.
 */
#include "platform/ui/HeadlessBackend.h"

#include "platform/ui/ImageFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace ui {

HeadlessBackend::HeadlessBackend(double device_scale)
    : m_scale(device_scale > 0 ? device_scale : 1.0) {}

void HeadlessBackend::inject(Event event) {
    inject_at(m_now, std::move(event));
}

void HeadlessBackend::inject_at(Timestamp at, Event event) {
    Scheduled entry{at, m_next_order++, std::move(event)};
    // The new entry has the highest order so far, so it lands behind those due at the same moment.
    auto position = std::upper_bound(m_events.begin(), m_events.end(), entry,
                                     [](const Scheduled& a, const Scheduled& b) {
                                         return a.at != b.at ? a.at < b.at : a.order < b.order;
                                     });
    m_events.insert(position, std::move(entry));
}

void HeadlessBackend::advance(Duration elapsed) {
    if (elapsed > Duration::zero())
        m_now += elapsed;
}

base::Status HeadlessBackend::open(const TopLevelDescription& description) {
    m_description = description;
    m_open = true;
    return {};
}

void HeadlessBackend::close() {
    m_open = false;
    m_shown = false;
}

std::optional<Event> HeadlessBackend::poll_event() {
    if (m_events.empty() || m_events.front().at > m_now)
        return std::nullopt;
    Event event = std::move(m_events.front().event);
    m_events.erase(m_events.begin());
    return event;
}

std::optional<Event> HeadlessBackend::wait_event(std::optional<Duration> timeout) {
    m_waits.push_back(timeout);
    if (auto event = poll_event())
        return event;
    // At 100 ms, a 50 ms timeout with 5 ms latency wakes at 155 ms; an event due at 120 ms wakes
    // it at 120 instead.
    std::optional<Timestamp> wake;
    if (timeout)
        wake = m_now + std::max(*timeout, Duration::zero()) + m_wake_latency;
    if (!m_events.empty() && (!wake || m_events.front().at < *wake))
        wake = m_events.front().at;
    // With no deadline and no event queued, nothing could end the wait.
    if (!wake)
        return InputEnded{};
    m_now = std::max(m_now, *wake);
    return poll_event();
}

bool HeadlessBackend::show(ImageView image, int x, int y, Rect area, Layer layer) {
    // A part needs an earlier full frame to be laid over.
    if (!m_open || (layer == Layer::Over && m_frames == 0))
        return false;
    if (layer == Layer::Frame) {
        // Copies the pixels, taking the rows as contiguous, so the frame outlives the caller's
        // buffer.
        std::size_t const bytes =
            static_cast<std::size_t>(image.size.width) * image.size.height * kBytesPerPixel;
        m_last_frame = Image{image.size, {image.pixels, image.pixels + bytes}};
    } else {
        blit(m_last_frame, image, x, y, area);
    }
    frame_shown();
    return true;
}

void HeadlessBackend::frame_shown() {
    const Image& frame = m_last_frame;
    ++m_frames;
    if (m_sink)
        m_sink(m_last_frame, m_now);
    if (!m_dump_directory.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.pam", m_frames);
        // A failed write is only recorded; the frame still counts as shown.
        if (auto written = write_pam(frame, m_dump_directory + name); written.is_error())
            m_write_errors.push_back(written.error().reason);
    }
}

void HeadlessBackend::show_message_box(std::string_view title, std::string_view text) {
    m_boxes.push_back(RecordedMessageBox{std::string(title), std::string(text)});
}

} // namespace ui
