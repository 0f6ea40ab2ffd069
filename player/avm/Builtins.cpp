/*
 * Answers script calls in native code, choosing by comparing names in order. Functions and methods
 * of movie clips are looked up first and passed to the host; the rest are worked out here from
 * converted arguments, with the host supplying random numbers, time, trace output and pointer
 * control. global_object makes the Mouse and Math values, and call_object_method later recognises
 * them by their kind. An unknown function or method name comes back as an error result, except on
 * a clip that is gone.
 */
#include "player/avm/Builtins.h"

#include "base/PortableMath.h"
#include "player/avm/Convert.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace avm {

namespace {

// Lets a call with too few arguments go on with an empty Value, which is then converted like any
// other.
Value arg(std::span<const Value> args, std::size_t i) {
    return i < args.size() ? args[i] : Value();
}

base::Result<Value> math_method(ScriptHost& host, std::string_view name,
                                std::span<const Value> args) {
    const double x = to_number(arg(args, 0));
    if (name == "floor")
        return Value(std::floor(x));
    if (name == "ceil")
        return Value(std::ceil(x));
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    if (name == "round")
        return Value(std::floor(x + 0.5));
    if (name == "abs")
        return Value(std::fabs(x));
    if (name == "sqrt")
        return Value(std::sqrt(x));
    if (name == "sin")
        return Value(base::sin(x));
    if (name == "cos")
        return Value(base::cos(x));
    if (name == "min")
        return Value(std::fmin(x, to_number(arg(args, 1))));
    if (name == "max")
        return Value(std::fmax(x, to_number(arg(args, 1))));
    if (name == "pow")
        return Value(std::pow(x, to_number(arg(args, 1))));
    if (name == "random") {
        // A power of two, so the division is exact in a double: a draw of 2^29 gives 0.5.
        constexpr int kSteps = 1 << 30;
        return Value(host.random(kSteps) / static_cast<double>(kSteps));
    }
    return base::Error{"Math has no method \"" + std::string(name) + "\"", 0};
}

} // namespace

// Each successful call makes a new object, so two lookups of Math do not share one. Other names
// give an empty Value, not an error.
Value global_object(std::string_view name) {
    if (name == "Mouse" || name == "Math") {
        auto object = std::make_shared<Object>();
        object->kind = name == "Mouse" ? Object::Kind::Mouse : Object::Kind::Math;
        return Value(std::move(object));
    }
    return Value();
}

base::Result<Value> call_global_function(ScriptHost& host, ClipRef target, std::string_view name,
                                         std::span<const Value> args) {
    // Tried first, so a clip function wins over the same name below and acts on target.
    if (auto method = clip_method_named(name, CalledAs::Function))
        return host.call_clip_method(target, *method, args);
    if (name == "random")
        return Value(host.random(to_int_clamped(to_number(arg(args, 0)), 0)));
    if (name == "Number")
        return Value(to_number(arg(args, 0)));
    if (name == "String")
        return Value(to_string(arg(args, 0)));
    if (name == "Boolean")
        return Value(to_boolean(arg(args, 0)));
    if (name == "isNaN")
        return Value(std::isnan(to_number(arg(args, 0))));
    // Drops the fraction towards zero: -2.7 gives -2, where Math.floor gives -3.
    if (name == "int")
        return Value(std::trunc(to_number(arg(args, 0))));
    if (name == "parseFloat" || name == "parseInt") {
        double n = to_number(arg(args, 0));
        return Value(name == "parseInt" ? std::trunc(n) : n);
    }
    if (name == "getTimer")
        return Value(host.time_ms());
    if (name == "trace") {
        host.trace(to_string(arg(args, 0)));
        return Value();
    }
    return base::Error{"there is no function \"" + std::string(name) + "\"", 0};
}

base::Result<Value> call_object_method(ScriptHost& host, const Value& object, std::string_view name,
                                       std::span<const Value> args) {
    if (object.is_clip()) {
        if (auto method = clip_method_named(name, CalledAs::Method))
            return host.call_clip_method(object.as_clip(), *method, args);
        // Reached only for a name that is no clip method; known ones go to the host without this
        // check.
        if (!host.exists(object.as_clip()))
            return Value(); // the clip is gone: whatever it is asked does nothing
        return base::Error{"there is no such method on a movie clip: \"" + std::string(name) + "\"",
                           0};
    }
    if (object.type() == ValueType::Object) {
        const Object& o = *object.as_object();
        if (o.kind == Object::Kind::Mouse) {
            if (name == "hide" || name == "show") {
                // One comparison serves both names: "hide" passes true and "show" false, and
                // either call returns 1.
                host.set_pointer_hidden(name == "hide");
                return Value(1);
            }
            return base::Error{"Mouse has no method \"" + std::string(name) + "\"", 0};
        }
        if (o.kind == Object::Kind::Math)
            return math_method(host, name, args);
        return base::Error{"the object has no method \"" + std::string(name) + "\"", 0};
    }
    return base::Error{
        "cannot call \"" + std::string(name) + "\" on a " + value_type_name(object.type()), 0};
}

} // namespace avm
