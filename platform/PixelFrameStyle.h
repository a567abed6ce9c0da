#pragma once
// The application style with the one-pixel frames kept whole at a fractional
// scale factor (1.5), where a logical pixel covers one and a half device pixels.
//
// The style draws the frame of the framed controls (text and list boxes, grids,
// trees, sunken panels) as a pen line on the control's edge: the line falls on
// half device pixels, and one or two sides are clipped away or covered by the
// control's own viewport. At such a scale it is four filled strips inside the
// control here, as PixelBorder draws, in the colour the style gives the frame;
// at a whole scale the style draws it as ever.
//
// A plain box (a bordered label or frame: QFrame::Box, one pixel) is drawn as
// a pen line on its edges too, and at such a scale it loses its bottom or
// right side: it is filled as the same strips, in the control's foreground
// colour, at any style.
//
// A tab widget's page is placed flush inside the pane's outline; rounded to
// device pixels it can reach one pixel further and paint over the outline's
// bottom or right side. At a fractional scale the page keeps one logical pixel
// more from the outline.
//
// The image files of the style beneath are read with their own format's
// reader: a file read by name is first offered to every image format plugin
// Qt has, which loads them all, libraries and all, before a window with a
// group box or a menu bar can be painted. So the group box frame's picture
// is read here and drawn as Fusion draws it, and the overflow button of a
// menu bar (shown only when its menus do not fit) gets its icon when it is
// first drawn.

#include <QProxyStyle>

class PixelFrameStyle : public QProxyStyle {
public:
    // Over the style named `key` (as QStyleFactory names it).
    explicit PixelFrameStyle(const QString& key);

    // Puts it over the application's present style (the platform's choice, or
    // the one the user set); once per process, before any window.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    void drawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool m_fusion;
};
