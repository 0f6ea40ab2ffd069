#pragma once

// A field's text as the display walk hands it on, without a copy of what
// is kept elsewhere: a view of the string where the text lives (the field's
// own buffer, or the string its variable holds), valid until the stage next
// changes, or of a text worked out for this walk (a number shown as text),
// which `owner` then keeps alive for as long as any copy of it. A field may
// show megabytes, frame after frame; the walk copies none of them.

#include <memory>
#include <string>
#include <string_view>

namespace stage {

struct ShownText {
    std::string_view view;
    std::shared_ptr<const std::string> owner; // nothing when `view` is kept elsewhere

    static ShownText kept(std::string_view text) { return {text, nullptr}; }
    static ShownText made(std::string text) {
        auto owner = std::make_shared<const std::string>(std::move(text));
        return {*owner, owner};
    }
    // The same owner, a part of its view.
    ShownText part(std::string_view of_view) const { return {of_view, owner}; }
};

} // namespace stage
