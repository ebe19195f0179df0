// Registering the served classes (in the test Wine prefixes only).
#pragma once
#include <string>

namespace fakeoffice {

// Writes CLSID\{class}\<serverKey> = `server` for every served class, with the
// threading model when one is given (in-process servers), and a readable name.
bool RegisterServedClasses(const wchar_t* serverKey, const std::wstring& server, const wchar_t* threadingModel);
void UnregisterServedClasses();

}  // namespace fakeoffice
