#include "player/stage/Reports.h"

#include <utility>

namespace stage {

void Reports::add(ScriptError report) {
    if (m_reports.size() < kMaxPendingReports)
        m_reports.push_back(std::move(report));
    else
        ++m_dropped;
}

std::vector<ScriptError> Reports::take() {
    std::vector<ScriptError> out = std::exchange(m_reports, {});
    if (m_dropped > 0)
        out.push_back(
            {"player", std::to_string(std::exchange(m_dropped, 0)) + " more reports were dropped"});
    return out;
}

} // namespace stage
