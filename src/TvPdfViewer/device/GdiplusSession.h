// GDI+ runs while at least one drawing device lives.
#pragma once

namespace gdipdev {

// Starts GDI+ for the first live device; false when it cannot start.
bool AcquireGdiplus();
// Shuts GDI+ down when the last live device goes.
void ReleaseGdiplus();

}  // namespace gdipdev
