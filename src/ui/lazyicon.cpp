#include "ui/lazyicon.h"

#include "ui/icontheme.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

namespace furwatch {

namespace {

// The files the Fusion style reads for the pictures the program's buttons fall back on.
const char* FusionPictureFile(QStyle::StandardPixmap which) {
    switch (which) {
    case QStyle::SP_FileDialogNewFolder:
        return "newdirectory-16.png";
    case QStyle::SP_FileDialogDetailedView:
        return "viewdetailed-16.png";
    case QStyle::SP_FileIcon:
        return "file-16.png";
    case QStyle::SP_DialogOpenButton:
        return "standardbutton-open-16.png";
    case QStyle::SP_DialogSaveButton:
        return "standardbutton-save-16.png";
    case QStyle::SP_DialogOkButton:
        return "standardbutton-ok-16.png";
    case QStyle::SP_DialogCancelButton:
        return "standardbutton-cancel-16.png";
    default:
        return nullptr;
    }
}

// The style's picture. Left to find the format itself, Qt loads every image plugin to ask it
// before it reads a PNG; the Fusion style's own files are read as what they are. Where a
// theme could give the style another picture, the style decides.
QPixmap StylePicture(QStyle::StandardPixmap which) {
    QStyle* style = QApplication::style();
    const char* file = FusionPictureFile(which);
    if (file && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
        SearchesOnlyOwnIconThemes()) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                QLatin1String(file),
                            "png");
        reader.setAutoDetectImageFormat(false);
        QImage picture = reader.read();
        if (!picture.isNull())
            return QPixmap::fromImage(std::move(picture));
    }
    return style->standardPixmap(which);
}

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
                Resolved = QIcon(StylePicture(Fallback));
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
