/*
 * Wraps a picture-making function in an icon engine: painting, measuring, or asking for a pixmap
 * or the name first runs the function, then forwards to the icon it gave.
 */
#include "DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace DeferredIcon {
namespace {

class Engine : public QIconEngine {
public:
    explicit Engine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Asked as soon as the icon is set on a button; answered without making it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    // A copy taken before the first use carries the function and runs it for itself; a later copy
    // carries the finished icon.
    QIconEngine* clone() const override { return new Engine(*this); }

private:
    const QIcon& icon()
    {
        // The exchange empties the function before calling it, so it runs once per engine, and
        // later calls go straight to the kept icon.
        if (m_make)
            m_icon = std::exchange(m_make, nullptr)();
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

}  // namespace

QIcon Make(std::function<QIcon()> make)
{
    return QIcon(new Engine(std::move(make)));
}

}  // namespace DeferredIcon
