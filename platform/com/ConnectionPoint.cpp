/*
 * Delivers one event to each connected sink, all reading the same argument array.
 */
#include "platform/com/ConnectionPoint.h"

#include <vector>

namespace com {

void fire_event(ConnectionPoint<IDispatch>& point, DISPID member,
                std::initializer_list<VARIANT> arguments) {
    // Arguments {a, b} are stored as b, a.
    std::vector<VARIANT> reversed(std::rbegin(arguments), std::rend(arguments));
    DISPPARAMS params{reversed.data(), static_cast<UINT>(reversed.size())};
    point.for_each_sink([&](IDispatch& sink) {
        sink.Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr);
    });
}

} // namespace com
