// The buttons' fallback pictures: the style's own, read without loading an image plugin.

#include "ui/icontheme.h"
#include "ui/lazyicon.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTest>

#include <array>

using namespace furwatch;

namespace {

// Every fallback the main window's and the edit dialog's buttons name.
constexpr std::array Fallbacks = {
    QStyle::SP_FileDialogNewFolder,   QStyle::SP_FileDialogDetailedView,
    QStyle::SP_MessageBoxInformation, QStyle::SP_FileIcon,
    QStyle::SP_DialogOpenButton,      QStyle::SP_DialogSaveButton,
    QStyle::SP_DialogOkButton,        QStyle::SP_DialogCancelButton};

bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("/imageformats/");
}

QImage Drawn(const QIcon& icon, QSize size = QSize(16, 16)) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestLazyIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setStyle(QStringLiteral("fusion"));
        SearchIconThemesOnlyWhereOwn();
        QVERIFY(SearchesOnlyOwnIconThemes());
    }

    // Runs first: once the style has read a picture itself, its plugins stay loaded.
    void picturesLoadNoImagePlugin() {
        QVERIFY(!ImagePluginLoaded());
        for (const QStyle::StandardPixmap fallback : Fallbacks)
            QVERIFY(!Drawn(LazyIcon("no-such-icon", fallback)).isNull());
        QVERIFY(!ImagePluginLoaded());
    }

    void picturesAreTheStyles() {
        for (const QStyle::StandardPixmap fallback : Fallbacks) {
            const QImage style =
                QApplication::style()->standardPixmap(fallback).toImage().convertToFormat(
                    QImage::Format_ARGB32);
            QCOMPARE(Drawn(LazyIcon("no-such-icon", fallback), style.size()), style);
        }
    }
};

QTEST_MAIN(TestLazyIcon)
#include "lazyicon_test.moc"
