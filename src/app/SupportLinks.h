// The maker's web address (about box) and its support page.
#pragma once

namespace app {

constexpr wchar_t kMakerWebAddress[] = L"https://www.tavrel.example";
constexpr wchar_t kSupportPath[] = L"/Service";

}  // namespace app
