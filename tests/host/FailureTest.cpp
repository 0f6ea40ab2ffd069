// Errors before the message loop: each ends the program with exit code 1
// after the "Application Error" box with the reason. The player's faults
// come from stand-in players registered under its class id.

#include "ProgramFixture.h"

#include "host/Unit1.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/ui/MessageBox.h"

#include <string>

namespace hosttest {
namespace {

using namespace std::chrono_literals;
using namespace com;

enum class Fault : uint8_t { None, NoPersistStream, LoadFails, ActivationFails, NoWindow };

// Answers the container as far as the fault allows.
class FaultyPlayer final : public ComObject<IOleObject, IPersistStreamInit, IOleInPlaceObject> {
  public:
    explicit FaultyPlayer(Fault fault) : m_fault(fault) {}

    HRESULT SetClientSite(IOleClientSite* site) override {
        m_site = ComPtr<IOleClientSite>::retain(site);
        return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite** site) override {
        *site = ComPtr<IOleClientSite>(m_site).detach();
        return S_OK;
    }
    HRESULT Close(DWORD) override { return S_OK; }
    HRESULT DoVerb(LONG, const MSG*, IOleClientSite*, LONG, HWND, const RECT*) override {
        return m_fault == Fault::ActivationFails ? E_FAIL : S_OK;
    }
    HRESULT SetExtent(DWORD, const SIZEL*) override { return S_OK; }
    HRESULT GetExtent(DWORD, SIZEL* size) override {
        *size = SIZEL{10583, 10583};
        return S_OK;
    }
    HRESULT GetClassID(CLSID* clsid) override {
        *clsid = host::TShockwaveFlash::kClassId;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(IStream*) override { return m_fault == Fault::LoadFails ? E_FAIL : S_OK; }
    HRESULT Save(IStream*, ClearDirty) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(uint64_t*) override { return E_NOTIMPL; }
    HRESULT InitNew() override { return S_OK; }
    HRESULT GetWindow(HWND* window) override {
        *window = kNoWindow;
        return E_FAIL;
    }
    HRESULT InPlaceDeactivate() override { return S_OK; }
    HRESULT UIDeactivate() override { return S_OK; }
    HRESULT SetObjectRects(const RECT*, const RECT*) override { return S_OK; }

  private:
    void* query_other(const IID&) override { return nullptr; }

    Fault m_fault;
    ComPtr<IOleClientSite> m_site;
};

// A player that answers only IOleObject.
class OleObjectOnly final : public ComObject<IOleObject> {
  public:
    HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT GetClientSite(IOleClientSite** site) override {
        *site = nullptr;
        return S_OK;
    }
    HRESULT Close(DWORD) override { return S_OK; }
    HRESULT DoVerb(LONG, const MSG*, IOleClientSite*, LONG, HWND, const RECT*) override {
        return S_OK;
    }
    HRESULT SetExtent(DWORD, const SIZEL*) override { return S_OK; }
    HRESULT GetExtent(DWORD, SIZEL*) override { return E_FAIL; }
};

ComPtr<IClassFactory> factory_for(Fault fault) {
    return make_class_factory([fault](const IID& iid, void** object) -> HRESULT {
        if (fault == Fault::NoPersistStream)
            return create_and_query<OleObjectOnly>(iid, object);
        return make<FaultyPlayer>(fault)->QueryInterface(iid, object);
    });
}

// A display that cannot be opened.
class NoDisplay final : public ui::Backend {
  public:
    ui::Timestamp now() const override { return {}; }
    base::Status open(const ui::TopLevelDescription&) override {
        return base::Error{"cannot open a display: none here", 0};
    }
    void update(const ui::TopLevelDescription&) override {}
    void show() override {}
    void close() override {}
    double device_scale() const override { return 1; }
    std::optional<ui::Event> poll_event() override { return ui::InputEnded{}; }
    std::optional<ui::Event> wait_event(std::optional<ui::Duration>) override {
        return ui::InputEnded{};
    }
    bool show(ui::ImageView, int, int, ui::Rect, ui::Layer) override { return false; }
    void set_cursor(ui::CursorVisibility) override {}
    void show_message_box(std::string_view title, std::string_view text) override {
        boxes.push_back({std::string(title), std::string(text)});
    }
    std::vector<ui::RecordedMessageBox> boxes;
};

using StartFailure = ProgramRun;

TEST_F(StartFailure, EachErrorBeforeTheLoopShowsTheBoxAndEndsWithOne) {
    struct Case {
        const char* name;
        host::PlayerInstall install;
        std::optional<Fault> stand_in; // registered in the player's place
        bool damaged_state;
        const char* reason; // part of the box's text
    };
    const Case cases[] = {
        {"player not installed", host::PlayerInstall::Missing, std::nullopt, false,
         "REGDB_E_CLASSNOTREG"},
        {"IPersistStreamInit missing", host::PlayerInstall::Missing, Fault::NoPersistStream, false,
         "does not offer IPersistStreamInit"},
        {"Load fails", host::PlayerInstall::Missing, Fault::LoadFails, false,
         "cannot load its stored state"},
        {"damaged stored state", host::PlayerInstall::Installed, std::nullopt, true,
         "cannot load its stored state"},
        {"activation fails", host::PlayerInstall::Missing, Fault::ActivationFails, false,
         "cannot be activated in place"},
        {"active player without a window", host::PlayerInstall::Missing, Fault::NoWindow, false,
         "has no window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ClassRegistration> stand_in;
        if (c.stand_in)
            stand_in = std::make_unique<ClassRegistration>(host::TShockwaveFlash::kClassId,
                                                           factory_for(*c.stand_in));
        ui::HeadlessBackend backend;
        auto finder = c.damaged_state ? resources(form_with_damaged_state()) : resources();
        EXPECT_EQ(run_until_closed(backend, 10s, finder, c.install), 1);
        ASSERT_EQ(backend.message_boxes().size(), 1u);
        EXPECT_EQ(backend.message_boxes()[0].title, ui::kErrorBoxTitle);
        EXPECT_NE(backend.message_boxes()[0].text.find(c.reason), std::string::npos)
            << backend.message_boxes()[0].text;
        EXPECT_FALSE(backend.is_open()) << "the movie never plays";
    }
}

TEST_F(StartFailure, MissingWindowDescriptionIsAnErrorToo) {
    ui::HeadlessBackend backend;
    vcl::ResourceFinder const none = [](std::string_view) {
        return std::optional<std::span<const uint8_t>>{};
    };
    EXPECT_EQ(run_until_closed(backend, 1s, none), 1);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_NE(backend.message_boxes()[0].text.find("TFORM1"), std::string::npos);
}

TEST_F(StartFailure, NoDisplayEndsWithOneAfterTheSameMessage) {
    NoDisplay backend;
    EXPECT_EQ(host::run_program(backend, resources()), 1);
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(backend.boxes[0].title, ui::kErrorBoxTitle);
    EXPECT_NE(backend.boxes[0].text.find("cannot open a display"), std::string::npos)
        << backend.boxes[0].text;
}

} // namespace
} // namespace hosttest
