// One GDI+ session for the whole run, started by its first user and ended at
// the program's end: starting GDI+ costs more than most of the drawing done
// with it (a picture decoded, the table of contents' close button), so it is
// neither started where it is not used nor started again for each use.
#pragma once

namespace gdipdev {

// Starts GDI+ (and binds its library) on the first call; later calls only
// count the user. Any thread. False when GDI+ cannot start; the user then
// draws nothing with it and does not release.
bool AcquireGdiplus();
// The user no longer draws with GDI+; the session stays until EndGdiplus.
void ReleaseGdiplus();
// The program's end: shuts GDI+ down unless a user still holds it (which then
// keeps it until the process ends). Call it once, after the last window that
// draws with GDI+ is gone.
void EndGdiplus();

// A use of GDI+ within one scope.
class GdiplusUse {
public:
    GdiplusUse() : acquired_(AcquireGdiplus()) {}
    ~GdiplusUse() {
        if (acquired_)
            ReleaseGdiplus();
    }
    GdiplusUse(const GdiplusUse&) = delete;
    GdiplusUse& operator=(const GdiplusUse&) = delete;
    bool Acquired() const { return acquired_; }

private:
    bool acquired_;
};

}  // namespace gdipdev
