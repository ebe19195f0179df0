// What the shared server code needs from the module it is built into; the
// local-server executable (FakeServerMain.cpp) defines these.
#pragma once
#include <windows.h>

namespace fakeoffice {

// A document or a LockServer keeps the module alive.
void ModuleLock();
void ModuleUnlock();
// A document was created by a class object.
void DocumentCreated();
// The module the document window class is registered with.
HINSTANCE ModuleInstance();

}  // namespace fakeoffice
