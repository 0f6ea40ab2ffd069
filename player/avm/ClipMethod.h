#pragma once

// The movie clip methods, as the interpreter hands them to the stage. The
// list is written once here: it makes the enumeration and the names the
// scripts call them by, so a name is matched in one place, when a script
// calls it, and the stage works on the enumeration.

#include <cstdint>
#include <optional>
#include <string_view>

namespace avm {

// X(enumerator, name, callable without an object: "stop()" as well as "clip.stop()")
#define DAVIZO_CLIP_METHODS(X)                                                                     \
    X(GotoAndPlay, "gotoAndPlay", true)                                                            \
    X(GotoAndStop, "gotoAndStop", true)                                                            \
    X(Play, "play", true)                                                                          \
    X(Stop, "stop", true)                                                                          \
    X(NextFrame, "nextFrame", true)                                                                \
    X(PrevFrame, "prevFrame", true)                                                                \
    X(AttachMovie, "attachMovie", true)                                                            \
    X(RemoveMovieClip, "removeMovieClip", true)                                                    \
    X(StartDrag, "startDrag", true)                                                                \
    X(StopDrag, "stopDrag", true)                                                                  \
    X(DuplicateMovieClip, "duplicateMovieClip", true)                                              \
    X(GetBytesLoaded, "getBytesLoaded", false)                                                     \
    X(GetBytesTotal, "getBytesTotal", false)

enum class ClipMethod : uint8_t {
#define X(method, name, global) method,
    DAVIZO_CLIP_METHODS(X)
#undef X
};

// Whether a script may call the method without an object, on the clip it
// acts on.
enum class CalledAs : uint8_t { Method, Function };

// The method a script names, matched as written (names of methods are
// case-sensitive); nullopt when a clip has no such method.
std::optional<ClipMethod> clip_method_named(std::string_view name, CalledAs called_as);
std::string_view clip_method_name(ClipMethod method);

} // namespace avm
