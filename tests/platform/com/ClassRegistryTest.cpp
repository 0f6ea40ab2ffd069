/*
 * Checks that a thread has to enter COM before it can create objects, and that a class can be
 * created only while a registration for it stands. The tests register a factory, ask
 * CoCreateInstance for an interface and call foo() to see which class answered. The fixture looks
 * at the thread's COM state and the live object count after the test body, so a body must balance
 * its CoInitialize calls and release its objects.
 */
#include "platform/com/ClassRegistry.h"
#include "TestInterfaces.h"
#include "platform/com/Apartment.h"
#include "platform/com/LiveObjects.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace comtest;

constexpr CLSID kWidgetClass = make_guid("{6C1B0100-0000-4000-8000-0000000000F0}");

class ComClassRegistry : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_FALSE(is_com_initialized()) << "the test left its apartment";
        EXPECT_EQ(m_check.leaked(), 0);
    }

    LiveObjectCheck m_check;
};

TEST_F(ComClassRegistry, InitialisationNestsPerThread) {
    EXPECT_FALSE(is_com_initialized());
    EXPECT_EQ(CoInitialize(), S_OK);
    EXPECT_EQ(CoInitialize(), S_FALSE) << "already initialised, still a success to balance";
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    bool other_thread_initialised = true;
    // Joining before the flag is read makes the result visible here. The flag starts as true, so
    // false can only come from the other thread.
    std::thread([&] { other_thread_initialised = is_com_initialized(); }).join();
    EXPECT_FALSE(other_thread_initialised);
    CoUninitialize();
    EXPECT_TRUE(is_com_initialized());
    CoUninitialize();
    EXPECT_FALSE(is_com_initialized());
    CoUninitialize(); // unbalanced: ignored
    EXPECT_EQ(CoInitialize(), S_OK);
    CoUninitialize();
}

TEST_F(ComClassRegistry, CreatesRegisteredClassesOnly) {
    // Registering works before CoInitialize; only creating needs it. The factory must be gone once
    // this object leaves scope, or TearDown counts it as leaked.
    ClassRegistration registration(kWidgetClass, make_class_factory(create_and_query<Widget>));
    ASSERT_EQ(registration.result(), S_OK);

    ComPtr<IFoo> foo;
    EXPECT_EQ(
        CoCreateInstance(kWidgetClass, nullptr, CLSCTX_INPROC_SERVER, IFoo::kIid, foo.put_void()),
        CO_E_NOTINITIALIZED);
    EXPECT_FALSE(foo);

    ASSERT_EQ(CoInitialize(), S_OK);
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                               IFoo::kIid, foo.put_void()),
              S_OK);
    ASSERT_TRUE(foo);
    EXPECT_EQ(foo->foo(), 1);
    EXPECT_EQ(m_check.leaked(), 2) << "the factory and the widget";

    ComPtr<IUnknown> other;
    constexpr CLSID kNobody = make_guid("{6C1B0199-0000-4000-8000-0000000000F0}");
    EXPECT_EQ(CoCreateInstance(kNobody, nullptr, CLSCTX_SERVER, IUnknown::kIid, other.put_void()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(
        CoCreateInstance(kWidgetClass, foo.get(), CLSCTX_SERVER, IUnknown::kIid, other.put_void()),
        CLASS_E_NOAGGREGATION);
    EXPECT_EQ(
        CoCreateInstance(kWidgetClass, nullptr, CLSCTX_SERVER, INotOffered::kIid, other.put_void()),
        E_NOINTERFACE);
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_SERVER, IFoo::kIid, nullptr),
              E_POINTER);
    EXPECT_FALSE(other);
    EXPECT_EQ(m_check.leaked(), 2) << "refused creations leave nothing behind";

    // The widget is released while COM is still initialised.
    foo = nullptr;
    CoUninitialize();
}

TEST_F(ComClassRegistry, RevokedClassesAreNoLongerCreatedAndLaterRegistrationsHideEarlier) {
    ASSERT_EQ(CoInitialize(), S_OK);
    class Other final : public ComObject<IFoo> {
      public:
        int foo() override { return 42; }
    };
    DWORD first = 0;
    DWORD second = 0;
    // The factory's ComPtr is a temporary that dies with this statement, so the registration has
    // to hold a reference of its own.
    ASSERT_EQ(
        register_class(kWidgetClass, make_class_factory(create_and_query<Widget>).get(), &first),
        S_OK);
    ASSERT_EQ(
        register_class(kWidgetClass, make_class_factory(create_and_query<Other>).get(), &second),
        S_OK);
    EXPECT_NE(first, second);

    // Gives 1 for Widget, 42 for Other, or the error code. Failed HRESULTs are negative as an int,
    // so they cannot be mistaken for either answer.
    auto create = [] {
        ComPtr<IFoo> foo;
        HRESULT hr = CoCreateInstance(kWidgetClass, nullptr, CLSCTX_INPROC_SERVER, IFoo::kIid,
                                      foo.put_void());
        return SUCCEEDED(hr) ? foo->foo() : static_cast<int>(hr);
    };
    EXPECT_EQ(create(), 42);
    // Revoking the later registration uncovers the earlier one, so the answer goes from 42 back to
    // 1.
    EXPECT_EQ(revoke_class(second), S_OK);
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(revoke_class(first), S_OK);
    EXPECT_EQ(create(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(revoke_class(first), E_INVALIDARG);
    EXPECT_EQ(register_class(kWidgetClass, nullptr, &first), E_POINTER);
    CoUninitialize();
}

} // namespace
