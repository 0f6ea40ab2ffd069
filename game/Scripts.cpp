/*
 * Finds embedded script sources by name and compiles them into action lists on each call, with no
 * cache. frame_scripts() and release_handler() both go through compile_script(), so an unknown
 * name or a failed compilation reaches their callers as an error.
 */
#include "game/Scripts.h"

#include "game/EmbeddedText.h"
#include "script/Compile.h"

#include <string>

namespace game {

base::Result<swf::ActionList> compile_script(std::string_view name) {
    for (const EmbeddedText& text : embedded_texts()) {
        if (text.name == name)
            return script::compile(text.text,
                                   std::string("game/scripts/") + std::string(name) + ".as");
    }
    // A name must match an embedded stem exactly, without path or extension.
    return base::Error{"no game script named " + std::string(name), 0};
}

base::Result<std::vector<swf::ActionList>> frame_scripts(int frame) {
    std::vector<std::string_view> names;
    switch (frame) {
    case 76:
        names = {"frame76"};
        break;
    case 77:
        names = {"frame77"};
        break;
    case 78:
        names = {"frame78_crosshair", "frame78_plate"};
        break;
    case 79:
        names = {"frame79"};
        break;
    case 80:
        names = {"frame80"};
        break;
    // Other frames leave the list empty, which is a success and not an error.
    default:
        break;
    }
    std::vector<swf::ActionList> scripts;
    for (std::string_view name : names)
        scripts.push_back(TRY(compile_script(name)));
    return scripts;
}

base::Result<swf::ButtonCondAction> release_handler(std::string_view script_name) {
    swf::ButtonCondAction handler;
    // The handler runs when the mouse button is released while still over the button, not on the
    // press.
    handler.conditions = swf::ButtonCondAction::kOverDownToOverUp;
    handler.actions = TRY(compile_script(script_name));
    return handler;
}

std::vector<std::string_view> script_names() {
    std::vector<std::string_view> names;
    for (const EmbeddedText& text : embedded_texts())
        names.push_back(text.name);
    return names;
}

} // namespace game
