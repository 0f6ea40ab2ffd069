#pragma once

// Small interfaces for exercising the object model without the OLE ones.

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

namespace comtest {

using namespace com;

class IFoo : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{6C1B0001-0000-4000-8000-0000000000F0}");
    using Base = IUnknown;
    virtual int foo() = 0;
};

class IBar : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{6C1B0002-0000-4000-8000-0000000000F0}");
    using Base = IUnknown;
    virtual int bar() = 0;
};

// Extends IBar, so an object offering IBaz answers IBar too.
class IBaz : public IBar {
  public:
    static constexpr IID kIid = make_guid("{6C1B0003-0000-4000-8000-0000000000F0}");
    using Base = IBar;
    virtual int baz() = 0;
};

class INotOffered : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{6C1B0004-0000-4000-8000-0000000000F0}");
    using Base = IUnknown;
};

class Widget final : public ComObject<IFoo, IBaz> {
  public:
    int foo() override { return 1; }
    int bar() override { return 2; }
    int baz() override { return 3; }
};

} // namespace comtest
