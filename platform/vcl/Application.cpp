/*
 * Owns the forms from creation to teardown and turns exceptions caught in ShowMainForm and Execute
 * into an error box. A form enters m_forms only after load_form has succeeded, and Run shows the
 * first one unless ShowMainForm already did. destroy_forms empties the list after the loop, after
 * a caught error and in the destructor, and clears m_main_shown with it.
 */
#include "platform/vcl/Application.h"

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Screen.h"

#include <cctype>

namespace vcl {

TApplication::TApplication(WindowHost& host, ResourceFinder resources)
    : m_host(host), m_resources(std::move(resources)) {
    set_screen_pixels_per_inch(m_host.pixels_per_inch());
}

TApplication::~TApplication() {
    destroy_forms();
}

void TApplication::Initialize() {
    set_screen_pixels_per_inch(m_host.pixels_per_inch());
}

void TApplication::load_form(TForm& form) {
    std::string resource(form.class_name());
    // "TForm1" becomes "TFORM1". toupper is undefined for negative values, so each char goes
    // through unsigned char first.
    for (char& c : resource)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto description = m_resources ? m_resources(resource) : std::nullopt;
    if (!description)
        throw Exception("Resource " + resource + " not found");
    read_form(form, *description, m_classes);
    form.scale_to_screen(m_host);
}

bool TApplication::ShowMainForm() {
    TForm* main = MainForm();
    if (main == nullptr)
        return false;
    try {
        main->show(m_host);
    } catch (const std::exception& error) {
        ShowException(error);
        destroy_forms();
        return false;
    }
    m_main_shown = true;
    return true;
}

int TApplication::Run() {
    if (MainForm() == nullptr)
        return 0;
    if (!m_main_shown && !ShowMainForm())
        return 1;
    // If this throws, the forms are still alive; Execute, when it wraps the call, shows the error
    // and destroys them.
    int const code = m_host.run_message_loop();
    destroy_forms();
    return code;
}

void TApplication::ShowException(const std::exception& error) {
    m_host.show_error(error.what());
}

int TApplication::Execute(const std::function<int()>& program) {
    try {
        return program();
    } catch (const std::exception& error) {
        ShowException(error);
        destroy_forms();
        return 1;
    }
}

void TApplication::destroy_forms() {
    m_main_shown = false;
    // The main form last, as it was created first.
    while (!m_forms.empty())
        m_forms.pop_back();
}

} // namespace vcl
