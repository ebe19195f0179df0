// The maker's web address (about box) and its support page.
#pragma once

namespace app {

constexpr wchar_t MAKER_WEB_ADDRESS[] = L"https://www.tavrel.example";
constexpr wchar_t SUPPORT_PATH[] = L"/Service";

}  // namespace app
