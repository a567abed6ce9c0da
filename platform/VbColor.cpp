/*
 * Turns 32-bit colour values into Qt colours and writes them to widget palettes. setBackColor
 * stores the raw value as a property, sets three palette roles and then has keepGreyedReadable
 * derive the disabled text colours from the new backgrounds. backColor prefers the stored value to
 * the palette, because a system colour could not be recovered from its RGB.
 */
#include "VbColor.h"

#include "TextContrast.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace VbColor {
namespace {
constexpr const char* kBackProperty = "vbBackColor";
}

bool isSystemColor(Value v)
{
    return (v & 0x80000000u) != 0;
}

QColor toQColor(Value v)
{
    if (isSystemColor(v)) {
        const QPalette pal = QApplication::palette();
        // The low byte picks the palette role; an index without a case, such as the 0x0A of
        // vbActiveBorder, gets the window colour.
        switch (v & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        case 0x17: return pal.color(QPalette::ToolTipText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: kLightRed, 0x00C0C0FF, becomes red 255, green 192, blue 192.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

Value backColor(const QWidget* w)
{
    const QVariant stored = w->property(kBackProperty);
    if (stored.isValid())
        return stored.value<Value>();
    const QColor c = w->palette().color(w->backgroundRole());
    return Value(c.red()) | (Value(c.green()) << 8) | (Value(c.blue()) << 16);
}

void setBackColor(QWidget* w, Value v)
{
    w->setProperty(kBackProperty, QVariant::fromValue(v));
    QPalette pal = w->palette();
    const QColor c = toQColor(v);
    // Widgets differ in the role they fill their background with, so all three get the colour.
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    // Must follow setPalette, since it reads the backgrounds back from the widget's palette.
    keepGreyedReadable(w);
}

void keepGreyedReadable(QWidget* w)
{
    // The style's own disabled grey reads at under 2:1 on white and at about
    // 1:1 on the light answer colours; greyed answers must still be read.
    static constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kTextOn[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    QPalette pal = w->palette();
    for (const auto& [text, back] : kTextOn)
        pal.setColor(QPalette::Disabled, text, TextContrast::GreyedTextOn(pal.color(QPalette::Disabled, back)));
    w->setPalette(pal);
}

void setForeColor(QWidget* w, Value v)
{
    QPalette pal = w->palette();
    const QColor c = toQColor(v);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

}  // namespace VbColor
