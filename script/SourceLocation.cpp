#include "script/SourceLocation.h"

#include <string>

namespace script {

base::Error error_at(std::string_view file_name, SourceLocation location,
                     std::string_view message) {
    std::string reason(file_name);
    reason += ':';
    reason += std::to_string(location.line);
    reason += ':';
    reason += std::to_string(location.column);
    reason += ": ";
    reason += message;
    return base::Error{std::move(reason), location.offset};
}

} // namespace script
