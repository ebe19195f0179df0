/*
 * Defines the single settings object that the viewer's code shares.
 */
#include "TvPdfViewer/frame/ViewerSettings.h"

ViewerSettings gViewerSettings;
