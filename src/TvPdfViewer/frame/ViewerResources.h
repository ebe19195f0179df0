// Numbers of the viewer's own resources in the reader's resource script.
#pragma once

// The closed hand shown while the document is dragged (also the hand for
// links where the system has none).
#define IDC_VIEWER_DRAG 132

// Buttons of the viewer's own toolbar: a strip of square images, magenta
// transparent.
#define IDB_VIEWER_TOOLBAR 2000

// Viewer dialogs and their controls.
#define IDD_VIEWER_GOTO_PAGE 129
#define IDD_VIEWER_PASSWORD 130
#define IDD_VIEWER_FIND 137
#define IDC_GOTO_PAGE_EDIT 1000
#define IDC_GOTO_PAGE_TOTAL 1005
#define IDC_PASSWORD_EDIT 1007
#define IDC_PASSWORD_PROMPT 1008
#define IDC_PASSWORD_WRONG 1009
#define IDC_FIND_EDIT 1032
#define IDC_FIND_HINT 1034

// The "高级" page of the print dialog and its two groups of options.
#define IDD_VIEWER_PRINT_ADVANCED 139
#define IDC_PRINT_RANGE_GROUP 1050
#define IDC_PRINT_RANGE_ALL 1051
#define IDC_PRINT_RANGE_EVEN 1052
#define IDC_PRINT_RANGE_ODD 1053
#define IDC_PRINT_SCALING_GROUP 1060
#define IDC_PRINT_SCALE_SHRINK 1061
#define IDC_PRINT_SCALE_FIT 1062
#define IDC_PRINT_SCALE_ACTUAL 1063
