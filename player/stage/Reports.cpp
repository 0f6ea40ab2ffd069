/*
 * Keeps reports within a count and a byte limit, charging the script memory for each one until
 * they are handed over together.
 */
#include "player/stage/Reports.h"

#include <utility>

namespace stage {

void Reports::add(ScriptError report) {
    const std::size_t bytes = report.where.size() + report.reason.size() + avm::kEntryOverheadBytes;
    // The reservation comes last, so a report refused by the other limits charges nothing.
    if (m_reports.size() >= kMaxPendingReports || m_bytes + bytes > kMaxPendingReportBytes ||
        !m_memory.reserve_kept(bytes)) {
        ++m_dropped;
        return;
    }
    m_bytes += bytes;
    m_reports.push_back(std::move(report));
}

std::vector<ScriptError> Reports::take() {
    std::vector<ScriptError> out = std::exchange(m_reports, {});
    m_memory.release(std::exchange(m_bytes, 0));
    if (m_dropped > 0)
        out.push_back(
            {"player", std::to_string(std::exchange(m_dropped, 0)) + " more reports were dropped"});
    return out;
}

} // namespace stage
