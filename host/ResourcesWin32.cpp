// The program's resources on Windows: the executable's own RCDATA entries,
// found and loaded as the platform does it. They stay mapped with the
// module for as long as the process runs.

#include "host/Resources.h"

#include <windows.h>

#include <string>

namespace host {

std::optional<std::span<const uint8_t>> find_resource(std::string_view name) {
    std::wstring const wide(name.begin(), name.end()); // resource names are ASCII
    HMODULE const module = GetModuleHandleW(nullptr);
    HRSRC const found = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return std::nullopt;
    HGLOBAL const loaded = LoadResource(module, found);
    DWORD const size = SizeofResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), size);
}

} // namespace host
