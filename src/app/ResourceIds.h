// Numbers of the reader's resources and commands, shared by the resource
// script and the code. They are fixed: the menus, toolbars, accelerators and
// dialogs of the resource script refer to them.
#pragma once

// Menu, toolbar, accelerators, icon, window title string.
#define IDR_MAINFRAME 128
#define IDR_PREVIEWBAR 201

// Dialogs and their controls.
#define IDD_ABOUTBOX 100
#define IDD_PROPERTIES 101
#define IDC_PROP_NAME 1001
#define IDC_PROP_SIZE 1002
#define IDC_PROP_TIME 1003
#define IDC_PROP_CREATOR 1028
#define IDC_PROP_CONTACT 1005
#define IDC_ABOUT_LINK 1004
#define IDC_ABOUT_TITLE 1005
#define IDC_ABOUT_VERSION 1006

// Cursors of the image view.
#include "../views/ViewResourceIds.h"

// Strings.
#define IDS_FORMAT_ERROR 103
#define IDS_DATA_ERROR 104
#define IDS_ERROR_CAPTION 105
#define IDS_PRINT_FAILED 107
#define IDS_PREVIEW_FAILED 108
// The print preview's page field: page shown, page count.
#define IDS_PREVIEW_PAGE_OF 380
#define IDS_LOADING 121
// The status bar's parts.
#define IDS_STATUS_PAGE 460
#define IDS_STATUS_ZOOM 461
#define IDS_STATUS_IMAGE_SIZE 462
#define IDS_STATUS_TEXT_CARET 463
#define IDS_STATUS_OFFICE 464
// Why a path could not be opened.
#define IDS_FILE_NOT_FOUND 465
#define IDS_FILE_ACCESS_DENIED 466
#define IDS_FILE_IS_FOLDER 467
#define IDS_DOWNLOADED_QUESTION 300
#define IDS_WARNING_CAPTION 301

// Strings of reading documents into memory and of large texts.
#define IDS_OUT_OF_MEMORY 400
#define IDS_TEXT_SHOWN_IN_PART 401
#define IDS_TEXT_SHOWN_IN_PART_TITLE 402

// File menu.
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_PROPERTIES 32801
#define ID_FILE_PRINT 57607
#define ID_FILE_PRINT_PREVIEW 57609
#define ID_FILE_PAGE_SETUP 57606
#define ID_APP_EXIT 57665
// View menu.
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393
#define ID_VIEW_TOC 32821
#define ID_MODE_SINGLE 32822
#define ID_MODE_CONTINUOUS 32823
#define ID_MODE_FACING 32824
#define ID_MODE_CONTINUOUS_FACING 32825
#define ID_MODE_BOOK 32826
#define ID_MODE_CONTINUOUS_BOOK 32827
#define ID_PRESENTATION 32828
#define ID_HISTORY_BACK 32829
#define ID_HISTORY_FORWARD 32830
#define ID_ZOOM_IN 32805
#define ID_ZOOM_OUT 32806
#define ID_ACTUAL_SIZE 32796
#define ID_FIT_PAGE 32798
#define ID_FIT_WIDTH 32797
#define ID_FULL_SCREEN 32809
#define ID_EDIT_FIND 57636
#define ID_FIND_NEXT 32799
// Find previous (Shift+F3): a key only, no menu item.
#define ID_FIND_PREVIOUS 381
#define ID_GOTO_PAGE 40006
#define ID_WORD_WRAP 32802
#define ID_FORMAT_FONT 57696
// Help menu.
#define ID_HELP_VIEW 32884
#define ID_HELP_ONLINE 32883
#define ID_APP_ABOUT 57664
// Separators that the per-kind menu rebuild adds and deletes by number.
#define ID_SEP_VIEW1 60929
#define ID_SEP_VIEW2 60930
#define ID_SEP_VIEW3 60931
#define ID_SEP_VIEW4 60932
#define ID_SEP_VIEW5 60933
#define ID_SEP_FILE 0xEE00

// Toolbar 128.
#define ID_TB_OPEN 32784
#define ID_TB_PRINT 32782
#define ID_TB_PROPERTIES 32781
#define ID_TB_FIND 32785
#define ID_TB_FIT_WIDTH 32779
#define ID_TB_FIT_PAGE 32778
#define ID_TB_ACTUAL_SIZE 32777
#define ID_TB_ZOOM_OUT 32776
#define ID_TB_ZOOM_IN 32775
#define ID_TB_FULL_SCREEN 32780
#define ID_TB_PREV_PAGE 32791
#define ID_TB_NEXT_PAGE 32790

// Toolbar 201 (print preview). Its print button shares 40006 with go to page.
#define ID_PV_PRINT 40006
#define ID_PV_PRINT_SETUP 40007
#define ID_PV_PREV_PAGE 40009
#define ID_PV_NEXT_PAGE 40008
#define ID_PV_CLOSE 40010

// Keys only (accelerators).
#define ID_NEXT_PAGE 40002
#define ID_PREV_PAGE 40003
#define ID_FIRST_PAGE 40004
#define ID_LAST_PAGE 40005
#define ID_EDIT_COPY 450
#define ID_EDIT_SELECT_ALL 451
