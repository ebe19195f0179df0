#include "views/WholeTextMessages.h"

#include <richedit.h>

namespace views {

bool NeedsWholeText(UINT msg) {
    switch (msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case EM_GETTEXTEX:
    case EM_GETTEXTLENGTHEX:
    case EM_GETTEXTRANGE:
    case EM_STREAMOUT:
    case EM_GETLINECOUNT:
    case EM_GETLINE:
    case EM_FINDTEXT:
    case EM_FINDTEXTW:
    case EM_FINDTEXTEX:
    case EM_FINDTEXTEXW:
    case EM_FORMATRANGE:
    case EM_SETSEL:
    case EM_EXSETSEL:
    case EM_SCROLL:
    case EM_LINESCROLL:
    case EM_SETSCROLLPOS:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace views
