// The built-in copy of the icon that the windows fall back on.

#include <QImage>
#include <QTest>

class TIconResourceTest : public QObject {
    Q_OBJECT

private slots:
    void HoldsEachWindowSizeDrawn() {
        for (const int size : {FURWATCH_WINDOW_ICON_SIZES}) {
            const QString name =
                QStringLiteral(FURWATCH_ICON_RESOURCE_FOLDER "/%1x%1/" FURWATCH_APP_ID ".png")
                    .arg(size);
            const QImage icon(name);
            QVERIFY2(!icon.isNull(), qPrintable(name + QStringLiteral(" is missing or no PNG")));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
            // Drawn, not blank: the corner is clear and the paw's pad is not.
            QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(icon.pixel(size / 4, size * 180 / 256)), 255);
        }
    }
};

QTEST_GUILESS_MAIN(TIconResourceTest)
#include "icon_resource_test.moc"
