// MuPDF paths as GDI+ paths, and pens for stroking.
#include <cmath>

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"
#include "base/Vec.h"

namespace gdipdev {
namespace {

// No transformed coordinate may leave this many device pixels: GDI+ fails or
// overflows on coordinates far outside any surface.
constexpr float DEVICE_LIMIT = 1048576.0f;

// Laid out like Gdiplus::PointF, which is not trivially copyable.
struct PlainPoint {
    Gdiplus::REAL x, y;
};
static_assert(sizeof(PlainPoint) == sizeof(Gdiplus::PointF), "point layouts differ");

struct PathBuilder {
    Vec<PlainPoint> points;
    Vec<BYTE> types;
    fz_matrix ctm;
    fz_rect limits;  // user-space box whose image stays within DEVICE_LIMIT
    fz_point move, figureStart;
    bool pendingMove = false;
    bool figureOpen = false;
    bool ok = true;

    void Add(float x, float y, BYTE type) {
        x = x < limits.x0 ? limits.x0 : x > limits.x1 ? limits.x1 : x;
        y = y < limits.y0 ? limits.y0 : y > limits.y1 ? limits.y1 : y;
        fz_point p = fz_transform_point_xy(x, y, ctm);
        ok = ok && points.Append(PlainPoint{p.x, p.y}) && types.Append(type);
    }

    // A segment needs a figure: it starts at the pending move-to, or after a
    // close at the start of the closed figure (PDF's current point).
    void EnsureFigure() {
        if (pendingMove) {
            Add(move.x, move.y, Gdiplus::PathPointTypeStart);
            figureStart = move;
            pendingMove = false;
            figureOpen = true;
        } else if (!figureOpen) {
            Add(figureStart.x, figureStart.y, Gdiplus::PathPointTypeStart);
            figureOpen = true;
        }
    }
};

PathBuilder* Builder(void* arg) { return static_cast<PathBuilder*>(arg); }

void MoveTo(fz_context*, void* arg, float x, float y) {
    PathBuilder* b = Builder(arg);
    b->pendingMove = true;
    b->move = fz_make_point(x, y);
    b->figureOpen = false;
}

void LineTo(fz_context*, void* arg, float x, float y) {
    PathBuilder* b = Builder(arg);
    b->EnsureFigure();
    b->Add(x, y, Gdiplus::PathPointTypeLine);
}

void CurveTo(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
    PathBuilder* b = Builder(arg);
    b->EnsureFigure();
    b->Add(x1, y1, Gdiplus::PathPointTypeBezier);
    b->Add(x2, y2, Gdiplus::PathPointTypeBezier);
    b->Add(x3, y3, Gdiplus::PathPointTypeBezier);
}

void ClosePath(fz_context*, void* arg) {
    PathBuilder* b = Builder(arg);
    // A move-to directly followed by a close still makes a (one point) figure.
    if (b->pendingMove)
        b->EnsureFigure();
    if (b->figureOpen && b->types.Count() > 0) {
        b->types.Last() |= Gdiplus::PathPointTypeCloseSubpath;
        b->figureOpen = false;
    }
}

const fz_path_walker PATH_WALKER = {MoveTo, LineTo, CurveTo, ClosePath, nullptr, nullptr, nullptr, nullptr};

bool WalkPath(fz_context* ctx, const fz_path* path, PathBuilder* builder) {
    bool ok = true;
    fz_try(ctx) { fz_walk_path(ctx, path, &PATH_WALKER, builder); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot walk path: %s", fz_caught_message(ctx));
        ok = false;
    }
    return ok;
}

}  // namespace

Gdiplus::GraphicsPath* NewDevicePath(fz_context* ctx, const fz_path* path, fz_matrix ctm, bool evenOdd) {
    fz_matrix inverse;
    if (!path || fz_try_invert_matrix(&inverse, ctm))
        return nullptr;
    PathBuilder builder;
    builder.ctm = ctm;
    fz_rect square = {-DEVICE_LIMIT, -DEVICE_LIMIT, DEVICE_LIMIT, DEVICE_LIMIT};
    builder.limits = fz_transform_rect(square, inverse);
    builder.figureStart = fz_make_point(0, 0);
    if (!WalkPath(ctx, path, &builder) || !builder.ok || builder.points.Count() == 0)
        return nullptr;
    Gdiplus::FillMode mode = evenOdd ? Gdiplus::FillModeAlternate : Gdiplus::FillModeWinding;
    auto* result = new Gdiplus::GraphicsPath(reinterpret_cast<const Gdiplus::PointF*>(builder.points.LendData()), builder.types.LendData(),
                                                          static_cast<INT>(builder.points.Count()), mode);
    if (result && result->GetLastStatus() != Gdiplus::Ok) {
        delete result;
        return nullptr;
    }
    return result;
}

static Gdiplus::LineCap ToLineCap(fz_linecap cap) {
    switch (cap) {
    case FZ_LINECAP_ROUND:
        return Gdiplus::LineCapRound;
    case FZ_LINECAP_SQUARE:
        return Gdiplus::LineCapSquare;
    case FZ_LINECAP_TRIANGLE:
        return Gdiplus::LineCapTriangle;
    default:
        return Gdiplus::LineCapFlat;
    }
}

static Gdiplus::LineJoin ToLineJoin(fz_linejoin join) {
    switch (join) {
    case FZ_LINEJOIN_ROUND:
        return Gdiplus::LineJoinRound;
    case FZ_LINEJOIN_BEVEL:
        return Gdiplus::LineJoinBevel;
    default:
        return Gdiplus::LineJoinMiter;
    }
}

// GDI+ dash lengths are in pen widths; a dash cap other than butt extends
// every dash by half a width at each end, which the gaps give back.
static void SetDashes(Gdiplus::Pen* pen, const fz_stroke_state* stroke, float expansion, float penWidth) {
    float unit = penWidth > 0 ? penWidth : 1.0f;  // a 0 width draws one pixel
    Gdiplus::REAL dashes[34];
    int count = stroke->dash_len < 32 ? stroke->dash_len : 32;
    bool capped = stroke->dash_cap != FZ_LINECAP_BUTT;
    for (int i = 0; i < count; i++) {
        Gdiplus::REAL len = stroke->dash_list[i] * expansion / unit;
        if (capped)
            len += (i % 2 == 0) ? 1.0f : -1.0f;
        dashes[i] = len > 0.1f ? len : 0.1f;
    }
    if (count % 2 == 1) {
        dashes[count] = dashes[count - 1];
        count++;
    }
    pen->SetDashPattern(dashes, count);
    pen->SetDashOffset(stroke->dash_phase * expansion / unit);
}

Gdiplus::Pen* NewStrokePen(const Gdiplus::Color& color, const fz_stroke_state* stroke, fz_matrix ctm) {
    float expansion = std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
    float width = stroke->linewidth * expansion;
    auto* pen = new Gdiplus::Pen(color, width);
    if (!pen)
        return nullptr;
    if (expansion > 0) {
        // The pen's own transform keeps the nib's shape under a matrix that
        // scales the two axes differently.
        Gdiplus::Matrix shape(ctm.a / expansion, ctm.b / expansion, ctm.c / expansion, ctm.d / expansion, 0, 0);
        pen->SetTransform(&shape);
    }
    pen->SetMiterLimit(stroke->miterlimit);
    pen->SetStartCap(ToLineCap(stroke->start_cap));
    pen->SetEndCap(ToLineCap(stroke->end_cap));
    pen->SetDashCap(stroke->dash_cap == FZ_LINECAP_ROUND ? Gdiplus::DashCapRound : Gdiplus::DashCapFlat);
    pen->SetLineJoin(ToLineJoin(stroke->linejoin));
    if (stroke->dash_len > 0)
        SetDashes(pen, stroke, expansion, width);
    return pen;
}

}  // namespace gdipdev
