#pragma once

// A script value: undefined, null, boolean, number, text, a movie clip
// reference or a plain object. Clip references are instance ids, not
// pointers: a clip removed while a script holds it simply stops resolving.
// Conversions between the kinds live next door, in Convert.h.

#include "base/Result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace avm {

enum class ValueType : uint8_t { Undefined, Null, Boolean, Number, String, MovieClip, Object };

// "undefined", "null", "boolean", "number", "string", "movieclip", "object".
const char* value_type_name(ValueType type);

struct ClipRef {
    uint32_t id = 0;
    bool operator==(const ClipRef&) const = default;
};

class Value;
struct Object;
using ObjectRef = std::shared_ptr<Object>;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
  public:
    Value() = default;
    Value(Undefined) {}
    Value(Null) : m_data(Null{}) {}
    Value(bool b) : m_data(b) {}
    Value(double n) : m_data(n) {}
    Value(int n) : m_data(static_cast<double>(n)) {}
    Value(std::string s) : m_data(std::move(s)) {}
    Value(const char* s) : m_data(std::string(s)) {}
    Value(ClipRef c) : m_data(c) {}
    Value(ObjectRef o) : m_data(std::move(o)) {}

    ValueType type() const { return static_cast<ValueType>(m_data.index()); }
    bool is_undefined() const { return type() == ValueType::Undefined; }
    bool is_number() const { return type() == ValueType::Number; }
    bool is_string() const { return type() == ValueType::String; }
    bool is_clip() const { return type() == ValueType::MovieClip; }

    bool as_bool() const { return std::get<bool>(m_data); }
    double as_number() const { return std::get<double>(m_data); }
    const std::string& as_string() const { return std::get<std::string>(m_data); }
    ClipRef as_clip() const { return std::get<ClipRef>(m_data); }
    const ObjectRef& as_object() const { return std::get<ObjectRef>(m_data); }

    // Same kind and same content (objects by identity). Not the script's
    // equality: see Operators.h.
    bool operator==(const Value&) const = default;

  private:
    std::variant<Undefined, Null, bool, double, std::string, ClipRef, ObjectRef> m_data;
};

class ScriptMemory;

// A plain object (InitObject, NewObject "Object") or one of the built-in
// global objects the scripts call methods on. A plain object a script
// makes counts itself and its members against its movie's memory budget
// (ScriptMemory.h); change its members through set_member and
// delete_member so the count stays right.
struct Object {
    enum class Kind : uint8_t { Plain, Mouse, Math };

    Object() = default;
    explicit Object(const std::shared_ptr<ScriptMemory>& memory);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Frees what only this object holds without recursion, however long a
    // chain of objects (o = {next: o}) hangs from it.
    ~Object();

    base::Status set_member(const std::string& name, Value value);
    bool delete_member(const std::string& name);

    Kind kind = Kind::Plain;
    std::map<std::string, Value> members;
    std::weak_ptr<ScriptMemory> memory;
    std::size_t charged = 0; // bytes taken from `memory`
};

// A new plain object, its own cost taken from `memory`; an error when the
// budget is used up.
base::Result<ObjectRef> make_object(const std::shared_ptr<ScriptMemory>& memory);

} // namespace avm
