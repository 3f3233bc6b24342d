#pragma once

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

// An object that is meant to outlive even the library that made it, which is no leak.
template <class Object>
Object& MakePermanent() {
    auto* object = new Object;
#ifdef __SANITIZE_ADDRESS__
    __lsan_ignore_object(object);
#endif
    return *object;
}

}  // namespace platform
