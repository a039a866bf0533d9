#pragma once
/// What a natively built module exports: a factory that creates an entry object by its full class name
/// ("GameDll.HotFixLoop") and the matching release.
#include "app/script/IGameHotFixInterface.h"

extern "C" {
/// A new instance of the named class, or null when the module has no such class.
IGameHotFixInterface* tm_module_create_instance(const char* fullName);
/// Releases an instance made by tm_module_create_instance.
void tm_module_destroy_instance(IGameHotFixInterface* instance);
}
