#pragma once

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// Marks a function that runs when its library is unloaded. At the end of a process that is after the program's exit
// handlers and global destructors, some of which may come later than a static object's destructor. So what they may
// still use is made with new, and deleted by such a function.
#define AT_UNLOAD [[gnu::destructor]] static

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
