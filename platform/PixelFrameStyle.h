#pragma once
// The application style with the one-pixel frame of the framed controls (text
// and list boxes, grids, trees, sunken panels) drawn as PixelBorder draws it.
//
// The style draws that frame as a pen line on the control's edge. At a
// fractional scale factor (1.5) the line falls on half device pixels: one or
// two sides are clipped away, or covered by the control's own viewport, and the
// box shows an open side. Four filled strips inside the control show every
// side at any scale, in the colour the style gives the frame.

#include <QProxyStyle>

class PixelFrameStyle : public QProxyStyle {
public:
    PixelFrameStyle();

    // Makes it the application's style; once per process, before any window.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    bool m_fusion;
};
