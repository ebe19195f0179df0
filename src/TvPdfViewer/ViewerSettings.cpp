/*
 * Defines the one settings object that the viewer's code shares.
 */
#include "TvPdfViewer/ViewerSettings.h"

ViewerSettings gViewerSettings;
