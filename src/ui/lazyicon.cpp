#include "ui/lazyicon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace furwatch {

namespace {

class TLazyIconEngine final : public QIconEngine {
public:
    TLazyIconEngine(const char* themeName, QStyle::StandardPixmap fallback)
        : ThemeName(themeName), Fallback(fallback) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TLazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("furwatch-lazy"); }

private:
    const QIcon& Icon() {
        if (!Loaded) {
            Loaded = true;
            if (!QIcon::themeName().isEmpty())
                Resolved = QIcon::fromTheme(QLatin1String(ThemeName));
            // One pixmap of the style's is plenty for a button and far cheaper than the
            // style's icon, which reads every size it has.
            if (Resolved.isNull())
                Resolved = QIcon(QApplication::style()->standardPixmap(Fallback));
        }
        return Resolved;
    }

    const char* ThemeName;
    QStyle::StandardPixmap Fallback;
    bool Loaded = false;
    QIcon Resolved;
};

} // namespace

QIcon LazyIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon(new TLazyIconEngine(themeName, fallback));
}

} // namespace furwatch
