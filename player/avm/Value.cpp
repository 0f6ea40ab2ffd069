#include "player/avm/Value.h"

namespace avm {

const char* value_type_name(ValueType type) {
    switch (type) {
    case ValueType::Undefined:
        return "undefined";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::Number:
        return "number";
    case ValueType::String:
        return "string";
    case ValueType::MovieClip:
        return "movieclip";
    case ValueType::Object:
        return "object";
    }
    return "undefined";
}

} // namespace avm
