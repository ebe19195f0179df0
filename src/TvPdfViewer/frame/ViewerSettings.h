// The viewer's process-wide settings. They start with these values at every
// program start; nothing stores them.
#pragma once

struct ViewerSettings {
    // The viewer shows its own toolbar. The reader turns it off right after
    // creating a viewer: its main frame has the commands.
    bool toolbarVisible = true;
    // Display mode (DisplayMode as an int) and zoom of a newly loaded
    // document: automatic, actual size.
    int defaultDisplayMode = 0;
    float defaultZoom = 100.0f;
    // Width of the table of contents, remembered whenever the frame moves or
    // changes size and given to the next viewer.
    int sidebarDx = 0;
};

extern ViewerSettings gViewerSettings;
