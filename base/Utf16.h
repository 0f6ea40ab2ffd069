#pragma once

// UTF-16, the text of Windows' wide functions (and of the stored player
// state's strings), to and from the UTF-8 the program keeps, through the
// one UTF-8 codec of Utf8.h. What is not well-formed on either side
// (bytes that start no UTF-8 sequence, a surrogate without its partner)
// becomes U+FFFD, so every text converts and nothing is read past its end.

#include <string>
#include <string_view>

namespace base {

std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

} // namespace base
