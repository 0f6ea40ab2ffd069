/*
 * Exercises reference counting, `QueryInterface` and `ComPtr` on a small two-branch object. The
 * tests read the count from what `AddRef` and `Release` return, and a `LiveObjectCheck` made
 * before the first object tells whether it was destroyed.
 */
#include "TestInterfaces.h"
#include "platform/com/LiveObjects.h"

#include <gtest/gtest.h>

namespace {

using namespace comtest;

TEST(ComObject, ReferenceCountsBalanceAndTheLastReleaseDestroys) {
    LiveObjectCheck check;
    {
        ComPtr<Widget> widget = make<Widget>();
        EXPECT_EQ(check.leaked(), 1);
        EXPECT_EQ(widget->AddRef(), 2u);
        EXPECT_EQ(widget->Release(), 1u);

        ComPtr<Widget> copy = widget; // +1
        // `AddRef` returns the new count, so it serves as a probe: 3 is `widget`, `copy` and the
        // probe itself. The `Release` after it must stay, or the object would outlive its
        // pointers.
        EXPECT_EQ(widget->AddRef(), 3u);
        widget->Release();
        ComPtr<Widget> moved = std::move(copy); // no change
        EXPECT_EQ(widget->AddRef(), 3u);
        widget->Release();
        moved.reset();
        EXPECT_EQ(widget->AddRef(), 2u);
        widget->Release();
    }
    EXPECT_EQ(check.leaked(), 0);

    // `detach` hands over the reference without releasing it, so the raw pointer owns the object
    // and must release it by hand.
    IFoo* raw = make<Widget>().detach();
    EXPECT_EQ(check.leaked(), 1);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(check.leaked(), 0);
}

TEST(ComObject, QueryInterfaceFollowsTheIdentityRules) {
    LiveObjectCheck check;
    {
        ComPtr<IFoo> foo = make<Widget>();
        ComPtr<IBaz> baz = foo.as<IBaz>();
        ComPtr<IBar> bar = foo.as<IBar>(); // answered through IBaz's base
        ASSERT_TRUE(baz && bar);
        EXPECT_EQ(bar->bar(), 2);
        EXPECT_EQ(static_cast<IBar*>(baz.get()), bar.get());

        // Every path to IUnknown gives the same pointer.
        IUnknown* from_foo = foo.as<IUnknown>().get();
        // The pointers compared here hold no reference, since the temporaries they came from are
        // gone by the end of each statement. `foo` keeps the object alive meanwhile.
        EXPECT_EQ(from_foo, baz.as<IUnknown>().get());
        EXPECT_EQ(from_foo, bar.as<IUnknown>().get());
        // Reflexive, symmetric, transitive.
        EXPECT_EQ(foo.as<IFoo>(), foo);
        EXPECT_EQ(bar.as<IFoo>(), foo);
        EXPECT_EQ(foo.as<IBar>().as<IBaz>().as<IFoo>(), foo);

        // Starts as a non-null value, so that clearing it can be seen.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(foo->QueryInterface(INotOffered::kIid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr) << "the out pointer is cleared on failure";
        EXPECT_FALSE(foo.as<INotOffered>());
        EXPECT_EQ(foo->QueryInterface(IFoo::kIid, nullptr), E_POINTER);

        // A successful query adds exactly one reference.
        ComPtr<IUnknown> unknown;
        ASSERT_EQ(foo->QueryInterface(IUnknown::kIid, unknown.put_void()), S_OK);
        // A reference lost or added twice in any query above would shift this number.
        EXPECT_EQ(foo->AddRef(), 5u); // foo, baz, bar, unknown, and this one
        foo->Release();
    }
    EXPECT_EQ(check.leaked(), 0);
}

TEST(ComObject, ComPtrPutReleasesWhatItHeld) {
    LiveObjectCheck check;
    ComPtr<IFoo> foo = make<Widget>();
    // `put` empties the pointer before handing out its slot, so a callee can overwrite the slot
    // without losing a reference.
    IFoo** slot = foo.put();
    EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(check.leaked(), 0) << "the old object went when its slot was handed out";
    *slot = make<Widget>().detach();
    EXPECT_EQ(foo->foo(), 1);
    foo = nullptr;
    EXPECT_EQ(check.leaked(), 0);
}

} // namespace
