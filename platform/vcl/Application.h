#pragma once

// Stand-in for the library's application object TApplication: the program
// initialises it, creates its forms from their stored descriptions (the
// resource named after the form's class in capitals, "TFORM1") and runs it.
// The first form created is the main form. Run shows the main form (creating
// the controls' windows) and dispatches messages until the main form's
// window is closed; the forms are destroyed when it returns. An exception
// before the message loop is shown in the error box and ends the program
// with exit code 1; inside the loop the window host shows it and the loop
// goes on. Left out: hints, idle handling, the task bar window, the
// application's own title and icon (the window host's defaults stand).

#include "platform/vcl/ComponentClasses.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/FormReader.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vcl {

// The program's data resources by name.
using ResourceFinder =
    std::function<std::optional<std::span<const uint8_t>>(std::string_view name)>;

class TApplication {
  public:
    // `host` must outlive the application.
    TApplication(WindowHost& host, ResourceFinder resources);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Classes the descriptions may name.
    ComponentClasses& classes() { return m_classes; }

    // A new form of class T built from its description. T needs a default
    // constructor and `static constexpr std::string_view kClassName`.
    // Throws when the resource is missing or cannot be read.
    template <typename T> T& CreateForm() {
        auto form = std::make_unique<T>();
        T& created = *form;
        load_form(created);
        m_forms.push_back(std::move(form));
        return created;
    }

    TForm* MainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }

    // Shows the main form, creating its controls' windows. False after an
    // error, shown in the error box; the forms are then destroyed.
    bool ShowMainForm();
    // Shows the main form (unless shown already) and runs the message loop;
    // the exit code.
    int Run();

    // The error box for `error`.
    void ShowException(const std::exception& error);

    // Runs the program's main block: an exception escaping it is shown and
    // gives exit code 1, as an error before the message loop does.
    int Execute(const std::function<int()>& program);

  private:
    void load_form(TForm& form);
    void destroy_forms();

    WindowHost& m_host;
    ResourceFinder m_resources;
    ComponentClasses m_classes;
    std::vector<std::unique_ptr<TForm>> m_forms;
    bool m_main_shown = false;
};

} // namespace vcl
